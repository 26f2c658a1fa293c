#pragma once

// The canvas every front end draws with: the pixel rules of Graphics.h carried
// out on a plain pixel buffer. Only text needs the front end (its fonts).

#include "press/Graphics.h"
#include "press/PixelImage.h"
#include "press/Stamp.h"

#include <cstdint>
#include <list>
#include <span>
#include <string_view>
#include <utility>

// Draws text for a canvas: the front end's fonts, into the canvas's picture.
class TTextPainter {
public:
    TTextPainter() = default;
    TTextPainter(const TTextPainter&) = delete;
    TTextPainter& operator=(const TTextPainter&) = delete;
    virtual ~TTextPainter() = default;

    // TextOut's rule of Graphics.h: Text in black with its character cell's
    // top-left corner at client pixel (X, Y), the cells first filled with the
    // brush colour while the brush is solid; Font.Height as the canvas has it.
    virtual void TextOut(TPixelImage& Image, int32_t X, int32_t Y, std::string_view Text,
                         TFontSize Font, const TBrush& Brush) = 0;
};

class TPixelCanvas final : public TCanvas {
public:
    // Both must outlive the canvas; Image may be grown between calls.
    TPixelCanvas(TPixelImage& Image, TTextPainter& Text);

    void Rectangle(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) override;
    // Boxes up to StampSide device pixels a side are drawn from a stamp kept
    // for their size, larger ones pixel by pixel.
    void Ellipse(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) override;
    void MoveTo(int32_t X, int32_t Y) override;
    void LineTo(int32_t X, int32_t Y) override;
    void TextOut(int32_t X, int32_t Y, std::string_view Text) override;
    // At a whole ratio with a clear brush, the markers wholly inside the
    // picture are written through the stamp's offsets alone.
    void Markers(std::span<const TPoint> Centres) override;

    // The ellipse worked out pixel by pixel from the rule, without a stamp:
    // the reference the stamps are held to.
    void RuleEllipse(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);

    // Whether anything has been drawn since the last call (or since the
    // canvas was made): a front end that copies the picture to show it can
    // leave a picture unchanged alone. Conservative: an operation that turns
    // out to change no pixel counts as drawing.
    bool TakeDrawn() { return std::exchange(FDrawn, false); }

    static constexpr int64_t StampSide = 64;

private:
    struct TDeviceBox {
        int64_t Left, Top, Right, Bottom;
    };
    TDeviceBox DeviceBox(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) const;
    int64_t DevicePen() const;
    // Fills device pixels [X0, X1) x [Y0, Y1), cut to the picture.
    void Fill(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1, uint32_t Pixel);
    const TStamp& StampFor(int64_t Width, int64_t Height, int64_t PenWidth);

    TPixelImage& FImage;
    TTextPainter& FText;
    int32_t FPenX = 0;
    int32_t FPenY = 0;
    bool FDrawn = false;
    // The stamps of the last few box sizes (a list: references stay valid).
    std::list<TStamp> FStamps;
};
