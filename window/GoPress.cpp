/*
 * Runs one press of GO on whatever window it is given. It maximizes and repaints, reads N and R
 * (rejecting |R| above 1), whitens the area below the GO button, draws axes 3.5 units long each
 * way, then generates and marks N points, calling MarkersDrawn every MarkerStride points. It then
 * computes r from the sums of the sample and writes it at the top, repaints, and draws the fitted
 * line as ClipLine cuts it, with a and b along the bottom edge.
 */
#include "window/GoPress.h"

#include "core/UStat.h"
#include "rtl/Convert.h"
#include "rtl/Exception.h"
#include "rtl/FloatOps.h"
#include "rtl/Round.h"
#include "window/Sample.h"

#include <cmath>
#include <string>

namespace {

// Pixel coordinates are 32-bit and wrap, as the platform's integers do.
int32_t Wrap32(int64_t V) {
    // Going through uint32_t keeps the low 32 bits as a two's-complement value, e.g. 2^31 becomes
    // -2^31 instead of being out of range.
    return static_cast<int32_t>(static_cast<uint32_t>(V));
}

// Data units to pixels: Scale pixels per unit on both axes, the origin at
// (Xc, Yc), y growing upwards. 529 x 201: Xc = 264, Yc = 100, Scale = 25, and
// ScreenX(-3.5) = Round(176.5) = 176.
struct TMapping {
    int32_t Xc, Yc, Scale;

    int32_t ScreenX(Extended X) const {
        const Extended Scaled = FMul(static_cast<Extended>(Scale), X);
        return Round32(FAdd(Scaled, static_cast<Extended>(Xc)));
    }
    int32_t ScreenY(Extended Y) const {
        const Extended Scaled = FMul(static_cast<Extended>(Scale), Y);
        return Round32(FSub(static_cast<Extended>(Yc), Scaled));
    }
};

constexpr Extended AxisHalf = 3.5L;

} // namespace

void GOPress(TPressWindow& Window, TNormalRN& Generator) {
    TCanvas& Canvas = Window.Canvas();

    Window.Maximize();
    Window.RepaintNow();

    const int32_t N = StrToInt(Window.NText());

    const TSample Pts(N, Window.AvailableMemory());

    Extended R = StrToFloat(Window.RText(), Window.DecimalSeparator());
    if (std::fabs(R) > 1.0L)
        throw Exception("The value of R is not valid.");

    // The pen width is left as the last press left it.
    Canvas.Pen.Color = clWhite;
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    Canvas.Brush.Color = clWhite;
    Canvas.Rectangle(0, Window.GOButtonHeight(), Window.ClientWidth(), Window.ClientHeight());

    const int32_t Xc = Window.ClientWidth() / 2;
    const int32_t Yc = Window.ClientHeight() / 2;
    // A quarter of the half-height keeps the 3.5-unit vertical axis inside the window: Yc = 100
    // gives Scale = 25, so the axis reaches 87.5 pixels from the centre.
    const int32_t Scale = Round32(FDiv(static_cast<Extended>(Yc), 4.0L));
    const TMapping Map{Xc, Yc, Scale};

    Canvas.Pen.Width = 2;
    Canvas.Pen.Color = clBlack;
    Canvas.MoveTo(Map.ScreenX(-AxisHalf), Map.ScreenY(0.0L));
    Canvas.LineTo(Map.ScreenX(AxisHalf), Map.ScreenY(0.0L));
    Canvas.MoveTo(Map.ScreenX(0.0L), Map.ScreenY(-AxisHalf));
    Canvas.LineTo(Map.ScreenX(0.0L), Map.ScreenY(AxisHalf));

    Canvas.Pen.Width = 1;
    Canvas.Brush.Style = TBrushStyle::bsClear;

    for (int32_t I = 1; I <= N; ++I) {
        Pts[I] = MakePoint(R, Generator);
        const int32_t X = Map.ScreenX(Pts[I].X);
        const int32_t Y = Map.ScreenY(Pts[I].Y);
        // The sides are worked out in 64 bits so that X + 2 cannot overflow, then wrapped to 32
        // bits like any other pixel coordinate.
        Canvas.Ellipse(Wrap32(int64_t{X} - 2), Wrap32(int64_t{Y} - 2), Wrap32(int64_t{X} + 2),
                       Wrap32(int64_t{Y} + 2));
        if (I % MarkerStride == 0)
            Window.MarkersDrawn();
    }

    const TSums Sums = Accumulate(Pts.Points());
    // R now holds the coefficient of the drawn sample, not the one typed in.
    R = Coefficient(Sums, N);

    Canvas.Font.Height = Window.GOButtonHeight() - 3;
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    Canvas.Brush.Color = Window.BtnFace();
    const char32_t Separator = Window.DecimalSeparator();
    // With the solid brush, this row of spaces paints over the text left there by an earlier
    // press.
    Canvas.TextOut(Map.ScreenX(0.0L), 2, std::string(41, ' '));
    Canvas.TextOut(Map.ScreenX(0.0L), 2, "R = " + FloatToStrF(R, 5, Separator));

    Window.RepaintNow();

    const TLine Line = FitLine(Sums, N);
    const TSegment Segment = ClipLine(Line.A, Line.B);

    Canvas.Pen.Width = 2;
    Canvas.Pen.Color = clRed;
    Canvas.MoveTo(Map.ScreenX(Segment.X1), Map.ScreenY(Segment.Y1));
    Canvas.LineTo(Map.ScreenX(Segment.X2), Map.ScreenY(Segment.Y2));

    Canvas.Brush.Style = TBrushStyle::bsClear;
    // Starting at ClientHeight minus the font height sets the text's cell against the bottom edge,
    // drawn with no background box.
    Canvas.TextOut(0, Window.ClientHeight() - Canvas.Font.Height,
                   "  a = " + FloatToStrF(Line.A, 9, Separator) +
                       "     b = " + FloatToStrF(Line.B, 9, Separator));
}
