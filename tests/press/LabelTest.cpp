// The window's labels: what a label paints, and that the canvas it paints on
// (the one every press draws with) keeps its settings.

#include "Fakes.h"
#include "PixelTools.h"

#include "press/Design.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Label, PaintsItsBoxAndCaptionAndLeavesTheCanvasSettingsAlone) {
    std::vector<std::string> Log;
    TRecordingCanvas Canvas(Log);
    // The settings a completed press leaves behind.
    Canvas.Pen = {clRed, 2};
    Canvas.Brush = {TBrushStyle::bsClear, Ground};
    Canvas.Font.Height = 22;
    design::Label1.PaintOn(Canvas, Ground);
    EXPECT_EQ(Log, (std::vector<std::string>{
                       "Rectangle 176 0 204 19 pen F0F0F0 2 brush solid F0F0F0",
                       "TextOut 176 0 'N =' font -19 brush clear",
                   }));
    EXPECT_EQ(Canvas.Pen.Color, clRed);
    EXPECT_EQ(Canvas.Pen.Width, 2);
    EXPECT_EQ(Canvas.Brush.Style, TBrushStyle::bsClear);
    EXPECT_EQ(Canvas.Brush.Color, Ground);
    EXPECT_EQ(Canvas.Font.Height, 22);
}

TEST(Label, LeavesAFreshCanvasAsAPressExpectsToFindIt) {
    std::vector<std::string> Log;
    TRecordingCanvas Canvas(Log);
    design::Label2.PaintOn(Canvas, Ground);
    EXPECT_EQ(Log, (std::vector<std::string>{
                       "Rectangle 296 0 324 19 pen F0F0F0 1 brush solid F0F0F0",
                       "TextOut 296 0 'R =' font -19 brush clear",
                   }));
    EXPECT_EQ(Canvas.Pen.Color, clBlack);
    EXPECT_EQ(Canvas.Pen.Width, 1);
    EXPECT_EQ(Canvas.Brush.Style, TBrushStyle::bsSolid);
    EXPECT_EQ(Canvas.Brush.Color, clWhite);
    EXPECT_EQ(Canvas.Font.Height, -16);
}

} // namespace
