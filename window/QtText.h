#pragma once

// What the Qt front end adds to the press's canvas: text in the window's font,
// painted into the same pixel buffer, and the bridge between the two colour
// and picture types.

#include "press/Graphics.h"
#include "press/PixelCanvas.h"
#include "press/PixelImage.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One thread at a time draws with it, and that may be a press's own: Qt paints
// on a QImage, and measures fonts, off the window's thread as well.
class TQtText final : public TTextPainter {
public:
    // BaseFont is the window's font; the canvas's Font.Height picks its size.
    explicit TQtText(const QFont& BaseFont);

    void TextOut(TPixelImage& Image, int32_t X, int32_t Y, std::string_view Text, TFontSize Font,
                 const TBrush& Brush) override;

    // The window's font changed: text from now on is drawn in NewFont.
    void SetBaseFont(const QFont& NewFont);

    // The texts written since the last call, in order, as they were passed
    // to TextOut: what the picture says in words, for assistive technology.
    std::vector<std::string> TakeWritten() { return std::exchange(FWritten, {}); }

    // The pixel size that gives a character cell of Height pixels (Height > 0)
    // or a character height of -Height pixels (Height < 0).
    int PixelSizeFor(int32_t Height);

private:
    QFont FBaseFont;
    std::map<int32_t, int> FPixelSizes;
    std::vector<std::string> FWritten;
};

// The picture as a QImage on the same memory, with its device-pixel ratio:
// painting on it paints the picture. Valid until the picture next grows.
QImage PixelView(TPixelImage& Image);
// The same, read-only.
QImage PixelView(const TPixelImage& Image);

// The ratio of a screen (1, 2, 1.5 ...) as the picture's fraction.
TRatio RatioOf(qreal DevicePixelRatio);

// The toolkit's colour for a TColor ($00BBGGRR).
QColor ToQColor(TColor Color);
// The TColor of a toolkit colour (alpha dropped).
TColor FromQColor(const QColor& Color);
