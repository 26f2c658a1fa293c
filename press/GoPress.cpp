/*
 * Runs one press of GO against a TPressHost. It records the input, maximizes, parses N and sizes
 * the sample, and checks R. It then clears the area below the button row and draws the axes,
 * sample, coefficient and fitted line through one TMapping made from the maximized client size.
 * RunGOPress turns any error into a message.
 */
#include "press/GoPress.h"

#include "core/UStat.h"
#include "press/PressSample.h"
#include "press/Sample.h"
#include "rtl/Convert.h"
#include "rtl/Exception.h"
#include "rtl/FloatOps.h"
#include "rtl/Round.h"

#include <exception>
#include <new>
#include <string>

namespace {

// Below this, Scale * v +- Xc stays under 2^61 for any 32-bit Scale, Xc and
// Yc, so neither the overflow checks nor Round's range check can fire, and
// NearestInt applies. A normal deviate of the generator stays below 10.
constexpr Extended MarkerReach = 0x1p29_x;

// The axes run from -3.5 to 3.5 data units both ways, which at Scale 25 is 87.5 pixels on each
// side of the centre before rounding.
constexpr Extended AxisHalf = 3.5_x;

} // namespace

TMapping TMapping::ForClient(int32_t ClientWidth, int32_t ClientHeight) {
    const int32_t Xc = ClientWidth / 2;
    const int32_t Yc = ClientHeight / 2;
    // Scale follows the height alone: a height of 201 gives Yc 100 and Scale Round(25) = 25,
    // whatever the width.
    return {Xc, Yc, Round32(FDiv(static_cast<Extended>(Yc), 4.0_x))};
}

int32_t TMapping::ScreenX(Extended X) const {
    const Extended Scaled = FMul(static_cast<Extended>(Scale), X);
    return Round32(FAdd(Scaled, static_cast<Extended>(Xc)));
}

int32_t TMapping::ScreenY(Extended Y) const {
    const Extended Scaled = FMul(static_cast<Extended>(Scale), Y);
    return Round32(FSub(static_cast<Extended>(Yc), Scaled));
}

bool TMapping::MarkerCentre(const TXY& P, TPoint& Centre) const {
    // Written as a negated conjunction so that a NaN coordinate, which fails both comparisons,
    // also returns false.
    if (!(Abs(P.X) < MarkerReach && Abs(P.Y) < MarkerReach))
        return false;
    const Extended ScaledX = static_cast<Extended>(Scale) * P.X;
    const Extended ScaledY = static_cast<Extended>(Scale) * P.Y;
    Centre.X = Low32(NearestInt(ScaledX + static_cast<Extended>(Xc)));
    Centre.Y = Low32(NearestInt(static_cast<Extended>(Yc) - ScaledY));
    return true;
}

TPressEnd GOPress(TPressHost& Host, const TPressInput& Input, TNormalRN& Generator,
                  TPressRecord* Record) {
    TCanvas& Canvas = Host.Canvas();
    // Whatever the press reports goes somewhere, so that it reads the same
    // with or without a record.
    TPressRecord Unrecorded;
    TPressRecord& Rec = Record ? *Record : Unrecorded;
    Rec.NText = Input.NText;
    Rec.RText = Input.RText;
    Rec.Start = Generator;

    // Maximize comes first because the clearing rectangle and the mapping both use the client size
    // it leaves.
    Host.Maximize();
    Host.RepaintNow();

    const int32_t N = StrToInt(Input.NText);
    Rec.N = N;

    // N is parsed and the sample sized before R is checked, so trouble with N or the sample comes
    // ahead of a bad R, and all of it comes before the window is cleared.
    TSample Pts(N, Input.AvailableMemory);

    Extended R = StrToFloat(Input.RText, Input.DecimalSeparator);
    if (Abs(R) > 1.0_x)
        throw Exception("The value of R is not valid.");
    Rec.R = R;

    // The pen width is left as the last press left it.
    Canvas.Pen.Color = clWhite;
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    Canvas.Brush.Color = clWhite;
    // The clear starts at the button row's height, so the top row and its labels stay; the white
    // pen keeps the outline white too.
    Canvas.Rectangle(0, Input.GOButtonHeight, Host.ClientWidth(), Host.ClientHeight());

    const TMapping Map = TMapping::ForClient(Host.ClientWidth(), Host.ClientHeight());

    Canvas.Pen.Width = 2;
    Canvas.Pen.Color = clBlack;
    Canvas.MoveTo(Map.ScreenX(-AxisHalf), Map.ScreenY(0.0_x));
    Canvas.LineTo(Map.ScreenX(AxisHalf), Map.ScreenY(0.0_x));
    Canvas.MoveTo(Map.ScreenX(0.0_x), Map.ScreenY(-AxisHalf));
    Canvas.LineTo(Map.ScreenX(0.0_x), Map.ScreenY(AxisHalf));

    Canvas.Pen.Width = 1;
    Canvas.Brush.Style = TBrushStyle::bsClear;

    TSums Sums;
    if (MakeSample(Host, Pts, N, R, Map, Generator, Input.Threads, Sums, Input.Stretches) ==
        TPressEnd::Stopped)
        return TPressEnd::Stopped;
    // Reached only when the markers ran to the end, so a stopped press leaves SampleDrawn as it
    // was.
    Rec.SampleDrawn = N >= 1;
    Host.SampleMade(Pts.Points());

    R = Coefficient(Sums, N);

    Canvas.Font.Height = Input.GOButtonHeight - 3;
    Canvas.Brush.Style = TBrushStyle::bsSolid;
    Canvas.Brush.Color = Input.BtnFace;
    const char32_t Separator = Input.DecimalSeparator;
    // Forty-one blanks in the solid window-coloured brush wipe an earlier press's text at the same
    // spot.
    Canvas.TextOut(Map.ScreenX(0.0_x), 2, std::string(41, ' '));
    Rec.Coefficient = R;
    Rec.CoefficientText = FloatToStrF(R, 5, Separator);
    Canvas.TextOut(Map.ScreenX(0.0_x), 2, "R = " + Rec.CoefficientText);

    Host.RepaintNow();

    const TLine Line = FitLine(Sums, N);
    const TSegment Segment = ClipLine(Line.A, Line.B);

    Canvas.Pen.Width = 2;
    Canvas.Pen.Color = clRed;
    Canvas.MoveTo(Map.ScreenX(Segment.X1), Map.ScreenY(Segment.Y1));
    Canvas.LineTo(Map.ScreenX(Segment.X2), Map.ScreenY(Segment.Y2));

    Canvas.Brush.Style = TBrushStyle::bsClear;
    const std::string AText = FloatToStrF(Line.A, 9, Separator);
    const std::string BText = FloatToStrF(Line.B, 9, Separator);
    // Font.Height is positive here, the cell height, so the cells end at the client bottom: with a
    // 25-pixel button and height 201, y = 201 - 22 = 179.
    Canvas.TextOut(0, Host.ClientHeight() - Canvas.Font.Height,
                   "  a = " + AText + "     b = " + BText);
    Rec.A = Line.A;
    Rec.B = Line.B;
    Rec.AText = AText;
    Rec.BText = BText;
    return TPressEnd::Completed;
}

TPressResult RunGOPress(TPressHost& Host, const TPressInput& Input, TNormalRN& Generator,
                        TPressRecord* Record) {
    TPressResult Result;
    try {
        // End stays Completed when an error is caught, so Error has to be looked at first.
        Result.End = GOPress(Host, Input, Generator, Record);
    } catch (const Exception& E) {
        Result.Error = E.Message();
    } catch (const std::bad_alloc&) {
        Result.Error = std::string(OutOfMemoryMessage);
    } catch (const std::exception& E) {
        Result.Error = E.what();
    }
    return Result;
}
