#include "core/UStat.h"

#include "Figures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

using figures::Matches;
using figures::Raises;

// One press without drawing, from a freshly seeded generator: the sample in
// an array of N + 1 points (element 0 unused), its sums and r.
struct TPress {
    std::vector<TXY> Pts;
    TSums Sums{};

    TPress(int32_t N, Extended R, TNormalRN& Gen)
        : Pts(static_cast<std::size_t>(N > 0 ? N : 0) + 1, TXY{0.0_x, 0.0_x}) {
        for (std::size_t I = 1; I < Pts.size(); ++I)
            Pts[I] = MakePoint(R, Gen);
        Sums = Accumulate(Sample());
    }
    std::span<const TXY> Sample() const { return std::span<const TXY>(Pts).subspan(1); }
};

// Figures as printed: 15 significant digits, or an exact short value; an
// empty text is a figure the case does not give.
struct SampleCase {
    const char* Name;
    int32_t N;
    Extended R;
    std::vector<std::pair<std::string, std::string>> Points;
    std::string Sx, Sy, Sxx, Syy, Sxy;
    std::string r, a, b;
    std::string X1, Y1, X2, Y2;
};

void PrintTo(const SampleCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SampleTest : public testing::TestWithParam<SampleCase> {};

void ExpectFigure(Extended Actual, const std::string& Expected, const char* What) {
    if (!Expected.empty()) {
        EXPECT_TRUE(Matches(Actual, Expected)) << What;
    }
}

TEST_P(SampleTest, SumsCoefficientLineAndSegment) {
    const SampleCase& C = GetParam();
    TNormalRN Gen;
    Gen.Init();
    const TPress P(C.N, C.R, Gen);

    for (std::size_t I = 0; I < C.Points.size(); ++I) {
        SCOPED_TRACE("point " + std::to_string(I + 1));
        ExpectFigure(P.Pts[I + 1].X, C.Points[I].first, "X");
        ExpectFigure(P.Pts[I + 1].Y, C.Points[I].second, "Y");
    }
    ExpectFigure(P.Sums.Sx, C.Sx, "Sx");
    ExpectFigure(P.Sums.Sy, C.Sy, "Sy");
    ExpectFigure(P.Sums.Sxx, C.Sxx, "Sxx");
    ExpectFigure(P.Sums.Syy, C.Syy, "Syy");
    ExpectFigure(P.Sums.Sxy, C.Sxy, "Sxy");
    ExpectFigure(Coefficient(P.Sums, C.N), C.r, "r");

    const TLine L = FitLine(P.Sums, C.N);
    ExpectFigure(L.A, C.a, "a");
    ExpectFigure(L.B, C.b, "b");
    const TSegment G = ClipLine(L.A, L.B);
    ExpectFigure(G.X1, C.X1, "x1");
    ExpectFigure(G.Y1, C.Y1, "y1");
    ExpectFigure(G.X2, C.X2, "x2");
    ExpectFigure(G.Y2, C.Y2, "y2");
}

const SampleCase SampleCases[] = {
    {"FiveUncorrelated",
     5,
     0.0_x,
     {{"0.000356591581228988", "-1.14743487544573"},
      {"-1.46398028614708", "-0.970504688048250"},
      {"-0.517819935497277", "1.32600246066176"},
      {"0.977475361918200", "-0.680023568196441"},
      {"-0.0973304787034275", "0.791356371139784"}},
     "-1.10129874684835",
     "-0.680604299888884",
     "3.37630719622499",
     "5.10544562803997",
     "-0.00796932121350264",
     "-0.0398339259861505",
     "-0.0503804670968364",
     "-0.147217649033653",
     "-3",
     "0.00392375225685621",
     "3",
     "-0.298359050324162"},
    // On the diagonal: the coordinates are the first three deviates, r is
    // exactly 1 and b (about 2.2e-19 before snapping) exactly 0.
    {"ThreeOnTheDiagonal",
     3,
     1.0_x,
     {{"0.000356591581228988", "0.000356591581228988"},
      {"-1.14743487544573", "-1.14743487544573"},
      {"-1.46398028614708", "-1.46398028614708"}},
     "",
     "",
     "",
     "",
     "",
     "1",
     "1",
     "0",
     "-3",
     "-3",
     "3",
     "3"},
    // The mirror image: Y = -X with no second deviate, r exactly -1.
    {"ThreeOnTheAntiDiagonal",
     3,
     -1.0_x,
     {{"0.000356591581228988", "-0.000356591581228988"},
      {"-1.14743487544573", "1.14743487544573"},
      {"-1.46398028614708", "1.46398028614708"}},
     "",
     "",
     "",
     "",
     "",
     "-1",
     "-1",
     "0",
     "-3",
     "3",
     "3",
     "-3"},
    {"HundredAtOneHalf",
     100,
     0.5_x,
     {},
     "14.7301751056327",
     "-1.58039824823149",
     "",
     "",
     "",
     "0.534369410479116",
     "0.552284553436777",
     "-0.0971564642849139",
     "-3",
     "-1.75401012459524",
     "3",
     "1.55969719602542"},
};

INSTANTIATE_TEST_SUITE_P(Samples, SampleTest, testing::ValuesIn(SampleCases),
                         [](const testing::TestParamInfo<SampleCase>& I) { return I.param.Name; });

// The same samples to the last bit: every operation rounded once in the
// order written. These agree with the printed figures above and catch a
// reordering that the 15 printed digits would hide.
struct ExactCase {
    const char* Name;
    int32_t N;
    Extended R;
    TSums S;
    Extended r, a, b, Y1, Y2;
};

void PrintTo(const ExactCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class ExactSampleTest : public testing::TestWithParam<ExactCase> {};

TEST_P(ExactSampleTest, BitForBit) {
    const ExactCase& C = GetParam();
    TNormalRN Gen;
    Gen.Init();
    const TPress P(C.N, C.R, Gen);
    EXPECT_EQ(P.Sums.Sx, C.S.Sx);
    EXPECT_EQ(P.Sums.Sy, C.S.Sy);
    EXPECT_EQ(P.Sums.Sxx, C.S.Sxx);
    EXPECT_EQ(P.Sums.Syy, C.S.Syy);
    EXPECT_EQ(P.Sums.Sxy, C.S.Sxy);
    EXPECT_EQ(Coefficient(P.Sums, C.N), C.r);
    const TLine L = FitLine(P.Sums, C.N);
    EXPECT_EQ(L.A, C.a);
    EXPECT_EQ(L.B, C.b);
    const TSegment G = ClipLine(L.A, L.B);
    EXPECT_EQ(G.Y1, C.Y1);
    EXPECT_EQ(G.Y2, C.Y2);
}

// The native form's figures follow the hardware's logarithm. The software
// form's is correctly rounded, which moves the last bit of some deviates and
// so of the sums; its figures were computed with MPFR by tools/PressMpfr.cpp
// (which, given the hardware's logarithm with --hardware-log, prints the
// native figures below).
#if PVORBEL_EXTENDED_IS_SOFT
const ExactCase ExactCases[] = {
    {"FiveUncorrelated",
     5,
     0.0_x,
     {-1.10129874684834998971_x, -0.680604299888883902290_x, 3.37630719622498636379_x,
      5.10544562803997286401_x, -0.00796932121350264457477_x},
     -0.0398339259861505404670_x,
     -0.0503804670968363587952_x,
     -0.147217649033652862709_x,
     0.00392375225685621367624_x,
     -0.298359050324161939095_x},
    {"HundredAtOneHalf",
     100,
     0.5_x,
     {14.7301751056327261220_x, -1.58039824823149445757_x, 92.7842375751660209532_x,
      96.8171200017493831791_x, 49.8121694836114479905_x},
     0.534369410479115516770_x,
     0.552284553436776907986_x,
     -0.0971564642849139272201_x,
     -1.75401012459524465121_x,
     1.55969719602541679682_x},
};
#else
const ExactCase ExactCases[] = {
    {"FiveUncorrelated",
     5,
     0.0_x,
     {-1.10129874684834998971_x, -0.680604299888883902236_x, 3.37630719622498636423_x,
      5.10544562803997286401_x, -0.00796932121350264447313_x},
     -0.0398339259861505404365_x,
     -0.0503804670968363587512_x,
     -0.147217649033652862696_x,
     0.00392375225685621355427_x,
     -0.298359050324161938932_x},
    {"HundredAtOneHalf",
     100,
     0.5_x,
     {14.730175105632726122_x, -1.58039824823149445757_x, 92.7842375751660209601_x,
      96.8171200017493831791_x, 49.8121694836114479905_x},
     0.534369410479115516715_x,
     0.552284553436776907932_x,
     -0.0971564642849139272201_x,
     -1.75401012459524465099_x,
     1.5596971960254167966_x},
};
#endif

INSTANTIATE_TEST_SUITE_P(Samples, ExactSampleTest, testing::ValuesIn(ExactCases),
                         [](const testing::TestParamInfo<ExactCase>& I) { return I.param.Name; });

// With R = 0 a point is two consecutive deviates, exactly; a second press
// continues the stream where the first stopped.
TEST(MakePointTest, SecondPressContinuesTheStream) {
    TNormalRN Gen;
    Gen.Init();
    const TPress First(5, 0.0_x, Gen);
    const TPress Second(5, 0.0_x, Gen);

    TNormalRN Ref;
    Ref.Init();
    for (int I = 0; I < 10; ++I)
        (void)Ref.Normal();
    for (std::size_t I = 1; I <= 5; ++I) {
        EXPECT_EQ(Second.Pts[I].X, Ref.Normal()) << "point " << I;
        EXPECT_EQ(Second.Pts[I].Y, Ref.Normal()) << "point " << I;
        EXPECT_NE(Second.Pts[I].X, First.Pts[I].X) << "point " << I;
    }
}

// At |R| = 1 a point takes one deviate and Y is exactly X or -X.
class FullCorrelationTest : public testing::TestWithParam<Extended> {};

TEST_P(FullCorrelationTest, OneDeviatePerPoint) {
    const Extended R = GetParam();
    TNormalRN Gen;
    Gen.Init();
    TNormalRN Ref;
    Ref.Init();
    for (int I = 1; I <= 3; ++I) {
        const TXY P = MakePoint(R, Gen);
        EXPECT_EQ(P.X, Ref.Normal()) << "point " << I;
        EXPECT_EQ(P.Y, R > 0 ? P.X : -P.X) << "point " << I;
    }
}

INSTANTIATE_TEST_SUITE_P(Signs, FullCorrelationTest, testing::Values(1.0_x, -1.0_x));

// Every way of having too few points ends in the invalid operation.
struct TooFewCase {
    const char* Name;
    std::vector<TXY> Sample;
    int32_t N;
};

void PrintTo(const TooFewCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class CoefficientTooFewTest : public testing::TestWithParam<TooFewCase> {};

TEST_P(CoefficientTooFewTest, RaisesInvalidOperation) {
    const TooFewCase& C = GetParam();
    const TSums S = Accumulate(C.Sample);
    EXPECT_TRUE(Raises([&] { (void)Coefficient(S, C.N); }, figures::InvalidOp));
}

const TooFewCase TooFewCases[] = {
    {"OnePoint", {{0.000356591581228988_x, -1.14743487544573_x}}, 1},
    {"NoPoint", {}, 0},
    {"NegativeN", {}, -1},
    // Two points but no spread: 0 / 0 from the arithmetic itself.
    {"TwoEqualPoints", {{0.75_x, -0.5_x}, {0.75_x, -0.5_x}}, 2},
    // Sums no sample of N <= 1 could have still raise the same error.
    {"ImpossibleSumsForNoPoint", {{1.0_x, 2.0_x}}, 0},
};

INSTANTIATE_TEST_SUITE_P(Errors, CoefficientTooFewTest, testing::ValuesIn(TooFewCases),
                         [](const testing::TestParamInfo<TooFewCase>& I) { return I.param.Name; });

struct FitCase {
    const char* Name;
    TSums S;
    int32_t N;
    Extended A, B;
};

void PrintTo(const FitCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class FitLineTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitLineTest, SnapsSmallCoefficientsToZero) {
    const FitCase& C = GetParam();
    const TLine L = FitLine(C.S, C.N);
    EXPECT_EQ(L.A, C.A);
    EXPECT_EQ(L.B, C.B);
}

// Sx = 0 and N = 2 make the inverse diag(1 / Sxx, 1/2), exact for Sxx = 2:
// a = Sxy / 2 and b = Sy / 2.
const FitCase FitCases[] = {
    {"SlopeBelowSnapIsZero", {0, 2, 2, 0, 1e-9_x}, 2, 0.0_x, 1.0_x},
    {"NegativeSlopeBelowSnapIsZero", {0, 2, 2, 0, -1e-9_x}, 2, 0.0_x, 1.0_x},
    {"SlopeAtSnapIsKept", {0, 2, 2, 0, 2e-9_x}, 2, 1e-9_x, 1.0_x},
    {"InterceptBelowSnapIsZero", {0, 1.5e-9_x, 2, 0, 4}, 2, 2.0_x, 0.0_x},
    {"InterceptAtSnapIsKept", {0, -2e-9_x, 2, 0, 4}, 2, 2.0_x, -1e-9_x},
};

INSTANTIATE_TEST_SUITE_P(Snap, FitLineTest, testing::ValuesIn(FitCases),
                         [](const testing::TestParamInfo<FitCase>& I) { return I.param.Name; });

// |a| = 5e-10 is snapped, so the drawn line is flat at y = b.
TEST(FitLineTest, SnappedSlopeGivesFlatSegment) {
    const TLine L = FitLine({0, 2, 2, 0, 1e-9_x}, 2);
    const TSegment G = ClipLine(L.A, L.B);
    EXPECT_EQ(G.X1, -3.0_x);
    EXPECT_EQ(G.Y1, 1.0_x);
    EXPECT_EQ(G.X2, 3.0_x);
    EXPECT_EQ(G.Y2, 1.0_x);
}

struct FitErrorCase {
    const char* Name;
    TSums S;
    int32_t N;
    std::string Message;
};

void PrintTo(const FitErrorCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class FitLineErrorTest : public testing::TestWithParam<FitErrorCase> {};

TEST_P(FitLineErrorTest, Raises) {
    const FitErrorCase& C = GetParam();
    EXPECT_TRUE(Raises([&] { (void)FitLine(C.S, C.N); }, C.Message));
}

const FitErrorCase FitErrorCases[] = {
    // Two points at x = 1: the normal equations are singular.
    {"AllXEqual", {2, 1, 2, 5, 3}, 2, "Calculation of the inverse matrix failed"},
    {"OnePoint", {0.5_x, 3, 0.25_x, 9, 1.5_x}, 1, "Calculation of the inverse matrix failed"},
    {"NoPoint", {0, 0, 0, 0, 0}, 0, "Calculation of the inverse matrix failed"},
    // 1/Sxx = 1e11 times a huge Sxy leaves the Extended range.
    {"SlopeOverflows", {0, 0, 1e-11_x, 0, 1e4930_x}, 2, figures::Overflow},
};

INSTANTIATE_TEST_SUITE_P(Errors, FitLineErrorTest, testing::ValuesIn(FitErrorCases),
                         [](const testing::TestParamInfo<FitErrorCase>& I) {
                             return I.param.Name;
                         });

struct ClipCase {
    const char* Name;
    Extended A, B;
    TSegment Expected;
};

void PrintTo(const ClipCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class ClipLineTest : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipLineTest, EndPoints) {
    const ClipCase& C = GetParam();
    const TSegment G = ClipLine(C.A, C.B);
    EXPECT_EQ(G.X1, C.Expected.X1);
    EXPECT_EQ(G.Y1, C.Expected.Y1);
    EXPECT_EQ(G.X2, C.Expected.X2);
    EXPECT_EQ(G.Y2, C.Expected.Y2);
}

const ClipCase ClipCases[] = {
    {"SteepThroughOrigin", 2, 0, {-1.5_x, -3, 1.5_x, 3}},
    {"BothEndsThroughTop", 0.1_x, 5, {-20, 3, -20, 3}},
    {"BothEndsThroughBottom", -0.1_x, -5, {-20, -3, -20, -3}},
    {"FallingThroughTopAndBottom", -2, 1, {-1, 3, 2, -3}},
    {"FlatInside", 0, 2.5_x, {-3, 2.5_x, 3, 2.5_x}},
    // Exactly on the edge stays at x = +-3: the comparisons are strict.
    {"FlatOnTopEdge", 0, 3, {-3, 3, 3, 3}},
    {"FlatOnBottomEdge", 0, -3, {-3, -3, 3, -3}},
    {"DiagonalThroughCorners", 1, 0, {-3, -3, 3, 3}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ClipLineTest, testing::ValuesIn(ClipCases),
                         [](const testing::TestParamInfo<ClipCase>& I) { return I.param.Name; });

struct ClipErrorCase {
    const char* Name;
    Extended A, B;
    std::string Message;
};

void PrintTo(const ClipErrorCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class ClipLineErrorTest : public testing::TestWithParam<ClipErrorCase> {};

TEST_P(ClipLineErrorTest, Raises) {
    const ClipErrorCase& C = GetParam();
    EXPECT_TRUE(Raises([&] { (void)ClipLine(C.A, C.B); }, C.Message));
}

const ClipErrorCase ClipErrorCases[] = {
    {"FlatAboveTheBox", 0, 4, figures::ZeroDivide},
    {"FlatBelowTheBox", 0, -4, figures::ZeroDivide},
    {"HugeSlope", 1e4932_x, 0, figures::Overflow},
    // (3 - 4) / a with a tiny but not zero.
    {"TinySlopeOutsideTheBox", 1e-4940_x, 4, figures::Overflow},
};

INSTANTIATE_TEST_SUITE_P(Errors, ClipLineErrorTest, testing::ValuesIn(ClipErrorCases),
                         [](const testing::TestParamInfo<ClipErrorCase>& I) {
                             return I.param.Name;
                         });

} // namespace
