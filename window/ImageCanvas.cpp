#include "window/ImageCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

__extension__ typedef __int128 Int128;

// The ratio as a whole number, or 0 when it is fractional: only whole ratios map
// each pixel of the client area onto a fixed square of device pixels.
int WholeRatio(const QImage& Image) {
    const qreal Ratio = Image.devicePixelRatio();
    const int Whole = static_cast<int>(std::lround(Ratio));
    return Whole >= 1 && static_cast<qreal>(Whole) == Ratio ? Whole : 0;
}

bool Writable32(const QImage& Image) {
    const QImage::Format F = Image.format();
    return F == QImage::Format_RGB32 || F == QImage::Format_ARGB32 ||
           F == QImage::Format_ARGB32_Premultiplied;
}

int32_t EffectiveWidth(int32_t Width) {
    return Width < 1 ? 1 : Width;
}

template <typename TOffsets> bool IsSquareOutline(const TOffsets& Ring) {
    std::vector<std::pair<int, int>> Got;
    for (const auto& O : Ring)
        Got.emplace_back(O.DY, O.DX);
    std::sort(Got.begin(), Got.end());
    const std::vector<std::pair<int, int>> Outline = {{0, 0}, {0, 1}, {0, 2}, {0, 3},
                                                      {1, 0}, {1, 3}, {2, 0}, {2, 3},
                                                      {3, 0}, {3, 1}, {3, 2}, {3, 3}};
    return Got == Outline;
}

int ClampToInt(int64_t V, int64_t Lo, int64_t Hi) {
    return static_cast<int>(std::clamp(V, Lo, Hi));
}

void PaintEllipse(QImage& Image, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom,
                  const TPen& Pen, const TBrush& Brush) {
    const int64_t W = int64_t{Right} - Left;
    const int64_t H = int64_t{Bottom} - Top;
    if (W <= 0 || H <= 0)
        return;
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing, false);
    const int32_t PenWidth = EffectiveWidth(Pen.Width);
    // The outline stays inside the box, whatever the pen.
    P.setClipRect(QRectF(static_cast<qreal>(Left), static_cast<qreal>(Top), static_cast<qreal>(W),
                         static_cast<qreal>(H)));
    QPen QtPen(ToQColor(Pen.Color));
    QtPen.setWidth(PenWidth);
    QtPen.setCosmetic(PenWidth == 1);
    P.setPen(QtPen);
    if (Brush.Style == TBrushStyle::bsSolid)
        P.setBrush(ToQColor(Brush.Color));
    else
        P.setBrush(Qt::NoBrush);
    // An aliased outline of the rectangle (x, y, w, h) covers the pixels x..x+w:
    // the box (Left, Right) therefore needs w = Right - Left - 1. A wider pen is
    // centred inside by half its extra width.
    const qreal Inset = static_cast<qreal>(PenWidth - 1) / 2;
    P.drawEllipse(QRectF(static_cast<qreal>(Left) + Inset, static_cast<qreal>(Top) + Inset,
                         static_cast<qreal>(W - 1) - 2 * Inset,
                         static_cast<qreal>(H - 1) - 2 * Inset));
}

} // namespace

QColor ToQColor(TColor Color) {
    return QColor(static_cast<int>(Color & 0xFF), static_cast<int>((Color >> 8) & 0xFF),
                  static_cast<int>((Color >> 16) & 0xFF));
}

TColor FromQColor(const QColor& Color) {
    return static_cast<TColor>(Color.red()) | static_cast<TColor>(Color.green()) << 8 |
           static_cast<TColor>(Color.blue()) << 16;
}

TImageCanvas::TImageCanvas(QImage& Image, const QFont& BaseFont)
    : FImage(Image), FBaseFont(BaseFont) {}

void TImageCanvas::SetBaseFont(const QFont& NewFont) {
    FBaseFont = NewFont;
    FPixelSizes.clear();
}

int32_t TImageCanvas::ImageWidth() const {
    return static_cast<int32_t>(
        std::floor(static_cast<qreal>(FImage.width()) / FImage.devicePixelRatio()));
}

int32_t TImageCanvas::ImageHeight() const {
    return static_cast<int32_t>(
        std::floor(static_cast<qreal>(FImage.height()) / FImage.devicePixelRatio()));
}

void TImageCanvas::Rectangle(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    if (int64_t{Right} <= Left || int64_t{Bottom} <= Top)
        return;
    const int64_t PenWidth = EffectiveWidth(Pen.Width);
    // Sides far outside the image are pulled in to just beyond it: what shows
    // inside is the same, and the painter never sees huge coordinates.
    const int64_t XMax = int64_t{ImageWidth()} + PenWidth;
    const int64_t YMax = int64_t{ImageHeight()} + PenWidth;
    const int L = ClampToInt(Left, -PenWidth, XMax);
    const int T = ClampToInt(Top, -PenWidth, YMax);
    const int R = ClampToInt(Right, -PenWidth, XMax);
    const int B = ClampToInt(Bottom, -PenWidth, YMax);
    const int PW = static_cast<int>(PenWidth);
    QPainter P(&FImage);
    P.setRenderHint(QPainter::Antialiasing, false);
    if (Brush.Style == TBrushStyle::bsSolid)
        P.fillRect(QRect(L, T, R - L, B - T), ToQColor(Brush.Color));
    const QColor PenColor = ToQColor(Pen.Color);
    P.fillRect(QRect(L, T, R - L, std::min(PW, B - T)), PenColor);
    P.fillRect(QRect(L, std::max(B - PW, T), R - L, std::min(PW, B - T)), PenColor);
    P.fillRect(QRect(L, T, std::min(PW, R - L), B - T), PenColor);
    P.fillRect(QRect(std::max(R - PW, L), T, std::min(PW, R - L), B - T), PenColor);
}

void TImageCanvas::PainterEllipse(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    PaintEllipse(FImage, Left, Top, Right, Bottom, Pen, Brush);
}

void TImageCanvas::Ellipse(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    if (int64_t{Right} - Left == 4 && int64_t{Bottom} - Top == 4 && Pen.Width <= 1 &&
        Brush.Style == TBrushStyle::bsClear && FastMarker(Left, Top))
        return;
    // A box that misses the image draws nothing: its outline lies inside it.
    if (int64_t{Right} <= 0 || int64_t{Bottom} <= 0 || Left >= ImageWidth() || Top >= ImageHeight())
        return;
    PaintEllipse(FImage, Left, Top, Right, Bottom, Pen, Brush);
}

const std::vector<TImageCanvas::TOffset>& TImageCanvas::MarkerRing(int Ratio) {
    auto It = FRings.find(Ratio);
    if (It != FRings.end())
        return It->second;
    // The ring of the box (4, 4, 8, 8), drawn by the painter on a blank image of
    // the same ratio and read back.
    constexpr int Origin = 4;
    constexpr int Side = 12;
    QImage Scratch(Side * Ratio, Side * Ratio, QImage::Format_RGB32);
    Scratch.setDevicePixelRatio(Ratio);
    Scratch.fill(Qt::white);
    PaintEllipse(Scratch, Origin, Origin, Origin + 4, Origin + 4, TPen{clBlack, 1},
                 TBrush{TBrushStyle::bsClear, clWhite});
    std::vector<TOffset> Ring;
    const QRgb Blank = QColor(Qt::white).rgb();
    for (int Y = 0; Y < Scratch.height(); ++Y)
        for (int X = 0; X < Scratch.width(); ++X)
            if (Scratch.pixel(X, Y) != Blank)
                Ring.push_back({X - Origin * Ratio, Y - Origin * Ratio});
    return FRings.emplace(Ratio, std::move(Ring)).first->second;
}

bool TImageCanvas::MarkerImage() {
    // An image shared with another QImage must stop sharing before it is
    // written; that also gives it a new cache key.
    if (!FImage.isDetached())
        FImage.detach();
    // The image's geometry is read again only when it is another image or was
    // written by the painter since (either changes its cache key).
    const qint64 Key = FImage.cacheKey();
    if (Key != FMarkerKey) {
        FMarkerKey = Key;
        const int Whole = WholeRatio(FImage);
        FRing = Whole == 0 || !Writable32(FImage) ? nullptr : &MarkerRing(Whole);
        FRingScale = Whole;
        FBits = const_cast<uchar*>(std::as_const(FImage).bits());
        FStride = FImage.bytesPerLine();
        FDeviceWidth = FImage.width();
        FDeviceHeight = FImage.height();
        FRingBytes.clear();
        if (FRing != nullptr)
            for (const TOffset& O : *FRing)
                FRingBytes.push_back(O.DY * FStride + O.DX * int64_t{sizeof(QRgb)});
        FSquareRing = FRing != nullptr && IsSquareOutline(*FRing);
    }
    return FRing != nullptr;
}

QRgb TImageCanvas::MarkerPixel() const {
    return 0xFF000000u | (Pen.Color & 0xFFu) << 16 | (Pen.Color & 0xFF00u) |
           (Pen.Color >> 16 & 0xFFu);
}

bool TImageCanvas::FastMarker(int64_t Left, int64_t Top) {
    if (!MarkerImage())
        return false;
    const QRgb Pixel = MarkerPixel();
    const int64_t X0 = Left * FRingScale;
    const int64_t Y0 = Top * FRingScale;
    const int64_t Side = 4 * FRingScale;
    uchar* const Bits = FBits;
    const int64_t Stride = FStride;
    auto At = [Bits, Stride](int64_t X, int64_t Y) {
        return reinterpret_cast<QRgb*>(Bits + Y * Stride) + X;
    };
    if (X0 >= 0 && Y0 >= 0 && X0 + Side <= FDeviceWidth && Y0 + Side <= FDeviceHeight) {
        for (const TOffset& O : *FRing)
            *At(X0 + O.DX, Y0 + O.DY) = Pixel;
        return true;
    }
    for (const TOffset& O : *FRing) {
        const int64_t X = X0 + O.DX;
        const int64_t Y = Y0 + O.DY;
        if (X >= 0 && Y >= 0 && X < FDeviceWidth && Y < FDeviceHeight)
            *At(X, Y) = Pixel;
    }
    return true;
}

void TImageCanvas::Markers(std::span<const TPoint> Centres) {
    if (Pen.Width > 1 || Brush.Style != TBrushStyle::bsClear || !MarkerImage()) {
        TCanvas::Markers(Centres);
        return;
    }
    // The view of the image stays valid throughout: the calls of Ellipse
    // below either take its marker path (same box size, pen and brush), which
    // only writes pixels, or get a box with a wrapped side, which is empty.
    const QRgb Pixel = MarkerPixel();
    const int64_t Scale = FRingScale;
    const int64_t XLast = FDeviceWidth - 4 * Scale; // last inside left edge
    const int64_t YLast = FDeviceHeight - 4 * Scale;
    uchar* const Bits = FBits;
    const int64_t Stride = FStride;
    const int64_t* const Ring = FRingBytes.data();
    const std::size_t RingSize = FRingBytes.size();
    const bool Square = FSquareRing;
    const QRgb Row[4] = {Pixel, Pixel, Pixel, Pixel};
    for (const TPoint& C : Centres) {
        const int64_t X0 = (int64_t{C.X} - 2) * Scale;
        const int64_t Y0 = (int64_t{C.Y} - 2) * Scale;
        if (X0 >= 0 && Y0 >= 0 && X0 <= XLast && Y0 <= YLast) {
            uchar* const Box = Bits + Y0 * Stride + X0 * int64_t{sizeof(QRgb)};
            if (Square) {
                // Six stores rather than twelve: the top and bottom rows whole.
                std::memcpy(Box, Row, sizeof Row);
                QRgb* const Second = reinterpret_cast<QRgb*>(Box + Stride);
                QRgb* const Third = reinterpret_cast<QRgb*>(Box + 2 * Stride);
                Second[0] = Pixel;
                Second[3] = Pixel;
                Third[0] = Pixel;
                Third[3] = Pixel;
                std::memcpy(Box + 3 * Stride, Row, sizeof Row);
            } else {
                for (std::size_t K = 0; K < RingSize; ++K)
                    *reinterpret_cast<QRgb*>(Box + Ring[K]) = Pixel;
            }
        } else {
            Ellipse(Low32(int64_t{C.X} - 2), Low32(int64_t{C.Y} - 2), Low32(int64_t{C.X} + 2),
                    Low32(int64_t{C.Y} + 2));
        }
    }
}

void TImageCanvas::MoveTo(int32_t X, int32_t Y) {
    FPenX = X;
    FPenY = Y;
}

void TImageCanvas::LineTo(int32_t X, int32_t Y) {
    const int64_t X0 = FPenX;
    const int64_t Y0 = FPenY;
    FPenX = X;
    FPenY = Y;
    const int64_t DX = int64_t{X} - X0;
    const int64_t DY = int64_t{Y} - Y0;
    if (DX == 0 && DY == 0)
        return;
    const bool XMajor = std::llabs(DX) >= std::llabs(DY);
    const int64_t Major0 = XMajor ? X0 : Y0;
    const int64_t Minor0 = XMajor ? Y0 : X0;
    const int64_t Steps = XMajor ? std::llabs(DX) : std::llabs(DY);
    const int64_t MajorSign = (XMajor ? DX : DY) > 0 ? 1 : -1;
    const int64_t Rise = XMajor ? std::llabs(DY) : std::llabs(DX);
    const int64_t MinorSign = (XMajor ? DY : DX) >= 0 ? 1 : -1;
    const int64_t MajorLimit = XMajor ? ImageWidth() : ImageHeight();
    const int64_t MinorLimit = XMajor ? ImageHeight() : ImageWidth();
    const int64_t PenWidth = EffectiveWidth(Pen.Width);
    const int64_t Before = PenWidth / 2;

    // Only the steps whose column (row) lies in the image are visited, so a line
    // from far outside costs no more than one across the image.
    int64_t First = 0;
    int64_t Last = Steps - 1;
    if (MajorSign > 0) {
        First = std::max(First, -Major0);
        Last = std::min(Last, MajorLimit - 1 - Major0);
    } else {
        First = std::max(First, Major0 - (MajorLimit - 1));
        Last = std::min(Last, Major0);
    }
    if (First > Last)
        return;

    QPainter P(&FImage);
    P.setRenderHint(QPainter::Antialiasing, false);
    const QColor Color = ToQColor(Pen.Color);
    for (int64_t K = First; K <= Last; ++K) {
        const int64_t Major = Major0 + MajorSign * K;
        // floor(K * Rise / Steps + 1/2): the nearest pixel, halves away from the start.
        const auto Offset =
            static_cast<int64_t>((Int128{2} * K * Rise + Steps) / (Int128{2} * Steps));
        const int64_t Minor = Minor0 + MinorSign * Offset - Before;
        if (Minor + PenWidth <= 0 || Minor >= MinorLimit)
            continue;
        const int M = static_cast<int>(Major);
        const int N = static_cast<int>(Minor);
        const int PW = static_cast<int>(PenWidth);
        P.fillRect(XMajor ? QRect(M, N, 1, PW) : QRect(N, M, PW, 1), Color);
    }
}

int TImageCanvas::PixelSizeFor(int32_t Height) {
    if (Height < 0)
        return Height == INT32_MIN ? INT32_MAX : -Height;
    if (Height == 0)
        return FBaseFont.pixelSize() > 0 ? FBaseFont.pixelSize() : 16;
    auto It = FPixelSizes.find(Height);
    if (It != FPixelSizes.end())
        return It->second;
    // The largest size whose cell (ascent + descent) fits the height.
    QFont F = FBaseFont;
    int Size = std::min(Height, 4096);
    for (; Size > 1; --Size) {
        F.setPixelSize(Size);
        if (QFontMetrics(F).height() <= Height)
            break;
    }
    FPixelSizes.emplace(Height, Size);
    return Size;
}

void TImageCanvas::TextOut(int32_t X, int32_t Y, std::string_view Text) {
    QFont F = FBaseFont;
    F.setPixelSize(PixelSizeFor(Font.Height));
    // Plain pixels in the font colour, like the rest of the picture.
    F.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics Metrics(F);
    const QString S = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
    const int64_t Width = Metrics.horizontalAdvance(S);
    // A positive height is the cell the caller asked for, whatever the font.
    const int64_t Height = Font.Height > 0 ? Font.Height : Metrics.height();
    if (X >= ImageWidth() || Y >= ImageHeight() || int64_t{X} + Width <= 0 ||
        int64_t{Y} + Height <= 0)
        return;
    QPainter P(&FImage);
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setRenderHint(QPainter::TextAntialiasing, false);
    P.setFont(F);
    if (Brush.Style == TBrushStyle::bsSolid)
        P.fillRect(QRect(X, Y, static_cast<int>(Width), static_cast<int>(Height)),
                   ToQColor(Brush.Color));
    P.setPen(QColor(Qt::black));
    P.drawText(QPoint(X, Y + Metrics.ascent()), S);
}
