// The window's labels: what a label paints, and that the canvas it paints on
// (the one every press draws with) keeps its settings.

#include "Fakes.h"
#include "PixelTools.h"

#include "press/Design.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct TCanvasSettings {
    TPen Pen;
    TBrush Brush;
    TFontSize Font;
};

struct TLabelCase {
    const char* Name;
    const TLabel& Label;
    std::optional<TCanvasSettings> Before; // none: a fresh canvas
    std::vector<std::string> Log;
};

class LabelPaint : public ::testing::TestWithParam<TLabelCase> {};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TLabelCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

TEST_P(LabelPaint, PaintsItsBoxAndCaptionAndLeavesTheCanvasSettingsAlone) {
    const TLabelCase& C = GetParam();
    std::vector<std::string> Log;
    TRecordingCanvas Canvas(Log);
    if (C.Before) {
        Canvas.Pen = C.Before->Pen;
        Canvas.Brush = C.Before->Brush;
        Canvas.Font = C.Before->Font;
    }
    const TCanvasSettings Before{Canvas.Pen, Canvas.Brush, Canvas.Font};
    C.Label.PaintOn(Canvas, Ground);
    EXPECT_EQ(Log, C.Log);
    EXPECT_EQ(Canvas.Pen.Color, Before.Pen.Color);
    EXPECT_EQ(Canvas.Pen.Width, Before.Pen.Width);
    EXPECT_EQ(Canvas.Brush.Style, Before.Brush.Style);
    EXPECT_EQ(Canvas.Brush.Color, Before.Brush.Color);
    EXPECT_EQ(Canvas.Font.Height, Before.Font.Height);
}

const TLabelCase LabelCases[] = {
    // The settings a completed press leaves behind.
    {"AfterAPress",
     design::Label1,
     TCanvasSettings{{clRed, 2}, {TBrushStyle::bsClear, Ground}, {22}},
     {"Rectangle 176 0 204 19 pen F0F0F0 2 brush solid F0F0F0",
      "TextOut 176 0 'N =' font -19 brush clear"}},
    // As the window starts: the first press must find a fresh canvas's settings.
    {"OnAFreshCanvas",
     design::Label2,
     std::nullopt,
     {"Rectangle 296 0 324 19 pen F0F0F0 1 brush solid F0F0F0",
      "TextOut 296 0 'R =' font -19 brush clear"}},
};

INSTANTIATE_TEST_SUITE_P(Label, LabelPaint, ::testing::ValuesIn(LabelCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
