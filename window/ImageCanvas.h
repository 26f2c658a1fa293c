#pragma once

// The canvas that paints into the window's backing image.

#include "window/Graphics.h"

#include <QFont>
#include <QImage>

#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <vector>

class TImageCanvas final : public TCanvas {
public:
    // Image is the window's backing store: 32-bit RGB, of any integer or
    // fractional device-pixel ratio; it may be resized between calls.
    // BaseFont is the window's font; Font.Height picks its size.
    TImageCanvas(QImage& Image, const QFont& BaseFont);

    void Rectangle(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) override;
    // A 4 x 4 box with a 1-pixel pen and a clear brush (a sample marker) is
    // written straight into the image memory; everything else goes through
    // PainterEllipse.
    void Ellipse(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) override;
    void MoveTo(int32_t X, int32_t Y) override;
    void LineTo(int32_t X, int32_t Y) override;
    void TextOut(int32_t X, int32_t Y, std::string_view Text) override;
    // With a 1-pixel pen and a clear brush, markers wholly inside the image
    // are written straight into its memory, the image's geometry read once for
    // all of them; the others go through Ellipse.
    void Markers(std::span<const TPoint> Centres) override;

    // The ellipse drawn by QPainter alone, with antialiasing off: the reference
    // the marker path reproduces pixel for pixel.
    void PainterEllipse(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);

    // The window's font changed: text from now on is drawn in NewFont.
    void SetBaseFont(const QFont& NewFont);

    // The image's size in pixels of the client area (device pixels divided by
    // the device-pixel ratio).
    int32_t ImageWidth() const;
    int32_t ImageHeight() const;

    // The pixel size that gives a character cell of Height pixels (Height > 0)
    // or a character height of -Height pixels (Height < 0).
    int PixelSizeFor(int32_t Height);

private:
    struct TOffset {
        int DX, DY;
    };
    bool FastMarker(int64_t Left, int64_t Top);
    // Makes the image writable and brings the marker path's view of it up to
    // date; false when markers cannot be written into it directly.
    bool MarkerImage();
    QRgb MarkerPixel() const;
    const std::vector<TOffset>& MarkerRing(int Ratio);

    QImage& FImage;
    QFont FBaseFont;
    int32_t FPenX = 0;
    int32_t FPenY = 0;
    // Device-pixel offsets of the marker ring from the box's top-left corner,
    // learnt once per ratio from the painter itself.
    std::map<int, std::vector<TOffset>> FRings;
    // What the marker path knows of the image, valid while its cache key is
    // FMarkerKey.
    qint64 FMarkerKey = -1;
    int FRingScale = 0;
    const std::vector<TOffset>* FRing = nullptr; // none: fractional ratio
    // The ring's pixels as byte offsets from the box's top-left device pixel.
    std::vector<int64_t> FRingBytes;
    // The ring is the outline of the 4 x 4 box (as at ratio 1): two rows of
    // four pixels and two columns of two between them.
    bool FSquareRing = false;
    uchar* FBits = nullptr;
    int64_t FStride = 0;
    int64_t FDeviceWidth = 0;
    int64_t FDeviceHeight = 0;
    std::map<int32_t, int> FPixelSizes;
};

// The toolkit's colour for a TColor ($00BBGGRR).
QColor ToQColor(TColor Color);
// The TColor of a toolkit colour (alpha dropped).
TColor FromQColor(const QColor& Color);
