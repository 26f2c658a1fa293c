// Known answers of the software Extended, as x87 memory images: they hold on
// every processor (the hardware comparison of DifferentialTest needs the
// x87). The images were read off the x87 with long double, and the
// logarithms off MPFR's correctly rounded mpfr_log at 64 bits.

#include "rtl/SoftExtended.h"
#include "rtl/SoftLiteral.h"
#include "rtl/SoftLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using S = SoftExtended;

constexpr S Bits(uint16_t SignExponent, uint64_t Significand) {
    return S::FromBits(SignExponent, Significand);
}

constexpr S One = Bits(0x3FFF, 0x8000000000000000);
constexpr S Zero = Bits(0x0000, 0);
constexpr S Inf = Bits(0x7FFF, 0x8000000000000000);
constexpr S DenormMin = Bits(0x0000, 1);

::testing::AssertionResult SameImage(S Actual, uint16_t SignExponent, uint64_t Significand) {
    if (SameImage(Actual, Bits(SignExponent, Significand)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Actual << " is not " << Bits(SignExponent, Significand);
}

struct ImageCase {
    const char* Name;
    S (*Op)();
    uint16_t SignExponent;
    uint64_t Significand;
};

void PrintTo(const ImageCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SoftResultTest : public testing::TestWithParam<ImageCase> {};

TEST_P(SoftResultTest, HasTheX87Image) {
    const ImageCase& C = GetParam();
    EXPECT_TRUE(SameImage(C.Op(), C.SignExponent, C.Significand));
}

const ImageCase Arithmetic[] = {
    {"OneThird", [] { return One / S(3); }, 0x3FFD, 0xAAAAAAAAAAAAAAAB},
    {"SqrtTwo", [] { return Sqrt(S(2)); }, 0x3FFF, 0xB504F333F9DE6484},
    // A root just above a power of two: the fuzzer's first finding, where the
    // correction step overflowed a signed integer (no wrong value, but
    // undefined behaviour, which the sanitizer build reports).
    {"SqrtJustAbovePowerOfTwo", [] { return Sqrt(Bits(0x3FF7, 0x8000000000000004)); }, 0x3FFB,
     0x8000000000000002},
    {"SqrtLargestIsBelowTwoTo8192", [] { return Sqrt(Bits(0x7FFE, ~0ULL)); }, 0x5FFE,
     0xFFFFFFFFFFFFFFFF},
    {"SqrtSmallestDenormal", [] { return Sqrt(DenormMin); }, 0x1FE0, 0xB504F333F9DE6484},
    // 1 + half an ulp ties to the even 1; from an odd significand it goes up.
    {"TieToEvenStays", [] { return One + Bits(0x3FBF, 0x8000000000000000); }, 0x3FFF,
     0x8000000000000000},
    {"TieToEvenGoesUp",
     [] { return Bits(0x3FFF, 0x8000000000000001) + Bits(0x3FBF, 0x8000000000000000); }, 0x3FFF,
     0x8000000000000002},
    // A bit far below the half makes it more than half.
    {"StickyBitRoundsUp", [] { return One + Bits(0x3FBF, 0x8000000000000001); }, 0x3FFF,
     0x8000000000000001},
    {"ExactCancellation", [] { return Bits(0x3FFF, 0x8000000000000001) - One; }, 0x3FC0,
     0x8000000000000000},
    {"DifferenceOfEqualsIsPlusZero", [] { return -One - -One; }, 0x0000, 0},
    {"MinusZeroPlusMinusZero", [] { return -Zero + -Zero; }, 0x8000, 0},
    {"ProductExactlyHalfway", [] { return S(0xFFFFFFFF) * S(0x100000001); }, 0x403E,
     0xFFFFFFFFFFFFFFFF},
    {"HalfTheSmallestDenormalTiesToZero", [] { return DenormMin / S(2); }, 0x0000, 0},
    {"OneAndAHalfDenormalsTieToTwo", [] { return S(3) * DenormMin / S(2); }, 0x0000, 2},
    {"LargestDenormalCarriesToNormal", [] { return Bits(0x0000, 0x7FFFFFFFFFFFFFFF) + DenormMin; },
     0x0001, 0x8000000000000000},
    {"UnderflowToMinusZero", [] { return -DenormMin * Bits(0x3FFE, 0x8000000000000000); }, 0x8000,
     0},
    {"DenormalQuotient", [] { return Bits(0x0001, 0x8000000000000000) / S(4); }, 0x0000,
     0x2000000000000000},
    {"OverflowToInfinity", [] { return Bits(0x7FFE, ~0ULL) + Bits(0x7FFE, ~0ULL); }, 0x7FFF,
     0x8000000000000000},
    {"DivisionByZero", [] { return -One / Zero; }, 0xFFFF, 0x8000000000000000},
    {"PseudoDenormalComesOutNormal", [] { return Bits(0x0000, 0x8000000000000001) + Zero; }, 0x0001,
     0x8000000000000001},
    // The default NaN of an invalid operation.
    {"ZeroOverZero", [] { return Zero / Zero; }, 0xFFFF, 0xC000000000000000},
    {"InfinityMinusInfinity", [] { return Inf - Inf; }, 0xFFFF, 0xC000000000000000},
    {"ZeroTimesInfinity", [] { return Zero * Inf; }, 0xFFFF, 0xC000000000000000},
    {"SqrtOfMinusOne", [] { return Sqrt(-One); }, 0xFFFF, 0xC000000000000000},
    {"SqrtOfMinusZero", [] { return Sqrt(-Zero); }, 0x8000, 0},
    {"SqrtOfZero", [] { return Sqrt(Zero); }, 0x0000, 0},
    {"SqrtOfInfinity", [] { return Sqrt(Inf); }, 0x7FFF, 0x8000000000000000},
    {"SqrtOfMinusInfinity", [] { return Sqrt(-Inf); }, 0xFFFF, 0xC000000000000000},
    {"SqrtOfNegativeSignallingNaN", [] { return Sqrt(Bits(0xFFFF, 0x8000000000000009)); }, 0xFFFF,
     0xC000000000000009},
    {"SqrtOfUnnormal", [] { return Sqrt(Bits(0x3FFF, 0x4000000000000000)); }, 0xFFFF,
     0xC000000000000000},
    {"UnnormalOperand", [] { return Bits(0x3FFF, 0x4000000000000000) + One; }, 0xFFFF,
     0xC000000000000000},
    {"UnnormalBeatsNaN",
     [] { return Bits(0x3FFF, 0x4000000000000000) + Bits(0x7FFF, 0xC000000000000005); }, 0xFFFF,
     0xC000000000000000},
    // NaN operands: quiet beats signalling, then the larger significand, then
    // the positive one; the result is quiet and never negated.
    {"LargerSignificandWins",
     [] { return Bits(0x7FFF, 0xC000000000000005) * Bits(0xFFFF, 0xC000000000000009); }, 0xFFFF,
     0xC000000000000009},
    {"EqualSignificandsGivePositive",
     [] { return Bits(0xFFFF, 0xC000000000000005) - Bits(0x7FFF, 0xC000000000000005); }, 0x7FFF,
     0xC000000000000005},
    {"QuietBeatsSignalling",
     [] { return Bits(0xFFFF, 0x8000000000000009) + Bits(0x7FFF, 0xC000000000000005); }, 0x7FFF,
     0xC000000000000005},
    {"SignallingIsQuieted", [] { return One - Bits(0xFFFF, 0x8000000000000009); }, 0xFFFF,
     0xC000000000000009},
};

INSTANTIATE_TEST_SUITE_P(Arithmetic, SoftResultTest, testing::ValuesIn(Arithmetic),
                         [](const testing::TestParamInfo<ImageCase>& I) { return I.param.Name; });

// Correctly rounded logarithms (MPFR), and the special values as the C
// library's logl gives them.
const ImageCase Logarithms[] = {
    {"Half", [] { return Ln(Bits(0x3FFE, 0x8000000000000000)); }, 0xBFFE, 0xB17217F7D1CF79AC},
    {"Two", [] { return Ln(S(2)); }, 0x3FFE, 0xB17217F7D1CF79AC},
    {"Ten", [] { return Ln(S(10)); }, 0x4000, 0x935D8DDDAAA8AC17},
    {"SevenTenths", [] { return Ln(Bits(0x3FFE, 0xB333333333333333)); }, 0xBFFD,
     0xB69E192709FA762A},
    // The hardware gives ...552 here.
    {"OnePlusTwoToMinus20", [] { return Ln(Bits(0x3FFF, 0x8000080000000000)); }, 0x3FEA,
     0xFFFFF80000555551},
    {"JustAboveOne", [] { return Ln(Bits(0x3FFF, 0x8000000000000001)); }, 0x3FBF,
     0xFFFFFFFFFFFFFFFF},
    {"JustBelowOne", [] { return Ln(Bits(0x3FFE, 0xFFFFFFFFFFFFFFFF)); }, 0xBFBF,
     0x8000000000000000},
    {"Largest", [] { return Ln(Bits(0x7FFE, ~0ULL)); }, 0x400C, 0xB17217F7D1CF79AC},
    {"SmallestNormal", [] { return Ln(Bits(0x0001, 0x8000000000000000)); }, 0xC00C,
     0xB16C8C671210EB30},
    {"SmallestDenormal", [] { return Ln(DenormMin); }, 0xC00C, 0xB21B38B6AA03736C},
    {"PseudoDenormal", [] { return Ln(Bits(0x0000, 0x8000000000000001)); }, 0xC00C,
     0xB16C8C671210EB30},
    {"One", [] { return Ln(One); }, 0x0000, 0},
    {"Zero", [] { return Ln(Zero); }, 0xFFFF, 0x8000000000000000},
    {"MinusZero", [] { return Ln(-Zero); }, 0xFFFF, 0x8000000000000000},
    {"Negative", [] { return Ln(-One); }, 0x7FFF, 0xC000000000000000},
    {"MinusInfinity", [] { return Ln(-Inf); }, 0x7FFF, 0xC000000000000000},
    {"Infinity", [] { return Ln(Inf); }, 0x7FFF, 0x8000000000000000},
    {"QuietNaN", [] { return Ln(Bits(0xFFFF, 0xC000000000000009)); }, 0xFFFF, 0xC000000000000009},
    {"SignallingNaN", [] { return Ln(Bits(0x7FFF, 0x8000000000000009)); }, 0x7FFF,
     0xC000000000000009},
    {"Unnormal", [] { return Ln(Bits(0x3FFF, 0x4000000000000000)); }, 0xFFFF, 0xC000000000000000},
};

INSTANTIATE_TEST_SUITE_P(Logarithms, SoftResultTest, testing::ValuesIn(Logarithms),
                         [](const testing::TestParamInfo<ImageCase>& I) { return I.param.Name; });

// The slow evaluation, which the fast one leaves to about one input in 2^35,
// decides alone at 256 bits and agrees with the fast one.
TEST(SoftLogTest, SlowEvaluationAgrees) {
    std::vector<S> Inputs;
    uint64_t M = 0x9E3779B97F4A7C15;
    for (int I = 0; I < 400; ++I) {
        M = M * 6364136223846793005 + 1442695040888963407;
        const auto Field = static_cast<uint16_t>(I % 4 == 0 ? 0 : 0x3FFF + (I % 41) - 20);
        Inputs.push_back(Bits(Field, Field == 0 ? M >> 1 : M | 1ULL << 63));
    }
    Inputs.push_back(Bits(0x3FFF, 0x8000000000000001));
    Inputs.push_back(Bits(0x3FFE, 0xFFFFFFFFFFFFFFFF));
    Inputs.push_back(DenormMin);
    Inputs.push_back(Bits(0x7FFE, ~0ULL));
    for (const S X : Inputs) {
        S Slow;
        ASSERT_TRUE(rtl::soft::SlowLog(X, 5, Slow)) << X;
        EXPECT_TRUE(SameImage(Slow, Ln(X).SignExponent(), Ln(X).Significand())) << "ln " << X;
    }
}

// Inputs a few units from 1, which the fast evaluation leaves to the slow
// one: capped below the precision that decides them, the logarithm still
// gives a defined result, the rounding of the last value computed, which
// is the correct one or its neighbour; uncapped it decides.
TEST(SoftLogTest, UndecidedAtTheLastPrecisionGivesTheLastRounding) {
    const S Inputs[] = {Bits(0x3FFE, 0xFFFFFFFFFFFFFFFE), Bits(0x3FFF, 0x8000000000000006),
                        Bits(0x3FFE, 0xFFFFFFFFFFFFFFF4), Bits(0x3FFF, 0x8000000000000014)};
    for (const S X : Inputs) {
        const S Correct = Ln(X);
        const rtl::soft::LogResult Full = rtl::soft::CappedLog(X, rtl::soft::SlowCountLast);
        EXPECT_TRUE(Full.Decided) << X;
        EXPECT_TRUE(SameImage(Full.Value, Correct.SignExponent(), Correct.Significand())) << X;
        const rtl::soft::LogResult Capped = rtl::soft::CappedLog(X, 3); // 128 fraction bits
        ASSERT_FALSE(Capped.Decided) << X;
        const bool Neighbour = SameImage(Capped.Value, NextAfter(Correct, Zero)) ||
                               SameImage(Capped.Value, NextAfter(Correct, Correct * 2));
        EXPECT_TRUE(SameImage(Capped.Value, Correct) || Neighbour)
            << X << " gives " << Capped.Value;
    }
}

// Constants are read from their text and rounded once, straight to the x87
// format; the images are the x87's own for the same literals.
struct LiteralCase {
    const char* Text;
    uint16_t SignExponent;
    uint64_t Significand;
};

void PrintTo(const LiteralCase& C, std::ostream* Os) {
    *Os << C.Text;
}

class SoftLiteralTest : public testing::TestWithParam<LiteralCase> {};

TEST_P(SoftLiteralTest, RoundsOnceToTheX87Format) {
    const LiteralCase& C = GetParam();
    EXPECT_TRUE(SameImage(rtl::soft::literal::Parse(C.Text), C.SignExponent, C.Significand));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SoftLiteralTest,
    testing::ValuesIn(std::vector<LiteralCase>{
        {"0.1", 0x3ffb, 0xcccccccccccccccd},
        {"1e-10", 0x3fdd, 0xdbe6fecebdedd5bf},
        {"1e-12", 0x3fd7, 0x8cbccc096f5088cc},
        {"1e-9", 0x3fe1, 0x89705f4136b4a597},
        {"4294967297.0", 0x401f, 0x8000000080000000},
        {"2147483649", 0x401e, 0x8000000100000000},
        {"0x1.8p63", 0x403e, 0xc000000000000000},
        {"0x1p-16445", 0x0000, 0x0000000000000001},
        {"1e-4940", 0x0000, 0x0000000663278e62},
        {"3.6e-4951", 0x0000, 0x0000000000000001},
        {"1.8e-4951", 0x0000, 0x0000000000000000},
        {"1.9e-4951", 0x0000, 0x0000000000000001},
        {"1.18973149535723176502e4932", 0x7ffe, 0xffffffffffffffff},
        {"3.36210314311209350626e-4932", 0x0001, 0x8000000000000000},
        {"0.600000000000000000022", 0x3ffe, 0x999999999999999a},
        {"0.0398339259861505404365", 0x3ffa, 0xa328e6161bdb7dc7},
        {"9223372036854775807.5", 0x403d, 0xffffffffffffffff},
        {"1'000.25", 0x4008, 0xfa10000000000000},
        {"0.000000000000000000000000000000000000000000000000000000000000000000000000001", 0x3f05,
         0xe7958cb87392c2c3},
        {"123456789012345678901234567890.0", 0x405f, 0xc77487fb61b9f077},
        {"0", 0x0000, 0},
    }));

TEST(SoftLiteralTest, ComputedByTheCompiler) {
    constexpr S Tenth = rtl::soft::literal::Parse("0.1");
    static_assert(Tenth.Significand() == 0xCCCCCCCCCCCCCCCD && Tenth.SignExponent() == 0x3FFB);
}

TEST(SoftLimitsTest, AreTheX87Values) {
    using L = std::numeric_limits<S>;
    EXPECT_TRUE(SameImage(L::max(), 0x7FFE, 0xFFFFFFFFFFFFFFFF));
    EXPECT_TRUE(SameImage(L::lowest(), 0xFFFE, 0xFFFFFFFFFFFFFFFF));
    EXPECT_TRUE(SameImage(L::min(), 0x0001, 0x8000000000000000));
    EXPECT_TRUE(SameImage(L::denorm_min(), 0x0000, 1));
    EXPECT_TRUE(SameImage(L::epsilon(), 0x3FC0, 0x8000000000000000));
    EXPECT_TRUE(SameImage(L::infinity(), 0x7FFF, 0x8000000000000000));
    EXPECT_TRUE(SameImage(L::quiet_NaN(), 0x7FFF, 0xC000000000000000));
    EXPECT_TRUE(SameImage(L::signaling_NaN(), 0x7FFF, 0xA000000000000000));
    EXPECT_EQ(L::epsilon(), NextAfter(One, S(2)) - One);
}

} // namespace
