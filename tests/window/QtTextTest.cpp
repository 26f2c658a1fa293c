// The Qt side of the canvas: text in the window's font painted into the pixel
// buffer, the buffer seen as a QImage, and the colour and ratio bridges.

#include "window/QtText.h"
#include "press/PixelCanvas.h"
#include "press/PixelImage.h"
#include "window/SystemMemory.h"
#include "window/SystemThreads.h"

#include "tests/press/PixelTools.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

TEST(QtText, SolidTextFillsItsCellsAndClearTextDoesNot) {
    // In both pixel orders: the window's RGB32 and a browser canvas's RGBA.
    for (const TPixelOrder Order : {TPixelOrder::Xrgb, TPixelOrder::Xbgr}) {
        TPixelImage Image = Blank(200, 40, {}, Order);
        TQtText Text(QFont(QStringLiteral("Monapo")));
        TPixelCanvas Canvas(Image, Text);
        Canvas.Font.Height = 22;
        Canvas.Brush = {TBrushStyle::bsSolid, clRed};
        // With a solid brush the text cell is filled with the brush colour, and spaces add no
        // glyph, so the red area is the cell alone: 22 rows from row 5 end at row 26 (5 + 22 - 1).
        Canvas.TextOut(10, 5, "   ");
        // Spaces leave only the cell: 22 rows starting at row 5, from column 10.
        int Top = 40, Bottom = -1, Left = 200;
        for (int Y = 0; Y < 40; ++Y)
            for (int X = 0; X < 200; ++X)
                if (Image.At(X, Y) == clRed) {
                    Top = std::min(Top, Y);
                    Bottom = std::max(Bottom, Y);
                    Left = std::min(Left, X);
                }
        EXPECT_EQ(Top, 5);
        EXPECT_EQ(Bottom, 26);
        EXPECT_EQ(Left, 10);

        TPixelImage Clear = Blank(200, 40, {}, Order);
        TPixelCanvas ClearCanvas(Clear, Text);
        ClearCanvas.Font.Height = 22;
        // With a clear brush no background is filled: no red may appear. Ground plus black
        // covering all 8000 pixels means the glyphs are drawn with no blended edge pixels.
        ClearCanvas.Brush = {TBrushStyle::bsClear, clRed};
        ClearCanvas.TextOut(10, 5, "R = 1");
        EXPECT_EQ(CountOf(Clear, clRed), 0);
        EXPECT_GT(CountOf(Clear, clBlack), 0);
        EXPECT_EQ(CountOf(Clear, Ground) + CountOf(Clear, clBlack), 200 * 40);
    }
}

TEST(QtText, PositiveFontHeightIsTheCellHeight) {
    TQtText Text(QFont(QStringLiteral("Monapo")));
    for (const int32_t Height : {12, 19, 22, 40}) {
        QFont F(QStringLiteral("Monapo"));
        // PixelSizeFor gives the largest pixel size whose line height still fits the cell, so one
        // size more must overflow it.
        F.setPixelSize(Text.PixelSizeFor(Height));
        EXPECT_LE(QFontMetrics(F).height(), Height);
        F.setPixelSize(Text.PixelSizeFor(Height) + 1);
        EXPECT_GT(QFontMetrics(F).height(), Height);
    }
    // A negative height is taken as the pixel size itself: -19 gives 19.
    EXPECT_EQ(Text.PixelSizeFor(-19), 19);
}

TEST(QtText, ViewIsThePictureItself) {
    // The {2, 1} ratio doubles the 5 by 4 size passed to Reset into a 10 by 8 buffer, which the
    // view reports with a device pixel ratio of 2.
    TPixelImage Image(TPixelOrder::Xrgb, {2, 1});
    Image.Reset(5, 4, Ground);
    Image.Row(3)[7] = Image.PixelOf(clRed);
    QImage View = PixelView(Image);
    EXPECT_EQ(View.size(), QSize(10, 8));
    EXPECT_EQ(View.devicePixelRatio(), 2.0);
    EXPECT_EQ(View.pixel(7, 3), 0xFFFF0000u);
    // The view shares the buffer's memory, so a pixel written through it shows in Image.
    View.setPixel(1, 1, 0xFF000000u);
    EXPECT_EQ(Image.At(1, 1), clBlack);
}

TEST(QtText, ColoursAreBlueGreenRedAndRatiosFractions) {
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    // TColor keeps red in its low byte: 0x123456 is red 0x56, green 0x34, blue 0x12.
    EXPECT_EQ(ToQColor(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(FromQColor(QColor(0x56, 0x34, 0x12)), TColor{0x123456});
    const TRatio One = RatioOf(1.0);
    const TRatio Half = RatioOf(1.5);
    const TRatio Quarter = RatioOf(1.25);
    EXPECT_EQ((std::pair{One.Num, One.Den}), (std::pair{1, 1}));
    EXPECT_EQ((std::pair{Half.Num, Half.Den}), (std::pair{3, 2}));
    EXPECT_EQ((std::pair{Quarter.Num, Quarter.Den}), (std::pair{5, 4}));
}

TEST(SystemMemory, FreeMemoryIsReadFromTheSystem) {
    const std::optional<uint64_t> Available = AvailableMemory();
    ASSERT_TRUE(Available);
    EXPECT_GT(*Available, uint64_t{1} << 20);
}

TEST(SystemThreads, OnlyAWholeNumberOfThreadsInRangeIsTaken) {
    // Only plain digits with a value from 1 to 256 are taken; leading zeros pass ("007" gives 7),
    // while any sign, space, trailing text, empty text or overflowing number gives nothing.
    const std::pair<const char*, std::optional<int32_t>> Cases[] = {
        {"1", 1},
        {"2", 2},
        {"16", 16},
        {"256", 256},
        {"007", 7},
        {"0", std::nullopt},
        {"257", std::nullopt},
        {"-2", std::nullopt},
        {"+2", std::nullopt},
        {" 2", std::nullopt},
        {"2 ", std::nullopt},
        {"2x", std::nullopt},
        {"", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& [Text, Expected] : Cases)
        EXPECT_EQ(ParseThreads(Text), Expected) << "'" << Text << "'";
}

} // namespace
