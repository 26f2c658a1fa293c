// A whole press painted into a real image at the designed client size.

#include "Fakes.h"

#include "press/Design.h"
#include "press/GoPress.h"
#include "press/ImageHost.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor Face = design::BtnFace;

class PressPixels : public ::testing::Test {
protected:
    void SetUp() override {
        TNormalRN Gen;
        Gen.Init();
        ASSERT_EQ(GOPress(Host, FakeInput(), Gen), TPressEnd::Completed);
    }
    TColor At(int X, int Y) const { return Host.Image().At(X, Y); }
    TCellText Text;
    TImageHost Host{529, 201, Text, Face};
};

TEST_F(PressPixels, RedLineStartsAtItsFirstPixelAndStopsBeforeItsLast) {
    EXPECT_EQ(At(189, 100), clRed);
    EXPECT_EQ(At(189, 99), clRed);  // the second row of the 2-pixel pen
    EXPECT_NE(At(188, 100), clRed); // nothing before the start
    EXPECT_EQ(At(338, 107), clRed);
    EXPECT_NE(At(339, 107), clRed); // the end pixel's column stays free
    EXPECT_NE(At(339, 106), clRed);
}

TEST_F(PressPixels, MarkerIsAHollowBlackRingWithoutCorners) {
    // The second marker's box (225, 122, 229, 126): its border without the
    // four corners, the 2 x 2 inside left white.
    for (int X = 225; X <= 228; ++X)
        for (int Y = 122; Y <= 125; ++Y) {
            const bool SideX = X == 225 || X == 228;
            const bool SideY = Y == 122 || Y == 125;
            EXPECT_EQ(At(X, Y), SideX != SideY ? clBlack : clWhite) << X << "," << Y;
        }
    for (int X = 224; X <= 229; ++X) {
        EXPECT_EQ(At(X, 121), clWhite) << X;
        EXPECT_EQ(At(X, 126), clWhite) << X;
    }
}

TEST_F(PressPixels, PlotAreaIsWhiteBelowAnUntouchedButtonRow) {
    for (int X = 0; X < 529; ++X) {
        // Only the top of the y axis (columns 263 and 264, up to row 13)
        // reaches into the button row.
        const bool Axis = X == 263 || X == 264;
        EXPECT_EQ(At(X, 24), Axis ? clBlack : Face) << X;
    }
    for (const int X : {0, 100, 528})
        for (const int Y : {25, 60, 200})
            EXPECT_EQ(At(X, Y), clWhite) << X << "," << Y;
}

TEST_F(PressPixels, AxesRunBetweenTheirEnds) {
    EXPECT_EQ(At(176, 100), clBlack);
    EXPECT_EQ(At(351, 99), clBlack);
    EXPECT_EQ(At(352, 100), clWhite);
    EXPECT_EQ(At(175, 100), clWhite);
    EXPECT_EQ(At(263, 188), clBlack);
    EXPECT_EQ(At(264, 188), clBlack);
    EXPECT_EQ(At(262, 150), clWhite); // two columns wide, the extra one on the left
    EXPECT_EQ(At(263, 150), clBlack);
    EXPECT_EQ(At(265, 150), clWhite);
}

} // namespace
