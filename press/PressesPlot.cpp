#include "press/PressesPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// An Extended to the nearest double, from its bits (the software Extended has
// no conversion of its own, and the plot needs no more).
double ToDouble(Extended X) {
    if (IsNaN(X))
        return std::nan("");
    if (IsInf(X))
        return SignBit(X) ? -HUGE_VAL : HUGE_VAL;
    const int Field = X87SignExponent(X) & 0x7FFF;
    const double Magnitude =
        std::ldexp(static_cast<double>(X87Significand(X)), (Field == 0 ? 1 : Field) - 16383 - 63);
    return SignBit(X) ? -Magnitude : Magnitude;
}

// Colours as $00BBGGRR.
constexpr TColor DotFill = 0xC86430;  // a mid blue
constexpr TColor BandFill = 0xB3ECFF; // a pale amber
constexpr TColor RLine = 0x009600;    // green

constexpr int32_t Margin = 20;
constexpr int32_t Dot = 8;        // a dot's box, pixels a side
constexpr int32_t NoteFont = -12; // pixel size of the plot's text
constexpr int32_t TextLine = 16;  // a line of that text, with its spacing

std::string Trimmed(const std::string& S) {
    const auto First = S.find_first_not_of(' ');
    if (First == std::string::npos)
        return {};
    return S.substr(First, S.find_last_not_of(' ') - First + 1);
}

} // namespace

// Method: z = atanh(R) is about normal with standard deviation 1/sqrt(N - 3)
// across samples of N; 1.96 of those either side hold 95%, and tanh takes
// the ends back to r.
std::optional<TRRange> FisherRange(int32_t N, Extended R) {
    const double Rd = ToDouble(R);
    if (N <= 3 || !(std::fabs(Rd) < 1.0))
        return std::nullopt;
    const double Z = std::atanh(Rd);
    const double Half = 1.96 / std::sqrt(static_cast<double>(N) - 3.0);
    return TRRange{std::tanh(Z - Half), std::tanh(Z + Half)};
}

std::string PressesPlotNote(std::span<const TPressRecord> Presses) {
    if (Presses.empty())
        return "No press has computed r yet.";
    const TPressRecord& Last = Presses.back();
    std::string Note = "Dots: r of each press, newest red. Green: R. ";
    const std::string Given =
        "N = " + std::to_string(Last.N.value_or(0)) + ", R = " + Trimmed(Last.RText);
    if (FisherRange(Last.N.value_or(0), Last.R.value_or(0.0_x)))
        Note += "Shaded: where 95% of samples' r fall for " + Given + ".";
    else
        Note += "No 95% range for " + Given + " (N <= 3 or |R| = 1).";
    return Note;
}

void DrawPressesPlot(TCanvas& Canvas, int32_t Width, int32_t Height,
                     std::span<const TPressRecord> Presses) {
    Canvas.Pen = {clWhite, 1};
    Canvas.Brush = {TBrushStyle::bsSolid, clWhite};
    Canvas.Rectangle(0, 0, Width, Height);

    const int32_t Left = Margin;
    const int32_t Right = std::max(Left + 1, Width - Margin);
    const int32_t NoteY = Height - TextLine - 2;
    const int32_t AxisY = NoteY - TextLine - 8;
    const int32_t Top = 6;
    const auto ScreenX = [Left, Right](double R) {
        return Left + static_cast<int32_t>(std::lround((R + 1.0) / 2.0 * (Right - Left)));
    };

    if (!Presses.empty()) {
        const TPressRecord& Last = Presses.back();
        if (const auto Range = FisherRange(Last.N.value_or(0), Last.R.value_or(0.0_x))) {
            Canvas.Pen = {BandFill, 1};
            Canvas.Brush = {TBrushStyle::bsSolid, BandFill};
            Canvas.Rectangle(ScreenX(Range->Low), Top, ScreenX(Range->High) + 1, AxisY);
        }
    }

    // Each R typed once, however many presses had it.
    std::vector<double> Rs;
    for (const TPressRecord& P : Presses)
        if (P.R)
            Rs.push_back(ToDouble(*P.R));
    std::sort(Rs.begin(), Rs.end());
    Rs.erase(std::unique(Rs.begin(), Rs.end()), Rs.end());
    Canvas.Pen = {RLine, 1};
    for (const double R : Rs) {
        Canvas.MoveTo(ScreenX(R), Top);
        Canvas.LineTo(ScreenX(R), AxisY);
    }

    Canvas.Pen = {clBlack, 1};
    Canvas.MoveTo(Left, AxisY);
    Canvas.LineTo(Right + 1, AxisY);
    Canvas.Font.Height = NoteFont;
    Canvas.Brush.Style = TBrushStyle::bsClear;
    struct TTick {
        double At;
        const char* Label;
    };
    for (const TTick T : {TTick{-1.0, "-1"}, TTick{-0.5, "-0.5"}, TTick{0.0, "0"},
                          TTick{0.5, "0.5"}, TTick{1.0, "1"}}) {
        const int32_t X = ScreenX(T.At);
        Canvas.MoveTo(X, AxisY);
        Canvas.LineTo(X, AxisY + 5);
        // Centred by the width of a digit of the 12-pixel font, about 6.
        const auto Chars = static_cast<int32_t>(std::char_traits<char>::length(T.Label));
        Canvas.TextOut(X - 3 * Chars, AxisY + 6, T.Label);
    }
    Canvas.TextOut(Left - Margin / 2, NoteY, PressesPlotNote(Presses));

    // A dot plot: each r sits as low as it can above the axis without
    // covering an earlier dot, and the stacks are squeezed to fit the height.
    std::vector<int32_t> Xs;
    std::vector<int32_t> Levels;
    std::vector<std::vector<int32_t>> Occupied;
    for (const TPressRecord& P : Presses) {
        const int32_t X = ScreenX(std::clamp(ToDouble(P.Coefficient.value_or(0.0_x)), -1.0, 1.0));
        std::size_t Level = 0;
        for (; Level < Occupied.size(); ++Level) {
            const auto& Row = Occupied[Level];
            if (std::none_of(Row.begin(), Row.end(),
                             [X](int32_t Other) { return std::abs(Other - X) < Dot; }))
                break;
        }
        if (Level == Occupied.size())
            Occupied.emplace_back();
        Occupied[Level].push_back(X);
        Xs.push_back(X);
        Levels.push_back(static_cast<int32_t>(Level));
    }
    const int32_t Lowest = AxisY - 2 - Dot / 2;
    const auto Rows = static_cast<int32_t>(Occupied.size());
    const double Step =
        Rows > 1 ? std::min<double>(Dot, double(Lowest - Top - Dot / 2) / (Rows - 1)) : Dot;
    for (std::size_t I = 0; I < Xs.size(); ++I) {
        const bool Newest = I + 1 == Xs.size();
        const int32_t Y = Lowest - static_cast<int32_t>(std::lround(Levels[I] * Step));
        Canvas.Pen = {clBlack, Newest ? 2 : 1};
        Canvas.Brush = {TBrushStyle::bsSolid, Newest ? clRed : DotFill};
        const int32_t Half = Newest ? Dot / 2 + 1 : Dot / 2;
        Canvas.Ellipse(Xs[I] - Half, Y - Half, Xs[I] + Half, Y + Half);
    }
}
