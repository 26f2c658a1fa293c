// The pixel canvas: boxes, ellipses, lines as the pixel rules put them, the
// ellipse's stamps against the rule worked out pixel by pixel, and the
// markers' path (one Ellipse and a batch of Markers) against both.

#include "Fakes.h"
#include "PixelTools.h"

#include "press/PixelCanvas.h"
#include "press/PixelImage.h"
#include "press/Stamp.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

// Compares raw device pixels, not colours. Images that differ in device size, including the same
// client size at another ratio, are never equal.
bool operator==(const TPixelImage& A, const TPixelImage& B) {
    if (A.DeviceWidth() != B.DeviceWidth() || A.DeviceHeight() != B.DeviceHeight())
        return false;
    for (int64_t Y = 0; Y < A.DeviceHeight(); ++Y)
        for (int64_t X = 0; X < A.DeviceWidth(); ++X)
            if (A.Row(Y)[X] != B.Row(Y)[X])
                return false;
    return true;
}

// Rows of the device pixels at (X, Y): '#' for Ink, '.' for the ground, '?' else.
std::vector<std::string> Picture(const TPixelImage& Image, int X, int Y, int Width, int Height,
                                 TColor Ink) {
    std::vector<std::string> Rows;
    for (int J = Y; J < Y + Height; ++J) {
        std::string Row;
        for (int I = X; I < X + Width; ++I) {
            const TColor P = Image.At(I, J);
            // '?' marks any third colour, such as the red brush that the rectangle test later
            // rewrites as 'r'.
            Row += P == Ink ? '#' : P == Ground ? '.' : '?';
        }
        Rows.push_back(Row);
    }
    return Rows;
}

// The box (4, 3, 8, 7) leaves out its right column and bottom row. So the ring covers columns 4 to
// 7 and rows 3 to 6 of the image. With a clear brush its four inner pixels keep the ground colour.
TEST(PixelCanvas, MarkerIsTheRingInscribedInItsBox) {
    TPixelImage Image = Blank(12, 12);
    TCellText Text;
    TPixelCanvas Canvas(Image, Text);
    Canvas.Pen = {clBlack, 1};
    Canvas.Brush = {TBrushStyle::bsClear, clWhite};
    Canvas.Ellipse(6 - 2, 5 - 2, 6 + 2, 5 + 2);
    const std::vector<std::string> Expected = {
        "........", //
        "...##...", //
        "..#..#..", //
        "..#..#..", //
        "...##...", //
        "........", //
    };
    EXPECT_EQ(Picture(Image, 2, 2, 8, 6, clBlack), Expected);
    EXPECT_EQ(CountOf(Image, clBlack), 8);
}

// The ellipse rule on its own: which pixels of a box are outline ('#'),
// inside ('o') or outside ('.').
struct TRuleCase {
    const char* Name;
    int64_t Width, Height, Pen;
    std::vector<std::string> Parts;
};

class EllipseRule : public ::testing::TestWithParam<TRuleCase> {};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TRuleCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

TEST_P(EllipseRule, SortsEachPixelOfTheBox) {
    const TRuleCase& C = GetParam();
    const TEllipseRule Rule(C.Width, C.Height, C.Pen);
    std::vector<std::string> Got;
    for (int64_t J = 0; J < C.Height; ++J) {
        std::string Row;
        for (int64_t I = 0; I < C.Width; ++I) {
            const TEllipsePart Part = Rule.At(I, J);
            Row += Part == TEllipsePart::Outline ? '#' : Part == TEllipsePart::Inside ? 'o' : '.';
        }
        Got.push_back(Row);
    }
    EXPECT_EQ(Got, C.Parts);
}

// When the pen is too wide for the box, the outline swallows the inside: 2 x 2 at pen 1, or 4 x 4
// at pen 3, has no 'o' left.
const TRuleCase RuleCases[] = {
    {"Marker", 4, 4, 1, {".##.", "#oo#", "#oo#", ".##."}},
    {"OnePixel", 1, 1, 1, {"#"}},
    {"TwoByTwoIsAllOutline", 2, 2, 1, {"##", "##"}},
    {"ThreeByThree", 3, 3, 1, {"###", "#o#", "###"}},
    {"Wide", 8, 3, 1, {".######.", "#oooooo#", ".######."}},
    {"Tall", 3, 6, 1, {".#.", "#o#", "#o#", "#o#", "#o#", ".#."}},
    {"EightBySix",
     8,
     6,
     1,
     {"..####..", ".#oooo#.", "#oooooo#", "#oooooo#", ".#oooo#.", "..####.."}},
    {"PenTwo", 6, 6, 2, {".####.", "######", "##oo##", "##oo##", "######", ".####."}},
    {"PenWiderThanHalfFillsWithOutline", 4, 4, 3, {".##.", "####", "####", ".##."}},
};

INSTANTIATE_TEST_SUITE_P(Boxes, EllipseRule, ::testing::ValuesIn(RuleCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Takes the box in 64-bit sizes, so the rule is checked at a width no 32-bit coordinate could
// hold.
TEST(EllipseRule, HugeBoxIsExactAtItsMiddle) {
    // A box as wide as the 32-bit range, 5 rows high: near its centre the top
    // and bottom rows are outline and the three between inside; past the ends
    // of the half-axis nothing is left.
    const int64_t Width = int64_t{1} << 32;
    const TEllipseRule Rule(Width, 5, 1);
    const int64_t Middle = Width / 2;
    for (const int64_t I : {Middle - 1, Middle, Middle + 7}) {
        EXPECT_EQ(Rule.At(I, 0), TEllipsePart::Outline) << I;
        EXPECT_EQ(Rule.At(I, 2), TEllipsePart::Inside) << I;
        EXPECT_EQ(Rule.At(I, 4), TEllipsePart::Outline) << I;
    }
    EXPECT_EQ(Rule.At(0, 0), TEllipsePart::Outside);
    EXPECT_EQ(Rule.At(0, 2), TEllipsePart::Outline); // the very tip
    EXPECT_EQ(Rule.At(Width - 1, 2), TEllipsePart::Outline);
}

// Ratio is device pixels per client pixel as Num/Den. Visible says whether any pixel of the 4 x 4
// box lands in the 40 x 30 image.
struct TMarkerCase {
    const char* Name;
    int Left, Top;
    TRatio Ratio;
    bool Visible;
};

class MarkerPath : public ::testing::TestWithParam<TMarkerCase> {};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TMarkerCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// The marker from its stamp, alone (Ellipse) or in a batch (Markers), equals
// the rule's ellipse in the same box, pixel for pixel, wherever the box lies.
TEST_P(MarkerPath, MatchesTheRule) {
    // The same box is drawn three ways: alone with Ellipse, as a one-point batch with Markers, and
    // by RuleEllipse as the reference. Both faster paths must match the reference exactly.
    const TMarkerCase& C = GetParam();
    TPixelImage Stamped = Blank(40, 30, C.Ratio);
    TPixelImage Batch = Blank(40, 30, C.Ratio);
    TPixelImage Ruled = Blank(40, 30, C.Ratio);
    TCellText Text;
    TPixelCanvas StampedCanvas(Stamped, Text);
    TPixelCanvas BatchCanvas(Batch, Text);
    TPixelCanvas RuledCanvas(Ruled, Text);
    for (TPixelCanvas* Canvas : {&StampedCanvas, &BatchCanvas, &RuledCanvas}) {
        Canvas->Pen = {0x123456, 1};
        Canvas->Brush = {TBrushStyle::bsClear, clWhite};
    }
    // Adding in 64 bits and then narrowing gives the wrapped 32-bit edge without signed overflow.
    // For example, INT32_MAX − 2 + 4 becomes INT32_MIN + 1. That is a box whose right edge lies
    // before its left, and the wrap cases expect it to draw nothing.
    const auto Right = static_cast<int32_t>(static_cast<int64_t>(C.Left) + 4);
    const auto Bottom = static_cast<int32_t>(static_cast<int64_t>(C.Top) + 4);
    StampedCanvas.Ellipse(C.Left, C.Top, Right, Bottom);
    const TPoint Centre{static_cast<int32_t>(static_cast<int64_t>(C.Left) + 2),
                        static_cast<int32_t>(static_cast<int64_t>(C.Top) + 2)};
    BatchCanvas.Markers(std::span<const TPoint>(&Centre, 1));
    RuledCanvas.RuleEllipse(C.Left, C.Top, Right, Bottom);
    EXPECT_TRUE(Stamped == Ruled);
    EXPECT_TRUE(Batch == Ruled);
    // Visibility is judged against an untouched image of the same ratio, so an invisible marker
    // must also leave no stray pixel.
    EXPECT_EQ(!(Stamped == Blank(40, 30, C.Ratio)), C.Visible);
}

// Left −4 puts the box's exclusive right edge at 0, just outside the image, while −3 leaves only
// column 0. Top 30 starts at the image's last row plus one. The far and wrap cases push the
// arithmetic to the ends of the 32-bit range.
const TMarkerCase MarkerCases[] = {
    {"Inside", 10, 10, {1, 1}, true},
    {"TouchingTopLeft", 0, 0, {1, 1}, true},
    {"TouchingBottomRight", 36, 26, {1, 1}, true},
    {"CutByLeftEdge", -1, 12, {1, 1}, true},
    {"CutByLeftEdgeToOneColumn", -3, 12, {1, 1}, true},
    {"CutByRightEdge", 38, 12, {1, 1}, true},
    {"CutByRightEdgeByOneColumn", 37, 12, {1, 1}, true},
    {"CutByTopEdge", 15, -2, {1, 1}, true},
    {"CutByTopEdgeByOneRow", 15, -1, {1, 1}, true},
    {"CutByBottomEdge", 15, 27, {1, 1}, true},
    {"CutByCorner", 38, -3, {1, 1}, true},
    {"JustOutsideLeft", -4, 12, {1, 1}, false},
    {"JustOutsideBottom", 15, 30, {1, 1}, false},
    {"FarLeft", -1000000, 12, {1, 1}, false},
    {"FarBelow", 15, 2000000000, {1, 1}, false},
    {"AtTheTopOfTheRange", INT32_MAX - 4, INT32_MAX - 4, {1, 1}, false},
    {"AtTheBottomOfTheRange", INT32_MIN, INT32_MIN, {1, 1}, false},
    {"RightSideWraps", INT32_MAX - 2, 10, {1, 1}, false},
    {"BottomSideWraps", 10, INT32_MAX - 1, {1, 1}, false},
    {"HighDpiInside", 10, 10, {2, 1}, true},
    {"HighDpiCutByLeftEdge", -2, 5, {2, 1}, true},
    {"HighDpiCutByRightEdge", 38, 5, {2, 1}, true},
    {"HighDpiCutByTopEdge", 5, -1, {2, 1}, true},
    {"HighDpiCutByBottomEdge", 5, 28, {2, 1}, true},
    {"HighDpiFarOutside", -700000000, 900000000, {2, 1}, false},
    {"TripleRatio", 10, 10, {3, 1}, true},
    {"FractionalRatio", 10, 10, {3, 2}, true},
    {"FractionalRatioCutByAnEdge", -1, 27, {3, 2}, true},
};

INSTANTIATE_TEST_SUITE_P(Boxes, MarkerPath, ::testing::ValuesIn(MarkerCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Boxes start every 2 columns and every 3 rows from −5 to 16. Together they cross every edge of
// the 16 x 16 image at many offsets. All centres go into one batch, so the batch must sort inside
// and cut markers itself.
TEST(PixelCanvas, MarkerPathDrawsAtEveryPositionOfEachRatio) {
    // Not only at the few places above: the stamp must fit anywhere, and a
    // batch must tell the markers wholly inside from those cut by an edge at
    // every position along each edge.
    for (const TRatio Ratio : {TRatio{1, 1}, TRatio{2, 1}, TRatio{3, 1}, TRatio{3, 2}}) {
        TPixelImage Stamped = Blank(16, 16, Ratio);
        TPixelImage Batch = Blank(16, 16, Ratio);
        TPixelImage Ruled = Blank(16, 16, Ratio);
        TCellText Text;
        TPixelCanvas StampedCanvas(Stamped, Text);
        TPixelCanvas BatchCanvas(Batch, Text);
        TPixelCanvas RuledCanvas(Ruled, Text);
        for (TPixelCanvas* Canvas : {&StampedCanvas, &BatchCanvas, &RuledCanvas})
            Canvas->Brush.Style = TBrushStyle::bsClear;
        std::vector<TPoint> Centres;
        for (int Y = -5; Y < 17; Y += 3)
            for (int X = -5; X < 17; X += 2) {
                StampedCanvas.Ellipse(X, Y, X + 4, Y + 4);
                RuledCanvas.RuleEllipse(X, Y, X + 4, Y + 4);
                Centres.push_back({X + 2, Y + 2});
            }
        BatchCanvas.Markers(Centres);
        EXPECT_TRUE(Stamped == Ruled) << "ratio " << Ratio.Num << "/" << Ratio.Den;
        EXPECT_TRUE(Batch == Ruled) << "ratio " << Ratio.Num << "/" << Ratio.Den;
        EXPECT_GT(CountOf(Stamped, clBlack), 0);
    }
}

// The 8 x 8 client image is 16 x 16 device pixels. The marker's box, client 2 to 6, covers device
// pixels 4 to 12, which the picture shows.
TEST(PixelCanvas, HighDpiMarkerIsARoundRing) {
    // At twice the pixels the 8 x 8 box holds a ring two pixels thick, round:
    // no pixel at the box's corners, the middle of each side black, and
    // (2, 2), 1.5 from the centre on each axis, just outside the inner circle.
    TPixelImage Image = Blank(8, 8, {2, 1});
    TCellText Text;
    TPixelCanvas Canvas(Image, Text);
    Canvas.Brush.Style = TBrushStyle::bsClear;
    const TPoint Centre{4, 4};
    Canvas.Markers(std::span<const TPoint>(&Centre, 1));
    const std::vector<std::string> Expected = {
        "..####..", //
        ".######.", //
        "###..###", //
        "##....##", //
        "##....##", //
        "###..###", //
        ".######.", //
        "..####..", //
    };
    EXPECT_EQ(Picture(Image, 4, 4, 8, 8, clBlack), Expected);
}

// There are 3 pens, 2 brushes and 81 box sizes. Each box starts at (1, 2) in a 12 x 12 image, so
// even 9 x 9 fits. ASSERT stops at the first mismatch so one failure does not flood the output.
TEST(PixelCanvas, EllipsesOfEverySmallBoxFollowTheRule) {
    // Every box the stamps serve, with each pen and brush, against the rule.
    for (const int32_t Pen : {1, 2, 3})
        for (const TBrushStyle Style : {TBrushStyle::bsClear, TBrushStyle::bsSolid})
            for (int32_t W = 1; W <= 9; ++W)
                for (int32_t H = 1; H <= 9; ++H) {
                    TPixelImage Stamped = Blank(12, 12);
                    TPixelImage Ruled = Blank(12, 12);
                    TCellText Text;
                    TPixelCanvas StampedCanvas(Stamped, Text);
                    TPixelCanvas RuledCanvas(Ruled, Text);
                    for (TPixelCanvas* Canvas : {&StampedCanvas, &RuledCanvas}) {
                        Canvas->Pen = {clBlack, Pen};
                        Canvas->Brush = {Style, clRed};
                    }
                    StampedCanvas.Ellipse(1, 2, 1 + W, 2 + H);
                    RuledCanvas.RuleEllipse(1, 2, 1 + W, 2 + H);
                    ASSERT_TRUE(Stamped == Ruled) << W << "x" << H << " pen " << Pen;
                    ASSERT_GT(CountOf(Stamped, clBlack), 0);
                }
}

// A wider pen or a solid brush must still give each marker's own ellipse. The ground count checks
// that the batch drew something and left some of the image untouched.
TEST(PixelCanvas, MarkersWithAnotherPenOrBrushAreTheirEllipses) {
    const std::vector<TPoint> Centres = {{5, 5}, {12, 6}, {0, 14}, {19, 19}};
    for (const auto& [Pen, Brush] :
         {std::pair{TPen{clRed, 2}, TBrush{TBrushStyle::bsClear, clWhite}},
          std::pair{TPen{clBlack, 1}, TBrush{TBrushStyle::bsSolid, clRed}},
          std::pair{TPen{clBlack, 3}, TBrush{TBrushStyle::bsSolid, clRed}}}) {
        TPixelImage Batch = Blank(20, 20);
        TPixelImage Ruled = Blank(20, 20);
        TCellText Text;
        TPixelCanvas BatchCanvas(Batch, Text);
        TPixelCanvas RuledCanvas(Ruled, Text);
        for (TPixelCanvas* Canvas : {&BatchCanvas, &RuledCanvas}) {
            Canvas->Pen = Pen;
            Canvas->Brush = Brush;
        }
        BatchCanvas.Markers(Centres);
        for (const TPoint& C : Centres)
            RuledCanvas.RuleEllipse(C.X - 2, C.Y - 2, C.X + 2, C.Y + 2);
        EXPECT_TRUE(Batch == Ruled) << "pen " << Pen.Width;
        EXPECT_GT(CountOf(Batch, Ground), 0);
        EXPECT_LT(CountOf(Batch, Ground), 20 * 20);
    }
}

TEST(PixelCanvas, MarkersFollowThePictureWhenItGrows) {
    TPixelImage Image = Blank(20, 20);
    TCellText Text;
    TPixelCanvas Canvas(Image, Text);
    Canvas.Brush.Style = TBrushStyle::bsClear;
    const TPoint First[] = {{4, 4}};
    // After this call the canvas must not keep pointing at the old pixel memory, or the second
    // batch would write into memory that has been freed.
    Canvas.Markers(First);
    // The window's picture grows (its memory moves) between two batches.
    Image.Grow(400, 300, Ground);
    const TPoint Second[] = {{350, 250}, {10, 290}};
    Canvas.Markers(Second);
    // Three rings of 8 pixels each. (349, 248) is the top row of the ring centred at (350, 250),
    // and (4, 2) is the top row of the first ring.
    EXPECT_EQ(CountOf(Image, clBlack), 3 * 8);
    EXPECT_EQ(Image.At(349, 248), clBlack);
    EXPECT_EQ(Image.At(4, 2), clBlack) << "the first marker stays where it was";
}

// At ratio 2/1 the 3 x 2 image is 6 x 4 device pixels. Growing to 4 x 2 adds 2 device columns of 4
// rows in the given colour: 8 white pixels. The 23 ground pixels stay, along with the one red
// pixel.
TEST(PixelImage, GrowingKeepsWhatWasDrawnAndFillsTheRest) {
    TPixelImage Image = Blank(3, 2, {2, 1});
    Image.Row(1)[5] = Image.PixelOf(clRed);
    Image.Grow(4, 2, clWhite);
    EXPECT_EQ(Image.DeviceWidth(), 8);
    EXPECT_EQ(Image.DeviceHeight(), 4);
    EXPECT_EQ(Image.At(5, 1), clRed);
    EXPECT_EQ(CountOf(Image, Ground), 6 * 4 - 1);
    EXPECT_EQ(CountOf(Image, clWhite), 2 * 4);
    Image.Grow(2, 1, clBlack); // never shrinks
    EXPECT_EQ(Image.Width(), 4);
    EXPECT_EQ(CountOf(Image, clBlack), 0);
}

// Xbgr keeps a TColor's bytes as they are. Xrgb swaps the first and third bytes. Both set the top
// byte to FF, and ColorOf undoes PixelOf for either order.
TEST(PixelImage, PixelOrdersHoldTheSameColours) {
    const TPixelImage Qt(TPixelOrder::Xrgb);
    const TPixelImage Canvas(TPixelOrder::Xbgr);
    EXPECT_EQ(Qt.PixelOf(clRed), 0xFFFF0000u);
    EXPECT_EQ(Canvas.PixelOf(clRed), 0xFF0000FFu);
    EXPECT_EQ(Qt.PixelOf(0x123456), 0xFF563412u);
    EXPECT_EQ(Canvas.PixelOf(0x123456), 0xFF123456u);
    for (const TColor C : {clBlack, clWhite, clRed, TColor{0x123456}}) {
        EXPECT_EQ(Qt.ColorOf(Qt.PixelOf(C)), C);
        EXPECT_EQ(Canvas.ColorOf(Canvas.PixelOf(C)), C);
    }
}

// Edge floors N × Num / Den rather than truncating toward zero: 3 × 3/2 = 4.5 gives 4, and −1 ×
// 3/2 = −1.5 gives −2. IsWhole looks at the value, so 4/2 counts as whole.
TEST(Ratio, EdgesRoundDown) {
    const TRatio Half{3, 2};
    EXPECT_EQ(Half.Edge(0), 0);
    EXPECT_EQ(Half.Edge(1), 1);
    EXPECT_EQ(Half.Edge(3), 4);
    EXPECT_EQ(Half.Edge(-1), -2);
    EXPECT_EQ(Half.Edge(INT32_MIN), int64_t{INT32_MIN} * 3 / 2);
    EXPECT_TRUE((TRatio{4, 2}).IsWhole());
    EXPECT_FALSE(Half.IsWhole());
}

// Results are clamped to the range 1/4 to 16, so 0.1, −1.0 and NaN all give 1/4, and 100 gives 16.
// Values in between snap to 120ths: 2.625 is 315/120, which reduces to 21/8. Equals compares
// values, so 3/2 equals 6/4.
TEST(Ratio, NearestIsInHundredTwentiethsWithinAQuarterAndSixteen) {
    const struct {
        double Screen;
        TRatio Ratio;
    } Cases[] = {{1.0, {1, 1}},    {2.0, {2, 1}},   {1.5, {3, 2}},    {1.25, {5, 4}},
                 {2.625, {21, 8}}, {1.1, {11, 10}}, {0.9, {9, 10}},   {1.33333, {4, 3}},
                 {0.1, {1, 4}},    {-1.0, {1, 4}},  {100.0, {16, 1}}, {std::nan(""), {1, 4}}};
    for (const auto& C : Cases) {
        const TRatio Got = TRatio::Nearest(C.Screen);
        EXPECT_EQ(Got.Num, C.Ratio.Num) << C.Screen;
        EXPECT_EQ(Got.Den, C.Ratio.Den) << C.Screen;
    }
    EXPECT_TRUE((TRatio{3, 2}).Equals({6, 4}));
    EXPECT_FALSE((TRatio{3, 2}).Equals({2, 1}));
}

// Each device pixel of a picture at a new ratio takes the colour under its
// centre: two client pixels A B, and a third in the window colour.
TEST(Ratio, APictureTakesAnotherRatioAsAScreenOfThatRatioShowsIt) {
    const TColor A = clRed, B = clBlack;
    const struct {
        TRatio From, To;
        std::vector<TColor> Row; // the first device row at the new ratio
    } Cases[] = {
        {{1, 1}, {2, 1}, {A, A, B, B, Ground, Ground}},
        {{1, 1}, {3, 2}, {A, B, B, Ground}},
        {{2, 1}, {1, 1}, {A, B, Ground}},
        {{3, 2}, {1, 1}, {A, B, Ground}},
        // Device pixel 1 at 3/2 covers client 2/3 to 4/3: B is under the
        // centre at 3/4.
        {{3, 2}, {2, 1}, {A, B, B, B, Ground, Ground}},
        {{1, 1}, {1, 1}, {A, B, Ground}},
    };
    for (const auto& C : Cases) {
        // Fills the first two client columns, A then B, using Edge so the device boundaries match
        // the source ratio exactly. The third client column keeps the ground colour.
        TPixelImage Image = Blank(3, 2, C.From);
        for (int64_t Y = 0; Y < Image.DeviceHeight(); ++Y)
            for (int64_t X = 0; X < C.From.Edge(2); ++X)
                Image.Row(Y)[X] = Image.PixelOf(X < C.From.Edge(1) ? A : B);
        Image.SetRatio(C.To, clWhite);
        const std::string Name = std::to_string(C.From.Num) + "/" + std::to_string(C.From.Den) +
                                 " to " + std::to_string(C.To.Num) + "/" + std::to_string(C.To.Den);
        // The client width stays 3 while the device width becomes To.Edge(3). At 3/2, 3 × 1.5 =
        // 4.5 floors to 4, which is the four entries of that row.
        ASSERT_EQ(Image.Width(), 3) << Name;
        ASSERT_EQ(Image.DeviceWidth(), static_cast<int64_t>(C.Row.size())) << Name;
        ASSERT_EQ(Image.DeviceHeight(), C.To.Edge(2)) << Name;
        for (int64_t Y = 0; Y < Image.DeviceHeight(); ++Y)
            for (int64_t X = 0; X < Image.DeviceWidth(); ++X)
                EXPECT_EQ(Image.At(X, Y), C.Row[static_cast<size_t>(X)]) << Name << " at " << X;
    }
}

struct TRectangleCase {
    const char* Name;
    int32_t PenWidth;
    std::vector<std::string> Picture; // of the box (1, 2, 7, 8) and one pixel around it
};

class RectanglePixels : public ::testing::TestWithParam<TRectangleCase> {};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TRectangleCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// The 6 x 6 box holds 36 pixels. The outline is drawn inside the box and the brush fills what
// remains. So the pen and brush pixels together always total 36, and nothing spills into the
// one-pixel border of the picture.
TEST_P(RectanglePixels, FillsTheBoxAndOutlinesItInside) {
    const TRectangleCase& C = GetParam();
    TPixelImage Image = Blank(10, 10);
    TCellText Text;
    TPixelCanvas Canvas(Image, Text);
    Canvas.Pen = {clBlack, C.PenWidth};
    Canvas.Brush = {TBrushStyle::bsSolid, clRed};
    Canvas.Rectangle(1, 2, 7, 8);
    std::vector<std::string> Got = Picture(Image, 0, 1, 8, 8, clBlack);
    // The red brush would show as '?'. Renaming it 'r' lets the fill be told apart from a wrong
    // colour in the expected rows.
    for (std::string& Row : Got)
        for (int I = 0; I < 8; ++I)
            if (Row[static_cast<size_t>(I)] == '?')
                Row[static_cast<size_t>(I)] = 'r';
    EXPECT_EQ(Got, C.Picture);
    EXPECT_EQ(CountOf(Image, clBlack) + CountOf(Image, clRed), 36);
}

// Width 0 draws as 1. Width 4 leaves no inside, since two 4-pixel sides cover the 6-pixel box.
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

// Rows 25 to 200 are 176 rows. Even with a pen of width 2, row 24 keeps the ground colour and
// every covered pixel is white.
TEST(PixelCanvas, PlotAreaClearNeverTouchesTheButtonRow) {
    TPixelImage Image = Blank(529, 201);
    TCellText Text;
    TPixelCanvas Canvas(Image, Text);
    Canvas.Pen = {clWhite, 2};
    Canvas.Brush = {TBrushStyle::bsSolid, clWhite};
    Canvas.Rectangle(0, 25, 529, 201);
    EXPECT_EQ(CountOf(Image, clWhite), 529 * 176);
    for (int X = 0; X < 529; ++X) {
        ASSERT_EQ(Image.At(X, 24), Ground) << X;
        ASSERT_EQ(Image.At(X, 25), clWhite) << X;
        ASSERT_EQ(Image.At(X, 200), clWhite) << X;
    }
}

// The box spans the whole 32-bit x range over rows 5 to 9. Its left and right sides fall far
// outside, so only the pen-2 top and bottom rows (4 × 20 black) and the single middle row (20 red)
// are visible.
TEST(PixelCanvas, BoxesFarOutsideDrawOnlyTheirVisiblePart) {
    TPixelImage Image = Blank(20, 20);
    TCellText Text;
    TPixelCanvas Canvas(Image, Text);
    Canvas.Pen = {clBlack, 2};
    Canvas.Brush = {TBrushStyle::bsSolid, clRed};
    Canvas.Rectangle(INT32_MIN, 5, INT32_MAX, 10);
    EXPECT_EQ(CountOf(Image, clBlack), 2 * 20 * 2);
    EXPECT_EQ(CountOf(Image, clRed), 20);
    Canvas.Rectangle(10, 10, 5, 15); // empty: right before left
    Canvas.Ellipse(3, 15, 8, 15);    // empty: no height
    EXPECT_EQ(CountOf(Image, clBlack), 2 * 20 * 2);
}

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

// The end point is left out of the line, so a line from (1, 2) to (8, 2) covers columns 1 to 7.
// Width 2 adds the row above or the column to the left. Width 3 adds one on each side.
TEST_P(LinePixels, StartsAtItsStartAndStopsBeforeItsEnd) {
    const TLineCase& C = GetParam();
    TPixelImage Image = Blank(10, 6);
    TCellText Text;
    TPixelCanvas Canvas(Image, Text);
    Canvas.Pen = {clBlack, C.Width};
    Canvas.MoveTo(C.X0, C.Y0);
    Canvas.LineTo(C.X1, C.Y1);
    EXPECT_EQ(Picture(Image, 0, 0, 10, 6, clBlack), C.Picture);
}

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

// The first line stops before (5, 1). The second line starts from there, so it draws the corner
// pixel and leaves out (5, 4).
TEST(PixelCanvas, LineToMovesTheCurrentPoint) {
    TPixelImage Image = Blank(10, 6);
    TCellText Text;
    TPixelCanvas Canvas(Image, Text);
    Canvas.MoveTo(1, 1);
    Canvas.LineTo(5, 1);
    Canvas.LineTo(5, 4);
    const std::vector<std::string> Expected = {
        "..........", ".#####....", ".....#....", ".....#....", "..........", "..........",
    };
    EXPECT_EQ(Picture(Image, 0, 0, 10, 6, clBlack), Expected);
}

// A front end copies the picture to the screen only when TakeDrawn says it
// has changed: every operation that changes a pixel must say so, and once
// said, the picture counts as unchanged until the next.
TEST(PixelCanvas, TakeDrawnReportsEveryOperationThatChangesThePicture) {
    const struct {
        const char* Name;
        void (*Draw)(TPixelCanvas&);
    } Cases[] = {
        {"Rectangle", [](TPixelCanvas& C) { C.Rectangle(1, 1, 5, 5); }},
        {"Ellipse", [](TPixelCanvas& C) { C.Ellipse(1, 1, 5, 5); }},
        {"RuleEllipse", [](TPixelCanvas& C) { C.RuleEllipse(1, 1, 5, 5); }},
        {"Markers",
         [](TPixelCanvas& C) {
             C.Brush.Style = TBrushStyle::bsClear; // the markers' own path
             const TPoint Centre{5, 5};
             C.Markers(std::span<const TPoint>(&Centre, 1));
         }},
        {"LineTo", [](TPixelCanvas& C) { C.LineTo(6, 3); }},
        {"TextOut", [](TPixelCanvas& C) { C.TextOut(1, 1, "R"); }},
    };
    for (const auto& Case : Cases) {
        TPixelImage Image = Blank(10, 10);
        TCellText Text;
        TPixelCanvas Canvas(Image, Text);
        // With a black brush the text's cells change pixels, so the TextOut case really draws.
        Canvas.Brush.Color = clBlack; // the text's cells show
        // MoveTo gives LineTo its start point. The check below shows that moving alone does not
        // count as drawing.
        Canvas.MoveTo(1, 1);
        EXPECT_FALSE(Canvas.TakeDrawn()) << Case.Name << ": before drawing";
        const TPixelImage Before = Image;
        Case.Draw(Canvas);
        // Guards the test itself: a case that changed no pixel could not show that TakeDrawn
        // reports a change.
        ASSERT_FALSE(Image == Before) << Case.Name << ": the case draws nothing";
        EXPECT_TRUE(Canvas.TakeDrawn()) << Case.Name;
        // Taking the flag resets it, so the picture counts as unchanged until the next drawing
        // operation.
        EXPECT_FALSE(Canvas.TakeDrawn()) << Case.Name << ": taken twice";
    }
}

} // namespace
