/*
 * Checks StrToFloat's reading of decimal text into Extended. The tests cover exact agreement with
 * the compiler's rounding of the same digits written as a literal, the forms accepted and
 * rejected, ties at halfway points built exactly with the DecimalText helpers, million-character
 * inputs, and other decimal separators. Every value is compared through ExpectSame, which also
 * compares sign bits so that -0 and +0 differ. Every rejection goes through ExpectRejected, which
 * requires an Exception whose message quotes the text unchanged. TieCase holds a text-building
 * function instead of a string, so each huge tie text exists only while its test runs.
 */
#include "DecimalText.h"

#include "rtl/Convert.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// One row: the text given to StrToFloat and the exact Extended it must produce.
struct FloatCase {
    std::string Text;
    Extended Expected;
};

void PrintTo(const FloatCase& C, std::ostream* Os) {
    *Os << '"' << C.Text << '"';
}

// The text and the compiler's own rounding of the same digits as a literal.
#define LITERAL(x)                                                                                 \
    FloatCase {                                                                                    \
#x, x##_x                                                                                  \
    }

// numeric_limits::denorm_min is the smallest positive denormal, about 3.645e-4951.
constexpr Extended DenormMin = std::numeric_limits<Extended>::denorm_min();
constexpr Extended Max = std::numeric_limits<Extended>::max();
// numeric_limits::min is the smallest positive normal value, not the most negative one.
constexpr Extended MinNormal = std::numeric_limits<Extended>::min();

// Exact equality, and the same sign for zeros.
void ExpectSame(Extended Actual, Extended Expected) {
    EXPECT_EQ(Actual, Expected);
    // EXPECT_EQ alone counts -0 and +0 as equal, so the sign bits are compared separately; "-0"
    // must give -0.0.
    EXPECT_EQ(SignBit(Actual), SignBit(Expected));
}

// Separator defaults to a full stop, matching StrToFloat called without one.
void ExpectRejected(const std::string& Text, char32_t Separator = U'.') {
    try {
        const Extended Value = StrToFloat(Text, Separator);
        // Reaching this line means the text was accepted, which this helper counts as a failure;
        // the value is printed to show what came back.
        ADD_FAILURE() << "accepted, gave " << Value;
    } catch (const Exception& E) {
        // The message quotes the text exactly as given, with spaces, NUL bytes and invalid bytes
        // kept, and has no closing full stop. An exception of any other type is not caught and
        // fails the test.
        EXPECT_EQ(E.Message(), "'" + Text + "' は浮動小数点数ではありません");
    }
}

class StrToFloatRoundsLikeTheCompiler : public testing::TestWithParam<FloatCase> {};

TEST_P(StrToFloatRoundsLikeTheCompiler, Value) {
    ExpectSame(StrToFloat(GetParam().Text), GetParam().Expected);
}

// Each expected value is the same token rounded by the _x literal, so StrToFloat must match it bit
// for bit. 18446744073709551617 is 2^64 + 1, halfway between neighbours 2 apart. The denormal end
// is probed too. 1.9e-4951 lies just above half the smallest denormal (about 1.8226e-4951), so it
// must round up to DenormMin, not to zero.
INSTANTIATE_TEST_SUITE_P(
    Literals, StrToFloatRoundsLikeTheCompiler,
    testing::ValuesIn(std::vector<FloatCase>{
        LITERAL(0.1),
        LITERAL(0.2),
        LITERAL(0.3),
        LITERAL(-0.039834),
        LITERAL(0.51234567),
        LITERAL(-0.000012345678),
        LITERAL(123456.7),
        LITERAL(1234567890.5),
        LITERAL(0.00001),
        LITERAL(0.999995),
        LITERAL(99999.5),
        LITERAL(-0.99999999999999999886),
        LITERAL(1.5),
        LITERAL(2.5e3),
        LITERAL(2.5E+3),
        LITERAL(1e-3),
        LITERAL(7e22),
        LITERAL(1e27),
        LITERAL(1e28),
        LITERAL(3.14159265358979323846264338327950288),
        LITERAL(123456789012345678901234567890.0),
        LITERAL(18446744073709551615.0),
        LITERAL(18446744073709551617.0),
        LITERAL(18446744073709551619.0),
        LITERAL(9007199254740993.0),
        LITERAL(1.18973149535723176502e4932),
        LITERAL(3.36210314311209350626e-4932),
        LITERAL(3.36210314311209350625e-4932),
        LITERAL(3.64519953188247460253e-4951),
        LITERAL(1e-4950),
        LITERAL(2e-4951),
        LITERAL(1.9e-4951),
        LITERAL(5.5e-4950),
        LITERAL(1e-4940),
        LITERAL(1e4932),
        LITERAL(1e-4900),
        LITERAL(0.000000000000000000000000000000000000000000000000000000000000000000000000001),
        LITERAL(4.9406564584124654e-324),
        LITERAL(2.2250738585072011e-308)}));

class StrToFloatReads : public testing::TestWithParam<FloatCase> {};

TEST_P(StrToFloatReads, Value) {
    ExpectSame(StrToFloat(GetParam().Text), GetParam().Expected);
}

// The accepted forms are: spaces around the number (only spaces; tabs and newlines are rejected
// below), an optional sign, digits on either side of the separator or none at all, and an E or e
// exponent whose digits may be missing. A huge exponent is accepted when the significand is zero
// or the value underflows to a signed zero. As a worked case, "000123.4500e0002" is 123.45 × 10^2
// = 12345.
INSTANTIATE_TEST_SUITE_P(Forms, StrToFloatReads,
                         testing::ValuesIn(std::vector<FloatCase>{
                             {"0", 0.0_x},
                             {"-0", -0.0_x},
                             {"1", 1.0_x},
                             {"-1", -1.0_x},
                             {"+2", 2.0_x},
                             {" .5 ", 0.5_x},
                             {"   0.0   ", 0.0_x},
                             {".5", 0.5_x},
                             {"5.", 5.0_x},
                             {"-.25", -0.25_x},
                             // A separator without any digit counts as 0.
                             {".", 0.0_x},
                             {"-.", -0.0_x},
                             {"+.E", 0.0_x},
                             {".e7", 0.0_x},
                             // An exponent without digits counts as 0.
                             {"1E", 1.0_x},
                             {"1e+", 1.0_x},
                             {"1E-", 1.0_x},
                             {"2.5e-1", 0.25_x},
                             {"2.5E+1", 25.0_x},
                             {"000123.4500e0002", 12345.0_x},
                             {"0.00000000000000000000000000125e27", 1.25_x},
                             {"0e99999999999999999999999", 0.0_x},
                             {"1e-99999999999999999999999", 0.0_x},
                             {"-1e-99999999999999999999999", -0.0_x},
                             {"1e-5000", 0.0_x},
                             {"1.8e-4951", 0.0_x}, // below half the smallest denormal
                             {"1.83e-4951", DenormMin},
                             {"  -0.039834  ", -0.039834_x},
                         }));

class StrToFloatRejects : public testing::TestWithParam<std::string> {};

TEST_P(StrToFloatRejects, WithTheTextAsTyped) {
    ExpectRejected(GetParam());
}

// Among the rejections are a comma while the separator is a full stop, repeated separators or
// exponents, words such as INF and NAN, hex, non-ASCII spaces and digits, NUL bytes, bytes that
// are not UTF-8, and values beyond Max such as 1e4933.
INSTANTIATE_TEST_SUITE_P(Texts, StrToFloatRejects,
                         testing::Values("", " ", "   ", "-", "+", "E5", "e", "-E", "1,5",
                                         "1,000.5", "1 000", "1.2.3", "..", "- 1", "+-1", "1e5e",
                                         "1e1.5", "1e 5", "1 e5", "1e--5", "1e+-5", "INF", "-INF",
                                         "inf", "NAN", "nan", "Infinity", "0x10", "$10", "1d5",
                                         "1f", "\t1", "1\t", "1\n", "\r1",
                                         "\xc2\xa0"
                                         "1",  // no-break space
                                         "１", // full-width digit
                                         "1e4933", "1.2e4932", "1.18973149535723176506e4932",
                                         "-1e5000", "1e99999999999999999999999",
                                         std::string("1\0", 2),
                                         std::string("\0"
                                                     "1",
                                                     2),
                                         std::string("0.\0"
                                                     "5",
                                                     4),
                                         "\xff", "0.5\xe3\x81", "1\x7f"));

TEST(StrToFloat, ValuesAtTheTopOfTheRange) {
    // Halfway between the largest Extended and 2^16384 rounds to the even
    // neighbour, 2^16384, which overflows; anything below it is the largest.
    const std::string AboveMax = HalfwayDecimal(0xFFFFFFFFFFFFFFFF, 16320);
    // AboveMax is (2^64 − 1 + 1/2) × 2^16320, halfway between Max and 2^16384. The tie goes to the
    // even neighbour 2^16384, which overflows, so the text is rejected with either sign. Any extra
    // fraction only moves the value further up.
    ExpectRejected(AboveMax);
    ExpectRejected("-" + AboveMax);
    ExpectRejected(AboveMax + ".0000000000000000000000000000001");
    // Since K is positive, AboveMax is an integer; one less lies below the halfway point, as does
    // adding a fraction under 1, so both read as Max.
    ExpectSame(StrToFloat(DecrementedInteger(AboveMax)), Max);
    ExpectSame(StrToFloat(DecrementedInteger(AboveMax) + ".999999999999999999999"), Max);
    ExpectSame(StrToFloat("-" + DecrementedInteger(AboveMax)), -Max);
    // Halfway below the largest: its significand is odd, so the tie goes down.
    ExpectSame(StrToFloat(HalfwayDecimal(0xFFFFFFFFFFFFFFFE, 16320)), NextAfter(Max, 0.0_x));
}

// The texts are long; each is made only when its test runs.
struct TieCase {
    // Name doubles as the gtest parameter name through the lambda at the end of the instantiation.
    const char* Name;
    // Called only inside the test body, so the text is built then and freed afterwards.
    std::string (*Text)();
    Extended Expected;
};

void PrintTo(const TieCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// Used only on halfway texts with a negative K. Those are odd multiples of a negative power of
// two, whose decimal text ends in 5, so dropping that digit leaves a value just below the tie.
std::string WithoutLastDigit(std::string Text) {
    Text.pop_back();
    return Text;
}

// 2^64 + 1 and 2^64 + 3: the spacing of Extended there is 2.
std::string TwoTo64PlusOne() {
    // HalfwayDecimal(2^63, 1) = (2^63 + 1/2) × 2 = 2^64 + 1.
    return HalfwayDecimal(0x8000000000000000, 1);
}
std::string TwoTo64PlusThree() {
    // HalfwayDecimal(2^63 + 1, 1) = (2^63 + 3/2) × 2 = 2^64 + 3.
    return HalfwayDecimal(0x8000000000000001, 1);
}
// Puts a deciding digit 20000 places away, far beyond any fixed count of digits kept.
const std::string ManyZeros(20000, '0');
// Points halfway between denormals, written out exactly (about 11500
// significant digits each).
std::string HalfDenormal() {
    // HalfwayDecimal(0, -16445) is 2^-16446, exactly half of DenormMin, which is 2^-16445.
    return HalfwayDecimal(0, -16445);
}
std::string OneAndAHalfDenormals() {
    return HalfwayDecimal(1, -16445);
}
std::string TwoAndAHalfDenormals() {
    return HalfwayDecimal(2, -16445);
}
std::string BelowMinNormal() {
    // HalfwayDecimal(2^63 − 1, -16445) lies halfway between the largest denormal, (2^63 − 1) ×
    // 2^-16445, and MinNormal, 2^63 × 2^-16445 = 2^-16382.
    return HalfwayDecimal(0x7FFFFFFFFFFFFFFF, -16445);
}

class StrToFloatTies : public testing::TestWithParam<TieCase> {};

TEST_P(StrToFloatTies, GoToEvenUnlessADigitFurtherOnSaysOtherwise) {
    ExpectSame(StrToFloat(GetParam().Text()), GetParam().Expected);
}

// Ties go to the even significand. 2^64 + 1 goes down to 2^64. For 2^64 + 3, the lower neighbour
// 2^64 + 2 has the odd significand 2^63 + 1, so it goes up to 2^64 + 4. Zeros after the tie change
// nothing, while one nonzero digit even 20000 places later breaks the tie upward. Half a denormal
// goes to 0, 1.5 to 2 and 2.5 to 2. The largest denormal has the odd significand 2^63 − 1, so the
// tie above it goes to MinNormal.
INSTANTIATE_TEST_SUITE_P(
    Halfway, StrToFloatTies,
    testing::ValuesIn(std::vector<TieCase>{
        {"TwoTo64PlusOne", TwoTo64PlusOne, 18446744073709551616.0_x},
        {"TwoTo64PlusOneAndZeros", [] { return TwoTo64PlusOne() + "." + ManyZeros; },
         18446744073709551616.0_x},
        {"TwoTo64PlusOneAndFarDigit", [] { return TwoTo64PlusOne() + "." + ManyZeros + "1"; },
         18446744073709551618.0_x},
        {"TwoTo64PlusThree", TwoTo64PlusThree, 18446744073709551620.0_x},
        {"TwoTo64PlusThreeJustBelow",
         [] { return DecrementedInteger(TwoTo64PlusThree()) + ".9999999999999"; },
         18446744073709551618.0_x},
        {"TwoTo64PlusThreeScaled", [] { return TwoTo64PlusThree() + ManyZeros + "e-20000"; },
         18446744073709551620.0_x},
        {"HalfDenormal", HalfDenormal, 0.0_x},
        {"HalfDenormalAndMore", [] { return HalfDenormal() + "1"; }, DenormMin},
        {"HalfDenormalTruncated", [] { return WithoutLastDigit(HalfDenormal()); }, 0.0_x},
        {"OneAndAHalfDenormals", OneAndAHalfDenormals, 2 * DenormMin},
        {"OneAndAHalfDenormalsTruncated", [] { return WithoutLastDigit(OneAndAHalfDenormals()); },
         DenormMin},
        {"TwoAndAHalfDenormals", TwoAndAHalfDenormals, 2 * DenormMin},
        {"TwoAndAHalfDenormalsAndMore", [] { return TwoAndAHalfDenormals() + "1"; }, 3 * DenormMin},
        {"TwoAndAHalfDenormalsAndFarDigit", [] { return TwoAndAHalfDenormals() + ManyZeros + "1"; },
         3 * DenormMin},
        {"TwoAndAHalfDenormalsNegative", [] { return "-" + TwoAndAHalfDenormals(); },
         -2 * DenormMin},
        {"BelowMinNormal", BelowMinNormal, MinNormal},
        {"BelowMinNormalTruncated", [] { return WithoutLastDigit(BelowMinNormal()); },
         MinNormal - DenormMin},
    }),
    [](const testing::TestParamInfo<TieCase>& Info) { return std::string(Info.param.Name); });

// A million ones is an integer far above Max and is rejected. A 1 after a million zeros underflows
// to +0. A million threes rounds the same as 1.0_x / 3.0_x, being within 10^-1000000 of a third. A
// million-digit exponent on a zero significand still gives 0.
TEST(StrToFloat, MillionCharacterTexts) {
    const std::string Ones(1000000, '1');
    ExpectRejected(Ones);
    ExpectRejected(Ones + " x");
    ExpectSame(StrToFloat("0." + std::string(1000000, '0') + "1"), 0.0_x);
    ExpectSame(StrToFloat("0." + std::string(1000000, '3')), 1.0_x / 3.0_x);
    ExpectSame(StrToFloat("1" + std::string(1000000, '0') + "e-1000000"), 1.0_x);
    ExpectSame(StrToFloat(std::string(1000000, ' ') + "-5" + std::string(1000000, ' ')), -5.0_x);
    ExpectSame(StrToFloat("." + std::string(1000000, '0') + "e" + std::string(1000000, '9')),
               0.0_x);
}

// With ',' as the separator, the full stop is no longer accepted and at most one separator may
// appear. U+066B must appear as both of its bytes, D9 AB; a lone D9 is rejected whether a digit or
// the end follows.
TEST(StrToFloat, OtherSeparators) {
    ExpectSame(StrToFloat("0,5", U','), 0.5_x);
    ExpectSame(StrToFloat(" -,25e1 ", U','), -2.5_x);
    ExpectSame(StrToFloat("12", U','), 12.0_x);
    ExpectSame(StrToFloat(",", U','), 0.0_x);
    ExpectRejected("0.5", U',');
    ExpectRejected("1.000,5", U',');
    ExpectRejected("1,000,5", U',');
    // U+066B ARABIC DECIMAL SEPARATOR, two bytes in UTF-8.
    ExpectSame(StrToFloat("0\xd9\xab"
                          "5",
                          U'\u066B'),
               0.5_x);
    ExpectRejected("0\xd9"
                   "5",
                   U'\u066B');
    ExpectRejected("0\xd9", U'\u066B');
    ExpectRejected("0.5", U'\u066B');
}

} // namespace
