// The 21-digit text of an Extended, held to the C library's %.20Le and, where
// it is installed, to MPFR: a table of the values where digits are hard to
// get right, then a sweep of random bit patterns. Each text must also read
// back as the same Extended.

#include "rtl/Decimal21.h"
#include "rtl/Convert.h"
#include "tests/rtl/LongDouble.h"

#include <gtest/gtest.h>

#if PVORBEL_TEST_MPFR
#include <cstdint>
#define MPFR_USE_INTMAX_T 1
#include <mpfr.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Glibc(Extended X) {
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, "%.20Le", ToLongDouble(X));
    return Buffer;
}

#if PVORBEL_TEST_MPFR
// MPFR's correctly rounded text of the exact value, to nearest with ties to
// even; empty for what MPFR does not spell as the C library does.
std::string Mpfr(Extended X) {
    if (!IsFinite(X) || X == 0)
        return {};
    int BinaryExponent = 0;
    const Extended Fraction = Frexp(Abs(X), &BinaryExponent);
    mpfr_t M;
    mpfr_init2(M, 64);
    mpfr_set_uj_2exp(M, X87Significand(Fraction), BinaryExponent - 64, MPFR_RNDN);
    if (SignBit(X))
        mpfr_neg(M, M, MPFR_RNDN);
    char Buffer[64];
    mpfr_snprintf(Buffer, sizeof Buffer, "%.20RNe", M);
    mpfr_clear(M);
    return Buffer;
}
#endif

bool SameBits(Extended A, Extended B) {
    return X87SignExponent(A) == X87SignExponent(B) && X87Significand(A) == X87Significand(B);
}

void ExpectAgreed(Extended X) {
    const std::string Text = Decimal21(X);
    EXPECT_EQ(Text, Glibc(X));
#if PVORBEL_TEST_MPFR
    if (const std::string Reference = Mpfr(X); !Reference.empty()) {
        EXPECT_EQ(Text, Reference);
    }
#endif
    EXPECT_LE(Text.size(), Decimal21MaxLength);
    if (IsFinite(X)) {
        EXPECT_TRUE(SameBits(StrToFloat(Text), X)) << Text << " reads back differently";
    }
}

struct TCase {
    Extended Value;
    std::string Expected;
};

void PrintTo(const TCase& C, std::ostream* Os) {
    *Os << '"' << C.Expected << '"';
}

class Decimal21Table : public testing::TestWithParam<TCase> {};

TEST_P(Decimal21Table, AsTheCLibraryAndMpfrWriteIt) {
    EXPECT_EQ(Decimal21(GetParam().Value), GetParam().Expected);
    ExpectAgreed(GetParam().Value);
}

const Extended Max = std::numeric_limits<Extended>::max();
const Extended TrueMin = std::numeric_limits<Extended>::denorm_min();
const Extended MinNormal = std::numeric_limits<Extended>::min();

INSTANTIATE_TEST_SUITE_P(
    Values, Decimal21Table,
    testing::ValuesIn(std::vector<TCase>{
        // The form: sign, point, exponent sign and at least two digits.
        {0.0_x, "0.00000000000000000000e+00"},
        {-0.0_x, "-0.00000000000000000000e+00"},
        {1.0_x, "1.00000000000000000000e+00"},
        {-0.0398339259861505_x, "-3.98339259861504999991e-02"},
        {1.0_x / 3.0_x, "3.33333333333333333342e-01"},
        {-2.0_x / 3.0_x, "-6.66666666666666666685e-01"},
        {0.1_x, "1.00000000000000000001e-01"},
        // Powers of two, the widest significands and the ends of the range.
        {0x1p63_x, "9.22337203685477580800e+18"},
        {0x1p64_x, "1.84467440737095516160e+19"},
        {0x1p-64_x, "5.42101086242752217004e-20"},
        {0x1p100_x, "1.26765060022822940150e+30"},
        {0x1p-1000_x, "9.33263618503218878990e-302"},
        {NextAfter(1.0_x, 0.0_x), "9.99999999999999999946e-01"},
        {NextAfter(1.0_x, 2.0_x), "1.00000000000000000011e+00"},
        {Max, "1.18973149535723176502e+4932"},
        {-Max, "-1.18973149535723176502e+4932"},
        {MinNormal, "3.36210314311209350626e-4932"},
        {NextAfter(MinNormal, 0.0_x), "3.36210314311209350590e-4932"},
        {TrueMin, "3.64519953188247460253e-4951"},
        {-TrueMin * 3.0_x, "-1.09355985956474238076e-4950"},
        {Ldexp(12345678901.0_x, -16445), "4.50024629506965435121e-4941"},
        // Exact ties at the 21st digit go to the even digit: 8000000000000000001
        // / 8 = 1000000000000000000.125, ...003 / 8 ends in .375.
        {8000000000000000001.0_x / 8.0_x, "1.00000000000000000012e+18"},
        {8000000000000000003.0_x / 8.0_x, "1.00000000000000000038e+18"},
        {-8000000000000000005.0_x / 8.0_x, "-1.00000000000000000062e+18"},
        // Values just below a power of ten that round up to it.
        {ExtendedFromBits(0x4000 + 405 + 3 - 1, 0xC1A12D2FC3978937), "1.00000000000000000000e+123"},
        {ExtendedFromBits(0x4000 + 1956 + 3 - 1, 0xF528CB42D3CB4C91),
         "1.00000000000000000000e+590"},
        {ExtendedFromBits(0x3FFF - 16151 + 3, 0x89E7ACCF8CD9CF61), "1.00000000000000000000e-4861"},
        // Infinities and NaN as the C library writes them.
        {std::numeric_limits<Extended>::infinity(), "inf"},
        {-std::numeric_limits<Extended>::infinity(), "-inf"},
        {std::numeric_limits<Extended>::quiet_NaN(), "nan"},
    }));

// Random bit patterns: every exponent, and then the range a sample's points
// and coefficients fall in, where the quick path is taken.
TEST(Decimal21Sweep, RandomValuesAsTheCLibraryAndMpfrWriteThem) {
    std::mt19937_64 Random(17);
    for (int I = 0; I < 5000; ++I) {
        const uint64_t Significand = Random() | (uint64_t{1} << 63);
        const auto AnyExponent = static_cast<uint16_t>(Random() % 0x7FFF);
        const uint64_t Denormal = AnyExponent == 0 ? Significand >> (Random() % 64) : Significand;
        const auto Sign = static_cast<uint16_t>(Random() & 0x8000);
        ExpectAgreed(ExtendedFromBits(static_cast<uint16_t>(Sign | AnyExponent), Denormal));
        const auto Near = static_cast<uint16_t>(0x3FFF - 30 + static_cast<int>(Random() % 40));
        ExpectAgreed(ExtendedFromBits(static_cast<uint16_t>(Sign | Near), Significand));
        if (HasFailure())
            return;
    }
}

} // namespace
