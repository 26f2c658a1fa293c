// A press run against a recording canvas and a fake host of any size: every
// drawing call, its coordinates and the canvas settings it used.

#include "Fakes.h"

#include "press/GoPress.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string Blank(41, ' ');

// What one press leaves for the assertions: the host's log copied after the run, and either the
// error message or the way the press ended. End is set only when Error is empty.
struct TPressOutcome {
    std::vector<std::string> Log;
    std::optional<std::string> Error;
    std::optional<TPressEnd> End;
};

// Clears the host's log first so that Log holds only this press's calls, even when one host and
// one generator serve several presses in a row. The generator is taken by reference, so each press
// continues the stream the previous one left off.
TPressOutcome Press(TFakeHost& Host, const TPressInput& Input, TNormalRN& Gen) {
    Host.Log.clear();
    // As the front ends run it, so that an error arrives as the message their
    // error box shows.
    const TPressResult Result = RunGOPress(Host, Input, Gen);
    TPressOutcome Out;
    Out.Error = Result.Error;
    // End is copied only on success, so a failed press reports no end at all and tests must check
    // Error before reading End.
    if (!Result.Error)
        Out.End = Result.End;
    Out.Log = Host.Log;
    return Out;
}

// Lines of Expected appear in Log in this order (others may come between).
::testing::AssertionResult InOrder(const std::vector<std::string>& Log,
                                   const std::vector<std::string>& Expected) {
    // Each search starts just past the previous match, which makes this a subsequence check. Every
    // expected line must come after the one before it. A line that is expected twice needs two
    // separate entries in the log.
    auto It = Log.begin();
    for (const std::string& Line : Expected) {
        It = std::find(It, Log.end(), Line);
        if (It == Log.end())
            return ::testing::AssertionFailure() << "missing or out of order: " << Line;
        // Stepping past the match stops a repeated expected line from matching the same log entry
        // a second time.
        ++It;
    }
    return ::testing::AssertionSuccess();
}

// The whole log is compared exactly here, not with InOrder. The axes span ±3.5 units at 25 pixels
// per unit around (264, 100). Ties round to even: 264 − 87.5 = 176.5 gives 176, and 100 + 87.5 =
// 187.5 gives 188. The plot clear starts at row 25, below the button row.
TEST(GOPress, DefaultInputAtDesignedSizeDrawsEverythingInOrder) {
    TNormalRN Gen;
    Gen.Init();
    TFakeHost Host(529, 201);
    const TPressOutcome Out = Press(Host, FakeInput(), Gen);
    // The streamed message is evaluated only when the assertion fails, which is when Error holds a
    // value. So the dereference never reads an empty optional.
    ASSERT_FALSE(Out.Error) << *Out.Error;
    EXPECT_EQ(Out.End, TPressEnd::Completed);
    // The press writes blanks over the old r text before printing the new value. It repaints once
    // before drawing and once after writing r. The fitted line runs from x = −3 to 3 units: 264 ∓
    // 75 gives 189 and 339.
    const std::vector<std::string> Expected = {
        "Maximize",
        "Repaint",
        "Rectangle 0 25 529 201 pen FFFFFF 1 brush solid FFFFFF",
        "MoveTo 176 100",
        "LineTo 352 100 pen 000000 2",
        "MoveTo 264 188",
        "LineTo 264 12 pen 000000 2",
        "Ellipse 262 127 266 131 pen 000000 1 brush clear",
        "Ellipse 225 122 229 126 pen 000000 1 brush clear",
        "Ellipse 249 65 253 69 pen 000000 1 brush clear",
        "Ellipse 286 115 290 119 pen 000000 1 brush clear",
        "Ellipse 260 78 264 82 pen 000000 1 brush clear",
        "TextOut 264 2 '" + Blank + "' font 22 brush solid F0F0F0",
        "TextOut 264 2 'R = -0.039834' font 22 brush solid F0F0F0",
        "Repaint",
        "MoveTo 189 100",
        "LineTo 339 107 pen 0000FF 2",
        "TextOut 0 179 '  a = -0.0503804671     b = -0.147217649' font 22 brush clear",
    };
    EXPECT_EQ(Out.Log, Expected);
}

// Maximized is the size the fake host reports after Maximize, or none to keep the constructed
// size. Separator is used both to read R and to write r, a and b. Expected is matched with
// InOrder, so only the listed lines are checked, in order.
struct TPictureCase {
    const char* Name;
    int32_t Width, Height;
    std::optional<std::pair<int32_t, int32_t>> Maximized;
    const char* N;
    const char* R;
    char32_t Separator;
    int Presses; // the last one is checked, all from one fresh generator
    std::vector<std::string> Expected;
};

class GOPressPicture : public ::testing::TestWithParam<TPictureCase> {};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TPictureCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// Runs Presses presses on one host and one generator and stops at the first error. Only the last
// press's log remains, because Press clears the log each time.
TEST_P(GOPressPicture, DrawsWhereTheMappingPutsIt) {
    const TPictureCase& C = GetParam();
    TNormalRN Gen;
    Gen.Init();
    TFakeHost Host(C.Width, C.Height);
    Host.MaximizedSize = C.Maximized;
    TPressInput Input = FakeInput(C.N, C.R);
    Input.DecimalSeparator = C.Separator;
    TPressOutcome Out;
    for (int I = 0; I < C.Presses; ++I) {
        Out = Press(Host, Input, Gen);
        ASSERT_FALSE(Out.Error) << *Out.Error;
    }
    EXPECT_TRUE(InOrder(Out.Log, C.Expected));
}

// At 1280 x 900 the axes run from 248 to 1032 around (640, 450): 640 − 3.5 × 112 = 248, so the
// scale is 112 pixels per unit. The second press clears with pen width 2, the width the first
// press's fitted line left. Its line is cut at rows 25 and 175, which are 100 ∓ 75, the ±3 unit
// band.
const TPictureCase PictureCases[] = {
    {"MaximizedTo1280x900",
     529,
     201,
     std::pair{1280, 900},
     "5",
     "0.0",
     U'.',
     1,
     {"Rectangle 0 25 1280 900 pen FFFFFF 1 brush solid FFFFFF", "MoveTo 248 450",
      "LineTo 1032 450 pen 000000 2", "TextOut 640 2 'R = -0.039834' font 22 brush solid F0F0F0",
      "MoveTo 304 450", "LineTo 976 483 pen 0000FF 2",
      "TextOut 0 878 '  a = -0.0503804671     b = -0.147217649' font 22 brush clear"}},
    {"SecondPressContinuesTheStreamAndClipsBothEnds",
     529,
     201,
     std::nullopt,
     "5",
     "0.0",
     U'.',
     2,
     {"Rectangle 0 25 529 201 pen FFFFFF 2 brush solid FFFFFF",
      "TextOut 264 2 '" + Blank + "' font 22 brush solid F0F0F0",
      "TextOut 264 2 'R = -0.64803' font 22 brush solid F0F0F0", "MoveTo 208 25",
      "LineTo 325 175 pen 0000FF 2",
      "TextOut 0 179 '  a = -1.28552975     b = 0.134812584' font 22 brush clear"}},
    {"PerfectCorrelationRunsCornerToCorner",
     529,
     201,
     std::nullopt,
     "3",
     "1",
     U'.',
     1,
     {"TextOut 264 2 'R = 1' font 22 brush solid F0F0F0", "MoveTo 189 175",
      "LineTo 339 25 pen 0000FF 2", "TextOut 0 179 '  a = 1     b = 0' font 22 brush clear"}},
    {"TwoPointsPrintMinusOne",
     529,
     201,
     std::nullopt,
     "2",
     "0",
     U'.',
     1,
     {"TextOut 264 2 'R = -1' font 22 brush solid F0F0F0"}},
    {"SpacesAroundInputAccepted",
     529,
     201,
     std::nullopt,
     " 5",
     " 0 ",
     U'.',
     1,
     {"LineTo 339 107 pen 0000FF 2"}},
    {"CommaLocaleReadsAndWritesComma",
     529,
     201,
     std::nullopt,
     "5",
     "0,0",
     U',',
     1,
     {"TextOut 264 2 'R = -0,039834' font 22 brush solid F0F0F0",
      "TextOut 0 179 '  a = -0,0503804671     b = -0,147217649' font 22 brush clear"}},
    {"SmallWindowScaleRoundsHalfToEven",
     120,
     100,
     std::nullopt,
     "5",
     "0.0",
     U'.',
     1,
     // Yc = 50: Scale = Round(12.5) = 12; ScreenX(-3.5) = Round(18) = 18.
     {"MoveTo 18 50", "LineTo 102 50 pen 000000 2", "MoveTo 60 92", "LineTo 60 8 pen 000000 2"}},
    {"Scale14AtYc54",
     120,
     108,
     std::nullopt,
     "5",
     "0.0",
     U'.',
     1,
     // Yc = 54: Scale = Round(13.5) = 14; ScreenX(-3.5) = 60 - 49 = 11.
     {"MoveTo 11 54", "LineTo 109 54 pen 000000 2", "MoveTo 60 103", "LineTo 60 5 pen 000000 2"}},
};

// The generator turns each case's Name into the test name, so every Name must be a valid test
// identifier, with no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, GOPressPicture, ::testing::ValuesIn(PictureCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Available is the free memory the press is told it has. Pen, Brush and FontHeight are the canvas
// settings expected after the press fails.
struct TErrorCase {
    const char* Name;
    const char* N;
    const char* R;
    std::optional<uint64_t> Available;
    std::string Message;
    std::vector<std::string> Log; // everything the press did
    TPen Pen;                     // the settings it leaves
    TBrush Brush;
    int32_t FontHeight;
};

class GOPressError : public ::testing::TestWithParam<TErrorCase> {};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TErrorCase& Case, std::ostream* Os) {
    *Os << Case.Name;
}

// A fresh 529 x 201 host is used for each row. Rows that fail before any drawing expect the
// settings a new canvas starts with. Rows that fail after the markers expect the settings the
// markers set.
TEST_P(GOPressError, StopsWhereItFailsAndLeavesWhatItDrew) {
    const TErrorCase& C = GetParam();
    TNormalRN Gen;
    Gen.Init();
    TFakeHost Host(529, 201);
    TPressInput Input = FakeInput(C.N, C.R);
    Input.AvailableMemory = C.Available;
    const TPressOutcome Out = Press(Host, Input, Gen);
    ASSERT_TRUE(Out.Error);
    EXPECT_EQ(*Out.Error, C.Message);
    EXPECT_EQ(Out.Log, C.Log);
    const TCanvas& Canvas = Host.Canvas();
    EXPECT_EQ(Canvas.Pen.Color, C.Pen.Color);
    EXPECT_EQ(Canvas.Pen.Width, C.Pen.Width);
    EXPECT_EQ(Canvas.Brush.Style, C.Brush.Style);
    EXPECT_EQ(Canvas.Brush.Color, C.Brush.Color);
    EXPECT_EQ(Canvas.Font.Height, C.FontHeight);
}

// The press maximizes and repaints before it reads its input, so even rows rejected while parsing
// log these two calls.
const std::vector<std::string> NothingDrawn = {"Maximize", "Repaint"};
// The plot clear and both axes come before any marker. Rows that fail after this point log exactly
// these lines plus any markers drawn.
const std::vector<std::string> AxesDrawn = {
    "Maximize",
    "Repaint",
    "Rectangle 0 25 529 201 pen FFFFFF 1 brush solid FFFFFF",
    "MoveTo 176 100",
    "LineTo 352 100 pen 000000 2",
    "MoveTo 264 188",
    "LineTo 264 12 pen 000000 2",
};
// Untouched and AfterMarkers hold the same values. They are named apart only to say which stage of
// the press a row expects.
const TPen Untouched{clBlack, 1};
const TBrush Initial{TBrushStyle::bsSolid, clWhite};
const TPen AfterMarkers{clBlack, 1};
const TBrush Clear{TBrushStyle::bsClear, clWhite};
// 2^40 bytes is far more than any sample in these rows needs, so the memory check cannot be the
// reason a row fails.
constexpr uint64_t Plenty = uint64_t{1} << 40;

std::vector<std::string> Plus(std::vector<std::string> A, const std::vector<std::string>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// Size rows show that the hex forms parse as integers and reach the range check. They also show
// the size is checked before R is read. The sample holds N + 1 points (1000 needs 1001 in the row
// below). So −1 passes the range check and −2 does not, and N values of −1, 0 and 1 get as far as
// drawing before the arithmetic fails.
const TErrorCase ErrorCases[] = {
    {"NotAnInteger", "5.0", "0.0", Plenty, "'5.0' は整数ではありません", NothingDrawn, Untouched,
     Initial, -16},
    {"TrailingSpaceInN", "5 ", "0.0", Plenty, "'5 ' は整数ではありません", NothingDrawn, Untouched,
     Initial, -16},
    {"NegativeSize", "-2", "0.0", Plenty, "範囲チェックエラー", NothingDrawn, Untouched, Initial,
     -16},
    {"SizeOverflows32Bits", "2147483647", "0.0", Plenty, "範囲チェックエラー", NothingDrawn,
     Untouched, Initial, -16},
    {"HexMaximum", "0x7FFFFFFF", "0.0", Plenty, "範囲チェックエラー", NothingDrawn, Untouched,
     Initial, -16},
    {"HexMinimum", "$80000000", "0.0", Plenty, "範囲チェックエラー", NothingDrawn, Untouched,
     Initial, -16},
    {"SizeCheckedBeforeR", "-2", "x", Plenty, "範囲チェックエラー", NothingDrawn, Untouched,
     Initial, -16},
    // 1001 points of 32 bytes need 32032 bytes.
    {"SampleLargerThanFreeMemory", "1000", "0.0", uint64_t{32031}, "メモリが足りません",
     NothingDrawn, Untouched, Initial, -16},
    {"NotANumber", "5", "0.5x", Plenty, "'0.5x' は浮動小数点数ではありません", NothingDrawn,
     Untouched, Initial, -16},
    {"RAboveOne", "5", "1.5", Plenty, "The value of R is not valid.", NothingDrawn, Untouched,
     Initial, -16},
    {"RBelowMinusOne", "5", "-1.0000001", Plenty, "The value of R is not valid.", NothingDrawn,
     Untouched, Initial, -16},
    {"OnePoint", "1", "0.0", Plenty, "不正な浮動小数点数演算命令",
     Plus(AxesDrawn, {"Ellipse 262 127 266 131 pen 000000 1 brush clear"}), AfterMarkers, Clear,
     -16},
    {"NoPoint", "0", "0.0", Plenty, "不正な浮動小数点数演算命令", AxesDrawn, AfterMarkers, Clear,
     -16},
    {"MinusOnePoint", "-1", "0.0", Plenty, "不正な浮動小数点数演算命令", AxesDrawn, AfterMarkers,
     Clear, -16},
};

INSTANTIATE_TEST_SUITE_P(Rows, GOPressError, ::testing::ValuesIn(ErrorCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Here 1001 × 32 = 32032 bytes exactly. A sample that needs all the free memory is accepted, while
// the row above with one byte less is rejected.
TEST(GOPress, SampleThatExactlyFitsFreeMemoryIsAccepted) {
    TNormalRN Gen;
    Gen.Init();
    TFakeHost Host(529, 201);
    TPressInput Input = FakeInput("1000");
    Input.AvailableMemory = uint64_t{32032};
    const TPressOutcome Out = Press(Host, Input, Gen);
    EXPECT_FALSE(Out.Error) << *Out.Error;
}

TEST(GOPress, FailedPressLeavesOldCoefficientTextAndNextPressContinues) {
    TNormalRN Gen;
    Gen.Init();
    TFakeHost Host(529, 201);
    // The first press ends with the fitted line's pen at width 2. The failed press then sets width
    // 1 for its marker, and that width shows up in the next clear.
    ASSERT_FALSE(Press(Host, FakeInput(), Gen).Error);
    const TPressOutcome Failed = Press(Host, FakeInput("1"), Gen);
    ASSERT_TRUE(Failed.Error);
    // The top row is not cleared by the press that failed before writing r.
    for (const std::string& Line : Failed.Log)
        EXPECT_EQ(Line.rfind("TextOut", 0), std::string::npos) << Line;
    // The failed press's settings carry over: the pen width of the next clear
    // is the 1 that the markers left.
    const TPressOutcome Next = Press(Host, FakeInput(), Gen);
    ASSERT_FALSE(Next.Error) << *Next.Error;
    EXPECT_TRUE(InOrder(Next.Log, {"Rectangle 0 25 529 201 pen FFFFFF 1 brush solid FFFFFF"}));
}

TEST(GOPress, LongPressReportsProgressEveryStrideOfMarkers) {
    TNormalRN Gen;
    Gen.Init();
    TFakeHost Host(529, 201);
    // Two full strides plus 5 markers, so the last 5 make up no full stride and must not trigger a
    // report.
    const TPressOutcome Out =
        Press(Host, FakeInput(std::to_string(2 * MarkerStride + 5), "0.3"), Gen);
    ASSERT_FALSE(Out.Error) << *Out.Error;
    std::vector<int> MarkersBefore;
    int Markers = 0;
    // Counts the Ellipse lines before each MarkersDrawn report. This tells the test after how many
    // markers each report came.
    for (const std::string& Line : Out.Log) {
        if (Line.rfind("Ellipse", 0) == 0)
            ++Markers;
        else if (Line == "MarkersDrawn")
            MarkersBefore.push_back(Markers);
    }
    EXPECT_EQ(Markers, 2 * MarkerStride + 5);
    EXPECT_EQ(MarkersBefore, (std::vector<int>{MarkerStride, 2 * MarkerStride}));
}

TEST(GOPress, HostCanStopALongPressBetweenStridesWithNothingMoreDrawn) {
    TNormalRN Gen;
    Gen.Init();
    TFakeHost Host(529, 201);
    // The fake host lets one report pass and asks to stop at the next. That is why two strides get
    // drawn before the press ends.
    Host.ProgressBeforeStop = 1;
    // Five strides are requested, so stopping after two leaves three strides that must not appear
    // in the log.
    const TPressOutcome Out = Press(Host, FakeInput(std::to_string(5 * MarkerStride), "0.3"), Gen);
    ASSERT_FALSE(Out.Error) << *Out.Error;
    EXPECT_EQ(Out.End, TPressEnd::Stopped);
    // Two strides of markers, each followed by its report; the second report
    // asked to stop, and nothing came after it.
    const auto Markers = std::count_if(Out.Log.begin(), Out.Log.end(), [](const std::string& L) {
        return L.rfind("Ellipse", 0) == 0;
    });
    EXPECT_EQ(Markers, 2 * MarkerStride);
    ASSERT_FALSE(Out.Log.empty());
    EXPECT_EQ(Out.Log.back(), "MarkersDrawn");
}

} // namespace
