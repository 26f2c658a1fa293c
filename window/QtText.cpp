/*
 * Bridges the press's pixel images and Qt with a QImage view over a TPixelImage's memory,
 * TColor/QColor conversion, and text. TQtText caches the pixel size for each requested height
 * until the base font changes. TextOut paints through a QPainter on a PixelView, so the text lands
 * in the picture's own buffer.
 */
#include "window/QtText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace {

QImage::Format FormatOf(const TPixelImage& Image) {
    return Image.Order() == TPixelOrder::Xrgb ? QImage::Format_RGB32 : QImage::Format_RGBX8888;
}

qreal RatioValue(TRatio Ratio) {
    return static_cast<qreal>(Ratio.Num) / static_cast<qreal>(Ratio.Den);
}

} // namespace

// Stride counts pixels; times 4 gives Qt its bytes per line.
QImage PixelView(TPixelImage& Image) {
    QImage View(reinterpret_cast<uchar*>(Image.Bits()), static_cast<int>(Image.DeviceWidth()),
                static_cast<int>(Image.DeviceHeight()), static_cast<qsizetype>(Image.Stride() * 4),
                FormatOf(Image));
    View.setDevicePixelRatio(RatioValue(Image.Ratio()));
    return View;
}

QImage PixelView(const TPixelImage& Image) {
    QImage View(reinterpret_cast<const uchar*>(Image.Bits()), static_cast<int>(Image.DeviceWidth()),
                static_cast<int>(Image.DeviceHeight()), static_cast<qsizetype>(Image.Stride() * 4),
                FormatOf(Image));
    View.setDevicePixelRatio(RatioValue(Image.Ratio()));
    return View;
}

TRatio RatioOf(qreal DevicePixelRatio) {
    return TRatio::Nearest(DevicePixelRatio);
}

// Red is the low byte: 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
QColor ToQColor(TColor Color) {
    return QColor(static_cast<int>(Color & 0xFF), static_cast<int>((Color >> 8) & 0xFF),
                  static_cast<int>((Color >> 16) & 0xFF));
}

TColor FromQColor(const QColor& Color) {
    return static_cast<TColor>(Color.red()) | static_cast<TColor>(Color.green()) << 8 |
           static_cast<TColor>(Color.blue()) << 16;
}

TQtText::TQtText(const QFont& BaseFont) : FBaseFont(BaseFont) {}

void TQtText::SetBaseFont(const QFont& NewFont) {
    FBaseFont = NewFont;
    // The cached sizes were measured with the old font.
    FPixelSizes.clear();
}

int TQtText::PixelSizeFor(int32_t Height) {
    // Negating INT32_MIN would overflow, so it maps to INT32_MAX.
    if (Height < 0)
        return Height == INT32_MIN ? INT32_MAX : -Height;
    // A font set in points reports a pixelSize of -1, hence the fallback of 16.
    if (Height == 0)
        return FBaseFont.pixelSize() > 0 ? FBaseFont.pixelSize() : 16;
    auto It = FPixelSizes.find(Height);
    if (It != FPixelSizes.end())
        return It->second;
    // The largest size whose cell (ascent + descent) fits the height.
    QFont F = FBaseFont;
    // Counts down from the height, capped at 4096, and stops at 1 even if that cell is still
    // taller. If size 20 gives a cell of 23 and size 17 one of 20, Height 20 yields 17.
    int Size = std::min(Height, 4096);
    for (; Size > 1; --Size) {
        F.setPixelSize(Size);
        if (QFontMetrics(F).height() <= Height)
            break;
    }
    FPixelSizes.emplace(Height, Size);
    return Size;
}

void TQtText::TextOut(TPixelImage& Image, int32_t X, int32_t Y, std::string_view Text,
                      TFontSize Font, const TBrush& Brush) {
    // Recorded before the clip test, so text wholly outside the image is still reported.
    FWritten.emplace_back(Text);
    QFont F = FBaseFont;
    F.setPixelSize(PixelSizeFor(Font.Height));
    // Plain pixels in the font colour, like the rest of the picture.
    F.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics Metrics(F);
    const QString S = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
    const int64_t Width = Metrics.horizontalAdvance(S);
    // A positive height is the cell the caller asked for, whatever the font.
    const int64_t Height = Font.Height > 0 ? Font.Height : Metrics.height();
    // Computed in 64 bits so that X + Width cannot overflow; text wholly outside the image is
    // skipped.
    if (X >= Image.Width() || Y >= Image.Height() || int64_t{X} + Width <= 0 ||
        int64_t{Y} + Height <= 0)
        return;
    QImage View = PixelView(Image);
    QPainter P(&View);
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setRenderHint(QPainter::TextAntialiasing, false);
    P.setFont(F);
    if (Brush.Style == TBrushStyle::bsSolid)
        P.fillRect(QRect(X, Y, static_cast<int>(Width), static_cast<int>(Height)),
                   ToQColor(Brush.Color));
    P.setPen(QColor(Qt::black));
    // drawText places the baseline, so adding the ascent puts the cell's top at Y.
    P.drawText(QPoint(X, Y + Metrics.ascent()), S);
}
