// The image canvas's pixels: boxes, rings, lines and text as the pixel rules
// put them, and the marker paths (one Ellipse, a batch of Markers, and the
// press's mapping of a point to its marker's centre) against the painter's own
// ellipse and the checked mapping.

#include "window/ImageCanvas.h"
#include "window/GoPress.h"

#include "Pixels.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QFontMetrics>
#include <QImage>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr QRgb Ground = 0xFFF0F0F0; // the window colour the image starts in
constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Red = 0xFFFF0000;

// Builds an image whose pixel size is the logical size times Ratio, truncated, so Blank(40, 30,
// 1.5) has 60 x 45 pixels while drawing still uses 40 x 30 logical coordinates; every pixel starts
// as Ground, so pixels nothing touched compare equal to it.
QImage Blank(int Width, int Height, qreal Ratio = 1) {
    QImage Image(static_cast<int>(Width * Ratio), static_cast<int>(Height * Ratio),
                 QImage::Format_RGB32);
    Image.setDevicePixelRatio(Ratio);
    Image.fill(Ground);
    return Image;
}

// Rows of the image region at (X, Y): '#' for Ink, '.' for the ground, '?' else.
std::vector<std::string> Picture(const QImage& Image, int X, int Y, int Width, int Height,
                                 QRgb Ink) {
    std::vector<std::string> Rows;
    for (int J = Y; J < Y + Height; ++J) {
        std::string Row;
        for (int I = X; I < X + Width; ++I) {
            const QRgb P = Image.pixel(I, J);
            // Ink is tested before Ground, so any other colour, such as a red fill or a blended
            // edge, shows as '?' and makes the comparison fail visibly.
            Row += P == Ink ? '#' : P == Ground ? '.' : '?';
        }
        Rows.push_back(Row);
    }
    return Rows;
}

// A marker's box covers its left and top edges but not its right and bottom ones: the ring has 4 x
// 4 pixels with 2 x 2 left hollow, 12 in all, and the count shows nothing else was drawn.
TEST(ImageCanvas, MarkerIsTheRingOfItsBoxOnly) {
    QImage Image = Blank(12, 12);
    TImageCanvas Canvas(Image, QFont());
    Canvas.Pen = {clBlack, 1};
    Canvas.Brush = {TBrushStyle::bsClear, clWhite};
    // Centre (6, 5) with half-size 2 gives the box (4, 3, 8, 7), so columns 4 to 7 and rows 3 to 6
    // are inked, which is the '#' block offset by the picture's origin (2, 2).
    Canvas.Ellipse(6 - 2, 5 - 2, 6 + 2, 5 + 2);
    const std::vector<std::string> Expected = {
        "........", //
        "..####..", //
        "..#..#..", //
        "..#..#..", //
        "..####..", //
        "........", //
    };
    EXPECT_EQ(Picture(Image, 2, 2, 8, 6, Black), Expected);
    EXPECT_EQ(CountOf(Image, Black), 12);
}

// Left and Top are the logical corner of a 4 x 4 box; Visible says whether any pixel of the 40 x
// 30 image should change.
struct TMarkerCase {
    const char* Name;
    int Left, Top;
    qreal Ratio;
    bool Visible;
};

class MarkerPath : public ::testing::TestWithParam<TMarkerCase> {};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TMarkerCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// The marker written into memory, alone or in a batch, equals QPainter's
// ellipse in the same box, pixel for pixel, wherever the box lies.
TEST_P(MarkerPath, MatchesThePainter) {
    const TMarkerCase& C = GetParam();
    QImage Fast = Blank(40, 30, C.Ratio);
    QImage Batch = Blank(40, 30, C.Ratio);
    QImage Painted = Blank(40, 30, C.Ratio);
    TImageCanvas FastCanvas(Fast, QFont());
    TImageCanvas BatchCanvas(Batch, QFont());
    TImageCanvas PaintedCanvas(Painted, QFont());
    for (TImageCanvas* Canvas : {&FastCanvas, &BatchCanvas, &PaintedCanvas}) {
        Canvas->Pen = {0x123456, 1};
        Canvas->Brush = {TBrushStyle::bsClear, clWhite};
    }
    // The sum is taken in 64 bits and then brought back to 32, so for RightSideWraps INT32_MAX - 2
    // + 4 wraps to INT32_MIN + 1. The box's right then lies far left of its left, and the expected
    // result is an untouched image.
    const auto Right = static_cast<int32_t>(static_cast<int64_t>(C.Left) + 4);
    const auto Bottom = static_cast<int32_t>(static_cast<int64_t>(C.Top) + 4);
    FastCanvas.Ellipse(C.Left, C.Top, Right, Bottom);
    // The batch takes centres, not boxes; centre plus and minus 2 must give back the same box that
    // Ellipse and PainterEllipse receive.
    const TPoint Centre{static_cast<int32_t>(static_cast<int64_t>(C.Left) + 2),
                        static_cast<int32_t>(static_cast<int64_t>(C.Top) + 2)};
    BatchCanvas.Markers(std::span<const TPoint>(&Centre, 1));
    PaintedCanvas.PainterEllipse(C.Left, C.Top, Right, Bottom);
    EXPECT_EQ(Fast, Painted);
    EXPECT_EQ(Batch, Painted);
    // Visible is checked against a fresh blank image, so a case expected to draw cannot pass by
    // drawing nothing on all three paths.
    EXPECT_EQ(Fast != Blank(40, 30, C.Ratio), C.Visible);
}

// Edge cases bracket each border. At Left = -3 only column 0 of columns -3 to 0 remains, and at -4
// none does. TouchingBottomRight at (36, 26) fills columns 36 to 39 and rows 26 to 29, exactly the
// last ones of 40 x 30. HighDpi cases use logical coordinates on a 2x image.
const TMarkerCase MarkerCases[] = {
    {"Inside", 10, 10, 1, true},
    {"TouchingTopLeft", 0, 0, 1, true},
    {"TouchingBottomRight", 36, 26, 1, true},
    {"CutByLeftEdge", -1, 12, 1, true},
    {"CutByLeftEdgeToOneColumn", -3, 12, 1, true},
    {"CutByRightEdge", 38, 12, 1, true},
    {"CutByRightEdgeByOneColumn", 37, 12, 1, true},
    {"CutByTopEdge", 15, -2, 1, true},
    {"CutByTopEdgeByOneRow", 15, -1, 1, true},
    {"CutByBottomEdge", 15, 27, 1, true},
    {"CutByCorner", 38, -3, 1, true},
    {"JustOutsideLeft", -4, 12, 1, false},
    {"JustOutsideBottom", 15, 30, 1, false},
    {"FarLeft", -1000000, 12, 1, false},
    {"FarBelow", 15, 2000000000, 1, false},
    {"AtTheTopOfTheRange", INT32_MAX - 4, INT32_MAX - 4, 1, false},
    {"AtTheBottomOfTheRange", INT32_MIN, INT32_MIN, 1, false},
    {"RightSideWraps", INT32_MAX - 2, 10, 1, false},
    {"BottomSideWraps", 10, INT32_MAX - 1, 1, false},
    {"HighDpiInside", 10, 10, 2, true},
    {"HighDpiCutByLeftEdge", -2, 5, 2, true},
    {"HighDpiCutByRightEdge", 38, 5, 2, true},
    {"HighDpiCutByTopEdge", 5, -1, 2, true},
    {"HighDpiCutByBottomEdge", 5, 28, 2, true},
    {"HighDpiFarOutside", -700000000, 900000000, 2, false},
    {"FractionalRatio", 10, 10, 1.5, true},
};

// The case names become test names, so each must be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Boxes, MarkerPath, ::testing::ValuesIn(MarkerCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ImageCanvas, MarkerPathDrawsAtEveryPositionOfEachRatio) {
    // Not only at the few places above: the ring learnt once must fit anywhere,
    // and a batch must tell the markers wholly inside from those cut by an edge
    // at every position along each edge.
    for (const qreal Ratio : {1.0, 2.0, 3.0, 1.5}) {
        // At ratio 1.5 the 16 x 16 logical image has 24 x 24 pixels, so ring sides fall on
        // fractional pixel positions.
        QImage Fast = Blank(16, 16, Ratio);
        QImage Batch = Blank(16, 16, Ratio);
        QImage Painted = Blank(16, 16, Ratio);
        TImageCanvas FastCanvas(Fast, QFont());
        TImageCanvas BatchCanvas(Batch, QFont());
        TImageCanvas PaintedCanvas(Painted, QFont());
        // Only the brush is set, and the pen keeps its default. The final check needs that default
        // to draw black.
        for (TImageCanvas* Canvas : {&FastCanvas, &BatchCanvas, &PaintedCanvas})
            Canvas->Brush.Style = TBrushStyle::bsClear;
        std::vector<TPoint> Centres;
        // X runs over -5, -3, …, 15 and Y over -5, -2, …, 16, giving 88 overlapping boxes. They
        // start outside the left and top edges and end past the right and bottom, so every edge is
        // crossed at several offsets.
        for (int Y = -5; Y < 17; Y += 3)
            for (int X = -5; X < 17; X += 2) {
                FastCanvas.Ellipse(X, Y, X + 4, Y + 4);
                PaintedCanvas.PainterEllipse(X, Y, X + 4, Y + 4);
                Centres.push_back({X + 2, Y + 2});
            }
        // One batch call for all 88 centres must equal 88 separate painter ellipses, overlaps
        // included.
        BatchCanvas.Markers(Centres);
        EXPECT_EQ(Fast, Painted) << "ratio " << Ratio;
        EXPECT_EQ(Batch, Painted) << "ratio " << Ratio;
        EXPECT_GT(CountOf(Fast, Black), 0);
    }
}

TEST(ImageCanvas, MarkersWithAnotherPenOrBrushAreTheirEllipses) {
    // Only the 1-pixel pen with a clear brush makes the ring the fast path
    // writes; any other setting draws the painter's ellipse of each box.
    const std::vector<TPoint> Centres = {{5, 5}, {12, 6}, {0, 14}, {19, 19}};
    // Each pair breaks one condition of the fast ring: a 2-pixel pen, a solid brush, or both with
    // a 3-pixel pen.
    for (const auto& [Pen, Brush] :
         {std::pair{TPen{clRed, 2}, TBrush{TBrushStyle::bsClear, clWhite}},
          std::pair{TPen{clBlack, 1}, TBrush{TBrushStyle::bsSolid, clRed}},
          std::pair{TPen{clBlack, 3}, TBrush{TBrushStyle::bsSolid, clRed}}}) {
        QImage Batch = Blank(20, 20);
        QImage Painted = Blank(20, 20);
        TImageCanvas BatchCanvas(Batch, QFont());
        TImageCanvas PaintedCanvas(Painted, QFont());
        for (TImageCanvas* Canvas : {&BatchCanvas, &PaintedCanvas}) {
            Canvas->Pen = Pen;
            Canvas->Brush = Brush;
        }
        BatchCanvas.Markers(Centres);
        for (const TPoint& C : Centres)
            PaintedCanvas.PainterEllipse(C.X - 2, C.Y - 2, C.X + 2, C.Y + 2);
        EXPECT_EQ(Batch, Painted) << "pen " << Pen.Width;
        // Some ground must remain and some must be covered, so an empty or fully painted image
        // cannot pass by chance.
        EXPECT_GT(CountOf(Batch, Ground), 0);
        EXPECT_LT(CountOf(Batch, Ground), 20 * 20);
    }
}

TEST(ImageCanvas, MarkerPathFollowsTheImageWhenItIsReplacedOrShared) {
    QImage Image = Blank(20, 20);
    // The canvas is built on the variable Image, and the checks after each assignment show that it
    // draws into whatever image the variable holds at that moment.
    TImageCanvas Canvas(Image, QFont());
    Canvas.Brush.Style = TBrushStyle::bsClear;
    Canvas.Ellipse(2, 2, 6, 6);
    // The window replaces its image when it grows.
    Image = Blank(40, 40);
    Canvas.Ellipse(30, 30, 34, 34);
    // One ring is 12 pixels, so this count shows the ring drawn before the replacement went only
    // into the old image.
    EXPECT_EQ(CountOf(Image, Black), 12);
    EXPECT_EQ(Image.pixel(30, 30), Black);
    // A copy taken before a marker keeps what it had.
    const QImage Before = Image;
    Canvas.Ellipse(10, 10, 14, 14);
    EXPECT_EQ(CountOf(Before, Black), 12);
    EXPECT_EQ(CountOf(Image, Black), 24);
}

TEST(ImageCanvas, MarkerBatchFollowsTheImageWhenItIsReplacedOrShared) {
    QImage Image = Blank(20, 20);
    TImageCanvas Canvas(Image, QFont());
    Canvas.Brush.Style = TBrushStyle::bsClear;
    const TPoint First[] = {{4, 4}};
    Canvas.Markers(First);
    // A larger image, of another ratio, replaces the first one.
    Image = Blank(40, 40, 2);
    const TPoint Second[] = {{32, 32}, {10, 30}};
    Canvas.Markers(Second);
    // Logical (30, 31) lies on the left side of the ring for centre (32, 32), whose box is (30,
    // 30, 34, 34); at ratio 2 that is pixel (60, 62).
    EXPECT_EQ(Image.pixel(2 * 30, 2 * 30 + 2), Black);
    const int TwoRings = CountOf(Image, Black);
    // Two rings at ratio 1 would be 24 pixels, so a larger count shows the rings were drawn at the
    // doubled size.
    EXPECT_GT(TwoRings, 24);
    // A copy taken before a batch keeps what it had.
    const QImage Before = Image;
    const TPoint Third[] = {{20, 12}};
    Canvas.Markers(Third);
    EXPECT_EQ(CountOf(Before, Black), TwoRings);
    // The third box (18, 10, 22, 14) overlaps neither earlier one and lies wholly inside, so it
    // adds exactly one ring, half of TwoRings.
    EXPECT_EQ(CountOf(Image, Black), TwoRings * 3 / 2);
}

struct TCentreCase {
    const char* Name;
    TMapping Map;
    Extended X, Y;
    bool Fast;      // whether the fast path takes the point
    int32_t PX, PY; // the centre, from either path
};

class MarkerCentre : public ::testing::TestWithParam<TCentreCase> {};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TCentreCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// The press maps a point to its marker's centre on a fast path that must give
// ScreenX and ScreenY bit for bit: ties to even, wrapping, and the points it
// leaves to the checked mapping.
TEST_P(MarkerCentre, IsTheCheckedMapping) {
    const TCentreCase& C = GetParam();
    // The centre is seeded with -7 so that a refused point can be seen to leave it untouched.
    TPoint Centre{-7, -7};
    EXPECT_EQ(C.Map.MarkerCentre(TXY{C.X, C.Y}, Centre), C.Fast);
    if (C.Fast) {
        EXPECT_EQ(Centre.X, C.PX);
        EXPECT_EQ(Centre.Y, C.PY);
    } else {
        EXPECT_EQ(Centre.X, -7);
        EXPECT_EQ(Centre.Y, -7);
    }
    // Infinite and NaN inputs are only given to the fast path; for them, PX and PY are not
    // compared with ScreenX and ScreenY.
    if (std::isfinite(C.X) && std::isfinite(C.Y)) {
        EXPECT_EQ(C.Map.ScreenX(C.X), C.PX);
        EXPECT_EQ(C.Map.ScreenY(C.Y), C.PY);
    }
}

constexpr Extended Inf = std::numeric_limits<Extended>::infinity();
constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();

// The expected values round the first field plus the third times X, and the second field minus the
// third times Y, with ties going to even. In DesignedSize, 264 - 25 x 3.5 = 176.5 gives 176, and
// 100 + 87.5 = 112.5 … instead 100 - 25 x (-3.5) gives 12.5, which rounds to 12.
const TCentreCase CentreCases[] = {
    {"Origin", {640, 450, 112}, 0.0L, 0.0L, true, 640, 450},
    {"HalvesToEvenDown", {640, 450, 2}, 0.25L, -0.25L, true, 640, 450},
    {"HalvesToEvenUp", {640, 450, 2}, 0.75L, -0.75L, true, 642, 452},
    {"NegativeHalves", {0, 0, 1}, -2.5L, 2.5L, true, -2, -2},
    {"HalfBelowZeroIsZero", {0, 0, 1}, -0.5L, 0.5L, true, 0, 0},
    {"JustAboveAHalf", {0, 0, 1}, 0.50000000000000000006L, -1.4999999999999999999L, true, 1, 1},
    {"DesignedSize", {264, 100, 25}, -3.5L, 3.5L, true, 176, 12},
    {"LargeTie", {0, 0, 1}, 268435456.5L, -268435457.5L, true, 268435456, 268435458},
    {"WrapsAt32Bits",
     {INT32_MAX, INT32_MIN, INT32_MAX},
     536870911.0L,
     -536870911.0L,
     true,
     -536870912,
     -536870911},
    {"BeyondReach", {0, 0, 1}, 536870912.0L, 0.0L, false, 536870912, 0},
    {"YBeyondReach", {0, 0, 1}, 0.0L, -1e12L, false, 0, -727379968},
    {"Infinite", {0, 0, 1}, Inf, 0.0L, false, 0, 0},
    {"NotANumber", {0, 0, 1}, 0.0L, NaN, false, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Points, MarkerCentre, ::testing::ValuesIn(CentreCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// This covers the designed size, a larger one, a scale of 1 with an odd offset, and large offsets
// with a large scale.
TEST(MarkerCentreOfASample, IsTheCheckedMappingAtEachSize) {
    // Every point of a real sample takes the fast path; its centres must be the
    // checked ones at the designed size, maximized, and at odd scales.
    for (const TMapping Map : {TMapping{264, 100, 25}, TMapping{640, 450, 112}, TMapping{-3, 7, 1},
                               TMapping{1000001, -999999, 12345}}) {
        TNormalRN Gen;
        Gen.Init();
        for (int I = 0; I < 20000; ++I) {
            const TXY P = MakePoint(0.7L, Gen);
            TPoint Centre{};
            ASSERT_TRUE(Map.MarkerCentre(P, Centre));
            ASSERT_EQ(Centre.X, Map.ScreenX(P.X)) << I;
            ASSERT_EQ(Centre.Y, Map.ScreenY(P.Y)) << I;
        }
    }
}

struct TRectangleCase {
    const char* Name;
    int32_t PenWidth;
    // Picture's Black marks the pen, '.' the ground, and 'r' the red fill.
    std::vector<std::string> Picture; // of the box (1, 2, 7, 8) and one pixel around it
};

class RectanglePixels : public ::testing::TestWithParam<TRectangleCase> {};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TRectangleCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

TEST_P(RectanglePixels, FillsTheBoxAndOutlinesItInside) {
    const TRectangleCase& C = GetParam();
    QImage Image = Blank(10, 10);
    TImageCanvas Canvas(Image, QFont());
    Canvas.Pen = {clBlack, C.PenWidth};
    Canvas.Brush = {TBrushStyle::bsSolid, clRed};
    // The box (1, 2, 7, 8) covers columns 1 to 6 and rows 2 to 7. The picture starts at (0, 1) so
    // that one ground pixel frames it on each side.
    Canvas.Rectangle(1, 2, 7, 8);
    std::vector<std::string> Got = Picture(Image, 0, 1, 8, 8, Black);
    // Red is neither the ink nor the ground, so Picture marks it '?'. Renaming it 'r' keeps the
    // expected pictures readable.
    for (std::string& Row : Got)
        for (int I = 0; I < 8; ++I)
            if (Row[static_cast<size_t>(I)] == '?')
                Row[static_cast<size_t>(I)] = 'r';
    EXPECT_EQ(Got, C.Picture);
    // 36 is the 6 x 6 box itself, so neither pen nor fill reaches beyond the box.
    EXPECT_EQ(CountOf(Image, Black) + CountOf(Image, Red), 36);
}

// The outline grows inward from the box edge: a width of 0 draws like 1, a width of 2 leaves a 2 x
// 2 red middle, and a width of 4 on a 6-pixel box leaves no fill.
const TRectangleCase RectangleCases[] = {
    {"Pen1",
     1,
     {"........", ".######.", ".#rrrr#.", ".#rrrr#.", ".#rrrr#.", ".#rrrr#.", ".######.",
      "........"}},
    {"Pen2",
     2,
     {"........", ".######.", ".######.", ".##rr##.", ".##rr##.", ".######.", ".######.",
      "........"}},
    {"Pen0DrawsAs1",
     0,
     {"........", ".######.", ".#rrrr#.", ".#rrrr#.", ".#rrrr#.", ".#rrrr#.", ".######.",
      "........"}},
    {"Pen4FillsTheBox",
     4,
     {"........", ".######.", ".######.", ".######.", ".######.", ".######.", ".######.",
      "........"}},
};

INSTANTIATE_TEST_SUITE_P(Pens, RectanglePixels, ::testing::ValuesIn(RectangleCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ImageCanvas, PlotAreaClearNeverTouchesTheButtonRow) {
    QImage Image = Blank(529, 201);
    TImageCanvas Canvas(Image, QFont());
    Canvas.Pen = {clWhite, 2};
    Canvas.Brush = {TBrushStyle::bsSolid, clWhite};
    // Rows 25 to 200 are covered, 176 rows in all. The 2-pixel white pen stays inside the box and
    // does not spill onto row 24.
    Canvas.Rectangle(0, 25, 529, 201);
    EXPECT_EQ(CountOf(Image, White), 529 * 176);
    for (int X = 0; X < 529; ++X) {
        ASSERT_EQ(Image.pixel(X, 24), Ground) << X;
        ASSERT_EQ(Image.pixel(X, 25), White) << X;
        ASSERT_EQ(Image.pixel(X, 200), White) << X;
    }
}

TEST(ImageCanvas, BoxesFarOutsideDrawOnlyTheirVisiblePart) {
    QImage Image = Blank(20, 20);
    TImageCanvas Canvas(Image, QFont());
    Canvas.Pen = {clBlack, 2};
    Canvas.Brush = {TBrushStyle::bsSolid, clRed};
    // Rows 5 to 9 are covered. With a 2-pixel pen, rows 5, 6, 8 and 9 are black across all 20
    // columns, giving 80 pixels, and row 7 is red, giving 20. The vertical sides lie outside the
    // image.
    Canvas.Rectangle(INT32_MIN, 5, INT32_MAX, 10);
    EXPECT_EQ(CountOf(Image, Black), 2 * 20 * 2);
    EXPECT_EQ(CountOf(Image, Red), 20);
    // A right edge before the left, or a zero height, draws nothing; the black count stays at 80.
    Canvas.Rectangle(10, 10, 5, 15); // empty: right before left
    Canvas.Ellipse(3, 15, 8, 15);    // empty: no height
    EXPECT_EQ(CountOf(Image, Black), 2 * 20 * 2);
}

// The line runs from (X0, Y0) to (X1, Y1) with pen width Width.
struct TLineCase {
    const char* Name;
    int32_t X0, Y0, X1, Y1, Width;
    std::vector<std::string> Picture; // of the 10 x 6 image
};

class LinePixels : public ::testing::TestWithParam<TLineCase> {};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TLineCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

TEST_P(LinePixels, StartsAtItsStartAndStopsBeforeItsEnd) {
    const TLineCase& C = GetParam();
    QImage Image = Blank(10, 6);
    TImageCanvas Canvas(Image, QFont());
    Canvas.Pen = {clBlack, C.Width};
    Canvas.MoveTo(C.X0, C.Y0);
    Canvas.LineTo(C.X1, C.Y1);
    EXPECT_EQ(Picture(Image, 0, 0, 10, 6, Black), C.Picture);
}

// Each line inks its start pixel and stops before its end pixel, whichever way it runs, which is
// why Leftwards covers columns 2 to 8.
const TLineCase LineCases[] = {
    {"Rightwards",
     1,
     2,
     8,
     2,
     1,
     {"..........", "..........", ".#######..", "..........", "..........", ".........."}},
    {"Leftwards",
     8,
     2,
     1,
     2,
     1,
     {"..........", "..........", "..#######.", "..........", "..........", ".........."}},
    {"Upwards",
     4,
     5,
     4,
     0,
     1,
     {"..........", "....#.....", "....#.....", "....#.....", "....#.....", "....#....."}},
    {"ShallowHalvesRoundAwayFromStart",
     0,
     0,
     8,
     2,
     1,
     {"##........", "..####....", "......##..", "..........", "..........", ".........."}},
    {"SteepDownLeft",
     5,
     0,
     3,
     5,
     1,
     {".....#....", ".....#....", "....#.....", "....#.....", "...#......", ".........."}},
    {"Width2HorizontalAddsTheRowAbove",
     1,
     3,
     8,
     3,
     2,
     {"..........", "..........", ".#######..", ".#######..", "..........", ".........."}},
    {"Width2VerticalAddsTheColumnLeft",
     4,
     1,
     4,
     5,
     2,
     {"..........", "...##.....", "...##.....", "...##.....", "...##.....", ".........."}},
    {"Width3IsCentred",
     1,
     3,
     5,
     3,
     3,
     {"..........", "..........", ".####.....", ".####.....", ".####.....", ".........."}},
    {"FromFarLeft",
     INT32_MIN,
     4,
     6,
     4,
     1,
     {"..........", "..........", "..........", "..........", "######....", ".........."}},
    {"ToFarRightFromInside",
     7,
     1,
     INT32_MAX,
     1,
     1,
     {"..........", ".......###", "..........", "..........", "..........", ".........."}},
    {"AcrossFromFarToFar",
     INT32_MIN,
     0,
     INT32_MAX,
     0,
     1,
     {"##########", "..........", "..........", "..........", "..........", ".........."}},
    {"Missing",
     -50,
     -40,
     50,
     -30,
     2,
     {"..........", "..........", "..........", "..........", "..........", ".........."}},
    {"SinglePointDrawsNothing",
     3,
     3,
     3,
     3,
     2,
     {"..........", "..........", "..........", "..........", "..........", ".........."}},
};

INSTANTIATE_TEST_SUITE_P(Lines, LinePixels, ::testing::ValuesIn(LineCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ImageCanvas, LineToMovesTheCurrentPoint) {
    QImage Image = Blank(10, 6);
    TImageCanvas Canvas(Image, QFont());
    // The second LineTo starts from (5, 1), where the first stopped. It inks (5, 1), which the
    // first left free, and stops before (5, 4).
    Canvas.MoveTo(1, 1);
    Canvas.LineTo(5, 1);
    Canvas.LineTo(5, 4);
    const std::vector<std::string> Expected = {
        "..........", ".#####....", ".....#....", ".....#....", "..........", "..........",
    };
    EXPECT_EQ(Picture(Image, 0, 0, 10, 6, Black), Expected);
}

TEST(ImageCanvas, SolidTextFillsItsCellsAndClearTextDoesNot) {
    QImage Image = Blank(200, 40);
    TImageCanvas Canvas(Image, QFont(QStringLiteral("Monapo")));
    Canvas.Font.Height = 22;
    Canvas.Brush = {TBrushStyle::bsSolid, clRed};
    // Spaces draw no glyphs, so with a solid brush only the cell's fill appears; its bounds give
    // the cell's position and height.
    Canvas.TextOut(10, 5, "   ");
    // Spaces leave only the cell: 22 rows starting at row 5, from column 10.
    int Top = 40, Bottom = -1, Left = 200;
    for (int Y = 0; Y < 40; ++Y)
        for (int X = 0; X < 200; ++X)
            if (Image.pixel(X, Y) == Red) {
                Top = std::min(Top, Y);
                Bottom = std::max(Bottom, Y);
                Left = std::min(Left, X);
            }
    EXPECT_EQ(Top, 5);
    // With Font.Height = 22, the cell spans rows 5 to 26, exactly 22 rows.
    EXPECT_EQ(Bottom, 26);
    EXPECT_EQ(Left, 10);

    QImage Clear = Blank(200, 40);
    TImageCanvas ClearCanvas(Clear, QFont(QStringLiteral("Monapo")));
    ClearCanvas.Font.Height = 22;
    ClearCanvas.Brush = {TBrushStyle::bsClear, clRed};
    ClearCanvas.TextOut(10, 5, "R = 1");
    EXPECT_EQ(CountOf(Clear, Red), 0);
    EXPECT_GT(CountOf(Clear, Black), 0);
    // With a clear brush, only ground and black remain, so the text is drawn without blended edge
    // colours.
    EXPECT_EQ(CountOf(Clear, Ground) + CountOf(Clear, Black), 200 * 40);
}

TEST(ImageCanvas, PositiveFontHeightIsTheCellHeight) {
    QImage Image = Blank(10, 10);
    TImageCanvas Canvas(Image, QFont(QStringLiteral("Monapo")));
    for (const int32_t Height : {12, 19, 22, 40}) {
        QFont F(QStringLiteral("Monapo"));
        // A positive height is the largest pixel size whose font metrics height does not exceed
        // it, since one size more overshoots.
        F.setPixelSize(Canvas.PixelSizeFor(Height));
        EXPECT_LE(QFontMetrics(F).height(), Height);
        F.setPixelSize(Canvas.PixelSizeFor(Height) + 1);
        EXPECT_GT(QFontMetrics(F).height(), Height);
    }
    // A negative height is taken as the pixel size itself, with its sign removed.
    EXPECT_EQ(Canvas.PixelSizeFor(-19), 19);
}

TEST(ImageCanvas, ColoursAreBlueGreenRed) {
    // TColor keeps red in the low byte and blue in the high byte: 0x123456 is red 0x56, green
    // 0x34, blue 0x12.
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(FromQColor(QColor(0x56, 0x34, 0x12)), TColor{0x123456});
}

} // namespace
