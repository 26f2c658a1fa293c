/*
 * Carries out the canvas rules on a TPixelImage. Callers give client pixels, each edge is mapped
 * through the image's TRatio to device pixels, and Fill cuts every run to the buffer. Small
 * ellipses come from a short most-recently-used list of stamps keyed by size and pen, large ones
 * from TEllipseRule pixel by pixel. Lines are stepped in client pixels and widened into device
 * blocks. Every drawing call sets FDrawn for TakeDrawn.
 */
#include "press/PixelCanvas.h"

#include "rtl/SoftWide.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

using rtl::soft::I128;

int64_t EffectiveWidth(int32_t Width) {
    return Width < 1 ? 1 : Width;
}

// A fifth box size evicts the stamp used least recently.
constexpr std::size_t KeptStamps = 4;

} // namespace

TPixelCanvas::TPixelCanvas(TPixelImage& Image, TTextPainter& Text) : FImage(Image), FText(Text) {}

TPixelCanvas::TDeviceBox TPixelCanvas::DeviceBox(int32_t Left, int32_t Top, int32_t Right,
                                                 int32_t Bottom) const {
    const TRatio R = FImage.Ratio();
    // Each side is mapped alone, so at ratio 3/2 the box (1, 1, 5, 5) becomes (1, 1, 7, 7).
    return {R.Edge(Left), R.Edge(Top), R.Edge(Right), R.Edge(Bottom)};
}

int64_t TPixelCanvas::DevicePen() const {
    // Kept at one device pixel at least: at ratio 1/4 a 1-pixel pen would map to 0.
    return std::max<int64_t>(1, FImage.Ratio().Edge(EffectiveWidth(Pen.Width)));
}

void TPixelCanvas::Fill(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1, uint32_t Pixel) {
    X0 = std::max<int64_t>(X0, 0);
    Y0 = std::max<int64_t>(Y0, 0);
    X1 = std::min(X1, FImage.DeviceWidth());
    Y1 = std::min(Y1, FImage.DeviceHeight());
    if (X0 >= X1)
        return;
    for (int64_t Y = Y0; Y < Y1; ++Y)
        std::fill(FImage.Row(Y) + X0, FImage.Row(Y) + X1, Pixel);
}

void TPixelCanvas::Rectangle(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    FDrawn = true;
    if (int64_t{Right} <= Left || int64_t{Bottom} <= Top)
        return;
    const TRatio R = FImage.Ratio();
    const TDeviceBox Box = DeviceBox(Left, Top, Right, Bottom);
    if (Brush.Style == TBrushStyle::bsSolid)
        Fill(Box.Left, Box.Top, Box.Right, Box.Bottom, FImage.PixelOf(Brush.Color));
    // The pen's w outermost rows and columns of the box, each side mapped to
    // device pixels on its own.
    const int64_t W = EffectiveWidth(Pen.Width);
    // Inner edges are clamped to the box, so a wide pen fills it rather than crossing it: box (0,
    // 0, 10, 10) with w = 6 gives InnerLeft 6 and InnerRight 4, whose bands together cover every
    // column.
    const int64_t InnerLeft = R.Edge(std::min(int64_t{Left} + W, int64_t{Right}));
    const int64_t InnerTop = R.Edge(std::min(int64_t{Top} + W, int64_t{Bottom}));
    const int64_t InnerRight = R.Edge(std::max(int64_t{Right} - W, int64_t{Left}));
    const int64_t InnerBottom = R.Edge(std::max(int64_t{Bottom} - W, int64_t{Top}));
    const uint32_t Ink = FImage.PixelOf(Pen.Color);
    Fill(Box.Left, Box.Top, Box.Right, InnerTop, Ink);
    Fill(Box.Left, InnerBottom, Box.Right, Box.Bottom, Ink);
    Fill(Box.Left, Box.Top, InnerLeft, Box.Bottom, Ink);
    Fill(InnerRight, Box.Top, Box.Right, Box.Bottom, Ink);
}

const TStamp& TPixelCanvas::StampFor(int64_t Width, int64_t Height, int64_t PenWidth) {
    for (auto It = FStamps.begin(); It != FStamps.end(); ++It)
        if (It->Width() == Width && It->Height() == Height && It->Pen() == PenWidth) {
            // splice moves the node without copying, so the returned reference stays valid until
            // this stamp is evicted.
            FStamps.splice(FStamps.begin(), FStamps, It);
            return FStamps.front();
        }
    FStamps.emplace_front(Width, Height, PenWidth);
    if (FStamps.size() > KeptStamps)
        FStamps.pop_back();
    return FStamps.front();
}

void TPixelCanvas::Ellipse(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    FDrawn = true;
    if (int64_t{Right} <= Left || int64_t{Bottom} <= Top)
        return;
    const TDeviceBox Box = DeviceBox(Left, Top, Right, Bottom);
    const int64_t W = Box.Right - Box.Left;
    const int64_t H = Box.Bottom - Box.Top;
    if (W > StampSide || H > StampSide) {
        RuleEllipse(Left, Top, Right, Bottom);
        return;
    }
    // Left empty for a clear brush, so the stamp leaves the inside as it is.
    std::optional<uint32_t> Inside;
    if (Brush.Style == TBrushStyle::bsSolid)
        Inside = FImage.PixelOf(Brush.Color);
    StampFor(W, H, DevicePen()).Stamp(FImage, Box.Left, Box.Top, FImage.PixelOf(Pen.Color), Inside);
}

void TPixelCanvas::RuleEllipse(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    FDrawn = true;
    if (int64_t{Right} <= Left || int64_t{Bottom} <= Top)
        return;
    const TDeviceBox Box = DeviceBox(Left, Top, Right, Bottom);
    // Only pixels inside both the box and the picture ask Rule where they lie, in coordinates
    // relative to the box.
    const TEllipseRule Rule(Box.Right - Box.Left, Box.Bottom - Box.Top, DevicePen());
    const uint32_t Ink = FImage.PixelOf(Pen.Color);
    const uint32_t Paint = FImage.PixelOf(Brush.Color);
    const bool Solid = Brush.Style == TBrushStyle::bsSolid;
    const int64_t X0 = std::max<int64_t>(Box.Left, 0);
    const int64_t X1 = std::min(Box.Right, FImage.DeviceWidth());
    const int64_t Y0 = std::max<int64_t>(Box.Top, 0);
    const int64_t Y1 = std::min(Box.Bottom, FImage.DeviceHeight());
    for (int64_t Y = Y0; Y < Y1; ++Y) {
        uint32_t* const Row = FImage.Row(Y);
        for (int64_t X = X0; X < X1; ++X) {
            const TEllipsePart Part = Rule.At(X - Box.Left, Y - Box.Top);
            if (Part == TEllipsePart::Outline)
                Row[X] = Ink;
            else if (Part == TEllipsePart::Inside && Solid)
                Row[X] = Paint;
        }
    }
}

void TPixelCanvas::Markers(std::span<const TPoint> Centres) {
    FDrawn = true;
    const TRatio R = FImage.Ratio();
    // The stamp's offsets carry only the outline and assume box corners at whole multiples of the
    // ratio, so other cases go marker by marker.
    if (!R.IsWhole() || Brush.Style != TBrushStyle::bsClear) {
        TCanvas::Markers(Centres);
        return;
    }
    const int64_t Scale = R.Whole();
    // At ratio 2 a marker's ring is an 8 x 8 device box.
    const int64_t Side = 4 * Scale;
    const TStamp& Ring = StampFor(Side, Side, DevicePen());
    const uint32_t Ink = FImage.PixelOf(Pen.Color);
    const int64_t Stride = FImage.Stride();
    // The offsets are relative to the box's top-left pixel at this stride, so a marker that fits
    // costs one write per outline pixel.
    const std::vector<int64_t>& Offsets = Ring.OutlineOffsets(Stride);
    const int64_t* const Dots = Offsets.data();
    const std::size_t DotCount = Offsets.size();
    uint32_t* const Bits = FImage.Bits();
    // With width 529 at ratio 1, XLast is 525, so a centre at x 527 still fits and covers columns
    // 525 to 528.
    const int64_t XLast = FImage.DeviceWidth() - Side; // the last left edge wholly inside
    const int64_t YLast = FImage.DeviceHeight() - Side;
    for (const TPoint& C : Centres) {
        // Computed in 64 bits so the product cannot wrap; a centre at x 1 gives a negative X0 and
        // falls through to Ellipse, which clips.
        const int64_t X0 = (int64_t{C.X} - 2) * Scale;
        const int64_t Y0 = (int64_t{C.Y} - 2) * Scale;
        if (X0 >= 0 && Y0 >= 0 && X0 <= XLast && Y0 <= YLast) {
            uint32_t* const Box = Bits + Y0 * Stride + X0;
            for (std::size_t K = 0; K < DotCount; ++K)
                Box[Dots[K]] = Ink;
            continue;
        }
        // Cut by an edge, or far out: what Ellipse makes of the box, which
        // also knows a box with a wrapped side for empty.
        const TBox B = MarkerBox(C);
        Ellipse(B.Left, B.Top, B.Right, B.Bottom);
    }
}

void TPixelCanvas::MoveTo(int32_t X, int32_t Y) {
    FPenX = X;
    FPenY = Y;
}

void TPixelCanvas::LineTo(int32_t X, int32_t Y) {
    FDrawn = true;
    const int64_t X0 = FPenX;
    const int64_t Y0 = FPenY;
    // The end becomes the current point before the zero-length check, so a line to the current
    // point draws nothing.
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
    // The limits are in client pixels because stepping runs in client coordinates, and pixels are
    // mapped to the device only when filled.
    const int64_t MajorLimit = XMajor ? FImage.Width() : FImage.Height();
    const int64_t MinorLimit = XMajor ? FImage.Height() : FImage.Width();
    const int64_t PenWidth = EffectiveWidth(Pen.Width);
    const int64_t Before = PenWidth / 2;

    // Only the steps whose column (row) lies in the picture are visited, so a
    // line from far outside costs no more than one across the picture.
    int64_t First = 0;
    int64_t Last = Steps - 1;
    // From x -100 to 600 in a picture 529 wide, K runs from 100 to 628 (columns 0 to 528); when
    // First passes Last nothing is drawn.
    if (MajorSign > 0) {
        First = std::max(First, -Major0);
        Last = std::min(Last, MajorLimit - 1 - Major0);
    } else {
        First = std::max(First, Major0 - (MajorLimit - 1));
        Last = std::min(Last, Major0);
    }

    const TRatio R = FImage.Ratio();
    const uint32_t Ink = FImage.PixelOf(Pen.Color);
    for (int64_t K = First; K <= Last; ++K) {
        const int64_t Major = Major0 + MajorSign * K;
        // floor(K * Rise / Steps + 1/2): the nearest pixel, halves away from the start.
        const auto Offset = static_cast<int64_t>((I128{2} * K * Rise + Steps) / (I128{2} * Steps));
        // Before = floor(w/2), so w = 2 covers the pixel before the nearest one and the nearest
        // one itself.
        const int64_t Minor = Minor0 + MinorSign * Offset - Before;
        if (Minor + PenWidth <= 0 || Minor >= MinorLimit)
            continue;
        // At ratio 2 each client pixel of the run becomes a 2 x 2 device block.
        const int64_t M0 = R.Edge(Major);
        const int64_t M1 = R.Edge(Major + 1);
        const int64_t N0 = R.Edge(std::max<int64_t>(Minor, 0));
        const int64_t N1 = R.Edge(std::min(Minor + PenWidth, MinorLimit));
        if (XMajor)
            Fill(M0, N0, M1, N1, Ink);
        else
            Fill(N0, M0, N1, M1, Ink);
    }
}

void TPixelCanvas::TextOut(int32_t X, int32_t Y, std::string_view Text) {
    FDrawn = true;
    FText.TextOut(FImage, X, Y, Text, Font, Brush);
}
