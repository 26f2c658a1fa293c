/*
 * Checks FloatToStrF's general format against tables of Extended values, precisions and exact
 * expected texts, with one gtest case per row. FormatCase rows feed the FloatToStrFGeneral
 * fixture, grouped into suites for printed values, halves, the switch between plain and E
 * notation, specials, the extreme exponents and precisions outside 1..18. SeparatorCase rows feed
 * FloatToStrFSeparator, which also passes a decimal separator as a code point and expects it in
 * the text as UTF-8 bytes. Each row stands alone, and the cases share no state.
 */
#include "rtl/Convert.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// One row: the value to format, the number of significant digits asked for, and the whole text
// FloatToStrF must return for them.
struct FormatCase {
    Extended Value;
    int Precision;
    std::string Expected;
};

// gtest uses this to name a failing row; it prints the precision and expected text but not the
// value.
void PrintTo(const FormatCase& C, std::ostream* Os) {
    *Os << "P = " << C.Precision << " expecting \"" << C.Expected << '"';
}

class FloatToStrFGeneral : public testing::TestWithParam<FormatCase> {};

// The two-argument call; every expected text in these suites uses a full stop as the separator.
TEST_P(FloatToStrFGeneral, Text) {
    EXPECT_EQ(FloatToStrF(GetParam().Value, GetParam().Precision), GetParam().Expected);
}

// A row of this table: 0.51234567 at precision 5 keeps 51234, and the next digit 5 rounds it up to
// 0.51235. At precision 9 trailing zeros are dropped, giving 0.51234567. The notation is chosen
// after rounding. 0.999995 at precision 5 becomes 1.0000, printed "1". 99999.5 at precision 5
// rounds to 100000, whose exponent 5 is not below the precision, so it prints as "1E5".
INSTANTIATE_TEST_SUITE_P(PrintedTable, FloatToStrFGeneral,
                         testing::ValuesIn(std::vector<FormatCase>{
                             {0.51234567_x, 5, "0.51235"},
                             {0.51234567_x, 9, "0.51234567"},
                             {-0.000012345678_x, 5, "-1.2346E-5"},
                             {-0.000012345678_x, 9, "-1.2345678E-5"},
                             {123456.7_x, 5, "1.2346E5"},
                             {123456.7_x, 9, "123456.7"},
                             {1234567890.5_x, 5, "1.2346E9"},
                             {1234567890.5_x, 9, "1.23456789E9"},
                             {0.00001_x, 5, "1E-5"},
                             {0.00001_x, 9, "1E-5"},
                             {0.0001_x, 5, "0.0001"},
                             {0.0001_x, 9, "0.0001"},
                             {0.999995_x, 5, "1"},
                             {0.999995_x, 9, "0.999995"},
                             {99999.5_x, 5, "1E5"},
                             {99999.5_x, 9, "99999.5"},
                         }));

// Halves round away from zero. The digits rounded are the value's first 18,
// so a value within 10^-18 of a half counts as the half (as 0.999995_x does).
INSTANTIATE_TEST_SUITE_P(Halves, FloatToStrFGeneral,
                         testing::ValuesIn(std::vector<FormatCase>{
                             {12344.5_x, 5, "12345"},
                             {-12344.5_x, 5, "-12345"},
                             {12345.5_x, 5, "12346"},
                             {NextAfter(12344.5_x, 0.0_x), 5, "12345"},
                             {NextAfter(12344.5_x, 20000.0_x), 5, "12345"},
                             {12344.5_x - 0x1p-36_x, 5, "12344"},
                             {NextAfter(-12344.5_x, 0.0_x), 5, "-12345"},
                             {-12344.5_x + 0x1p-36_x, 5, "-12344"},
                             {NextAfter(0.125_x, 0.0_x), 2, "0.13"},
                             {0.125_x - 0x1p-60_x, 2, "0.12"},
                             {2.5_x, 1, "3"},
                             {-2.5_x, 1, "-3"},
                             {0.125_x, 2, "0.13"},
                             {0.375_x, 2, "0.38"},
                             {9.5_x, 1, "1E1"},
                             {0.00095_x, 1, "0.001"}, // 0.00095_x lies 2.4E-24 below 0.00095
                             {0.000095_x, 1, "0.0001"},
                             {Ldexp(1.0_x, -20), 5, "9.5367E-7"},
                         }));

// Plain text is used when the rounded value's decimal exponent lies from -4 up to one less than
// the precision; otherwise E notation is used, with a bare exponent that has no plus sign and no
// padding. For example, 100 has exponent 2, so it prints plain at precision 3 but as "1E2" at
// precision 2. 0.000099999 at precision 4 first rounds to 0.0001 (exponent -4) and stays plain,
// while at precision 5 it keeps exponent -5 and prints as "9.9999E-5". Likewise 1e17 at precision
// 18 is plain and 1e18 is not.
INSTANTIATE_TEST_SUITE_P(Notation, FloatToStrFGeneral,
                         testing::ValuesIn(std::vector<FormatCase>{
                             {100.0_x, 5, "100"},
                             {100.0_x, 3, "100"},
                             {100.0_x, 2, "1E2"},
                             {100.0_x, 1, "1E2"},
                             {12345.0_x, 5, "12345"},
                             {99999.0_x, 5, "99999"},
                             {100000.0_x, 5, "1E5"},
                             {123456.0_x, 9, "123456"},
                             {-7.0_x, 9, "-7"},
                             {1.5_x, 9, "1.5"},
                             {0.001_x, 5, "0.001"},
                             {0.00012345_x, 9, "0.00012345"},
                             {0.000099999_x, 5, "9.9999E-5"},
                             {0.000099999_x, 4, "0.0001"},
                             {1e100_x, 5, "1E100"},
                             {-2.5e-300_x, 5, "-2.5E-300"},
                             {1.5e-10_x, 9, "1.5E-10"},
                             {120000.0_x, 5, "1.2E5"},
                             {1e17_x, 18, "100000000000000000"},
                             {1e18_x, 18, "1E18"},
                             {1e19_x, 18, "1E19"},
                         }));

// The texts a press writes, read back and written again.
INSTANTIATE_TEST_SUITE_P(ProgramTexts, FloatToStrFGeneral,
                         testing::ValuesIn(std::vector<FormatCase>{
                             {-0.039834_x, 5, "-0.039834"},
                             {-0.0503804671_x, 9, "-0.0503804671"},
                             {-0.147217649_x, 9, "-0.147217649"},
                             {-0.64803_x, 5, "-0.64803"},
                             {-1.28552975_x, 9, "-1.28552975"},
                             {0.134812584_x, 9, "0.134812584"},
                             {-0.99999999999999999886_x, 5, "-1"},
                             {1.0_x, 5, "1"},
                             {1.0_x, 9, "1"},
                             {0.0_x, 9, "0"},
                         }));

// Zero of either sign prints "0" without a sign. Infinities print as INF with their sign. Every
// NaN prints "NAN" without a sign, whatever its sign bit and whether it is quiet or signaling.
INSTANTIATE_TEST_SUITE_P(Specials, FloatToStrFGeneral,
                         testing::ValuesIn(std::vector<FormatCase>{
                             {0.0_x, 5, "0"},
                             {-0.0_x, 5, "0"},
                             {std::numeric_limits<Extended>::infinity(), 5, "INF"},
                             {-std::numeric_limits<Extended>::infinity(), 9, "-INF"},
                             {std::numeric_limits<Extended>::quiet_NaN(), 5, "NAN"},
                             {-std::numeric_limits<Extended>::quiet_NaN(), 9, "NAN"},
                             {std::numeric_limits<Extended>::signaling_NaN(), 9, "NAN"},
                         }));

// The whole exponent range and every precision up to 18 digits; the digits
// are those of the exact binary values.
INSTANTIATE_TEST_SUITE_P(
    Extremes, FloatToStrFGeneral,
    testing::ValuesIn(std::vector<FormatCase>{
        {std::numeric_limits<Extended>::max(), 18, "1.18973149535723177E4932"},
        {std::numeric_limits<Extended>::max(), 5, "1.1897E4932"},
        {-std::numeric_limits<Extended>::max(), 1, "-1E4932"},
        {std::numeric_limits<Extended>::min(), 18, "3.36210314311209351E-4932"},
        {std::numeric_limits<Extended>::denorm_min(), 18, "3.6451995318824746E-4951"},
        {std::numeric_limits<Extended>::denorm_min(), 5, "3.6452E-4951"},
        {Ldexp(1.0_x, 64), 18, "1.84467440737095516E19"},
        {Ldexp(1.0_x, 64), 17, "1.8446744073709552E19"},
        {Ldexp(1.0_x, 64) - 1.0_x, 18, "1.84467440737095516E19"},
        {1.0_x / 3.0_x, 18, "0.333333333333333333"},
        {2.0_x / 3.0_x, 18, "0.666666666666666667"},
        {0.1_x, 18, "0.1"},
        {0.1_x, 1, "0.1"},
        {123456789012345678.0_x, 18, "123456789012345678"},
        {999999999999999999.5_x, 18, "1E18"},
        // 19 digits ending in a 5: the first rounding is already away from zero.
        {1234567890123456785.0_x, 18, "1.23456789012345679E18"},
        {1234567890123456785.0_x, 17, "1.2345678901234568E18"},
        {-1234567890123456785.0_x, 18, "-1.23456789012345679E18"},
        {1234567890123456784.875_x, 18, "1.23456789012345678E18"},
    }));

// Precisions outside 1..18 act as the nearest supported one.
INSTANTIATE_TEST_SUITE_P(PrecisionOutOfRange, FloatToStrFGeneral,
                         testing::ValuesIn(std::vector<FormatCase>{
                             {2.0_x / 3.0_x, 0, "0.7"},
                             {2.0_x / 3.0_x, -5, "0.7"},
                             {2.0_x / 3.0_x, 19, "0.666666666666666667"},
                             {2.0_x / 3.0_x, 1000, "0.666666666666666667"},
                         }));

// Like FormatCase, plus the decimal separator as a code point; Expected holds that separator's
// UTF-8 bytes.
struct SeparatorCase {
    Extended Value;
    int Precision;
    char32_t Separator;
    std::string Expected;
};

// Failing rows are named by their expected text only.
void PrintTo(const SeparatorCase& C, std::ostream* Os) {
    *Os << '"' << C.Expected << '"';
}

class FloatToStrFSeparator : public testing::TestWithParam<SeparatorCase> {};

TEST_P(FloatToStrFSeparator, Text) {
    const SeparatorCase& C = GetParam();
    // The three-argument call, which puts the given separator in place of the full stop.
    EXPECT_EQ(FloatToStrF(C.Value, C.Precision, C.Separator), C.Expected);
}

// The separator appears only where the text has a fractional part: 12345 at precision 5 has none,
// so no comma appears. In E notation the separator sits in the mantissa, as in "-1,2346E-5".
// U+066B is written as two bytes, U+30FB as three and U+1F600 as four. A surrogate such as 0xD800,
// or 0x110000 past the last code point, is no scalar value and comes out as the three bytes of
// U+FFFD.
INSTANTIATE_TEST_SUITE_P(Characters, FloatToStrFSeparator,
                         testing::ValuesIn(std::vector<SeparatorCase>{
                             {-0.039834_x, 5, U',', "-0,039834"},
                             {123456.7_x, 9, U',', "123456,7"},
                             {-0.000012345678_x, 5, U',', "-1,2346E-5"},
                             {12345.0_x, 5, U',', "12345"},
                             {0.5_x, 5, U'\u066B',
                              "0\xd9\xab"
                              "5"},
                             {1.25_x, 5, U'\u30FB',
                              "1\xe3\x83\xbb"
                              "25"},
                             {1.25_x, 5, U'\U0001F600',
                              "1\xf0\x9f\x98\x80"
                              "25"},
                             // No Unicode scalar value: written as U+FFFD.
                             {1.25_x, 5, char32_t{0xD800},
                              "1\xef\xbf\xbd"
                              "25"},
                             {1.25_x, 5, char32_t{0x110000},
                              "1\xef\xbf\xbd"
                              "25"},
                         }));

} // namespace
