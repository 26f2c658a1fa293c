// A whole press painted into a real image at the designed client size.

#include "Fakes.h"

#include "window/GoPress.h"
#include "window/ImageCanvas.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

constexpr QRgb Face = 0xFFF0F0F0;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Red = 0xFFFF0000;

class TImageWindow final : public TPressWindow {
public:
    TImageWindow(int Width, int Height) : FImage(Width, Height, QImage::Format_RGB32) {
        FImage.fill(Face);
    }
    const QImage& Image() const { return FImage; }

    void Maximize() override {}
    void RepaintNow() override {}
    void MarkersDrawn() override {}
    int32_t ClientWidth() const override { return FImage.width(); }
    int32_t ClientHeight() const override { return FImage.height(); }
    int32_t GOButtonHeight() const override { return 25; }
    std::string NText() const override { return "5"; }
    std::string RText() const override { return "0.0"; }
    char32_t DecimalSeparator() const override { return U'.'; }
    TColor BtnFace() const override { return FakeBtnFace; }
    std::optional<uint64_t> AvailableMemory() const override { return std::nullopt; }
    TCanvas& Canvas() override { return FCanvas; }

private:
    QImage FImage;
    TImageCanvas FCanvas{FImage, QFont(QStringLiteral("Monapo"))};
};

class PressPixels : public ::testing::Test {
protected:
    void SetUp() override {
        TNormalRN Gen;
        Gen.Init();
        GOPress(Window, Gen);
    }
    QRgb At(int X, int Y) const { return Window.Image().pixel(X, Y); }
    TImageWindow Window{529, 201};
};

TEST_F(PressPixels, RedLineStartsAtItsFirstPixelAndStopsBeforeItsLast) {
    EXPECT_EQ(At(189, 100), Red);
    EXPECT_EQ(At(189, 99), Red);  // the second row of the 2-pixel pen
    EXPECT_NE(At(188, 100), Red); // nothing before the start
    EXPECT_EQ(At(338, 107), Red);
    EXPECT_NE(At(339, 107), Red); // the end pixel's column stays free
    EXPECT_NE(At(339, 106), Red);
}

TEST_F(PressPixels, MarkerIsAHollowBlackRing) {
    // The second marker's box (225, 122, 229, 126).
    for (int X = 225; X <= 228; ++X)
        for (int Y = 122; Y <= 125; ++Y) {
            const bool Border = X == 225 || X == 228 || Y == 122 || Y == 125;
            EXPECT_EQ(At(X, Y), Border ? Black : White) << X << "," << Y;
        }
    for (int X = 224; X <= 229; ++X) {
        EXPECT_EQ(At(X, 121), White) << X;
        EXPECT_EQ(At(X, 126), White) << X;
    }
}

TEST_F(PressPixels, PlotAreaIsWhiteBelowAnUntouchedButtonRow) {
    for (int X = 0; X < 529; ++X) {
        // Only the top of the y axis (columns 263 and 264, up to row 13)
        // reaches into the button row.
        const bool Axis = X == 263 || X == 264;
        EXPECT_EQ(At(X, 24), Axis ? Black : Face) << X;
    }
    for (const int X : {0, 100, 528})
        for (const int Y : {25, 60, 200})
            EXPECT_EQ(At(X, Y), White) << X << "," << Y;
}

TEST_F(PressPixels, AxesRunBetweenTheirEnds) {
    EXPECT_EQ(At(176, 100), Black);
    EXPECT_EQ(At(351, 99), Black);
    EXPECT_EQ(At(352, 100), White);
    EXPECT_EQ(At(175, 100), White);
    EXPECT_EQ(At(263, 188), Black);
    EXPECT_EQ(At(264, 188), Black);
    EXPECT_EQ(At(262, 150), White); // two columns wide, the extra one on the left
    EXPECT_EQ(At(263, 150), Black);
    EXPECT_EQ(At(265, 150), White);
}

} // namespace
