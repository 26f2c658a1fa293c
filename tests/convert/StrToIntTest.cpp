/*
 * Checks StrToInt's reading of text into a signed 32-bit integer: decimal and hexadecimal (with a
 * $, 0x or x prefix), leading spaces only, and rejections whose Exception message quotes the text
 * unchanged, followed by a fixed Japanese tail. A million-character test checks that length alone
 * neither breaks the leading-zero and space handling nor shortens the quoted text.
 */
#include "rtl/Convert.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// One accepted text and the int32_t it must give.
struct IntCase {
    std::string Text;
    int32_t Expected;
};

class StrToIntAccepts : public testing::TestWithParam<IntCase> {};

TEST_P(StrToIntAccepts, Value) {
    EXPECT_EQ(StrToInt(GetParam().Text), GetParam().Expected);
}

// Any number of leading zeros is allowed. Hexadecimal is read as a 32-bit pattern before a sign is
// applied. $FFFFFFFF is -1, so -$FFFFFFFF negates that to 1, and -$80000000 negates INT32_MIN back
// to itself. -2147483647 - 1 is written that way because 2147483648 alone is not an int literal.
INSTANTIATE_TEST_SUITE_P(Texts, StrToIntAccepts,
                         testing::ValuesIn(std::vector<IntCase>{
                             {"5", 5},
                             {" 5", 5},
                             {"     -12", -12},
                             {"+7", 7},
                             {"0", 0},
                             {"-0", 0},
                             {"007", 7},
                             {"00000000000000000000000000000042", 42},
                             {"2147483647", 2147483647},
                             {"-2147483648", -2147483647 - 1},
                             {"$FF", 255},
                             {"$ff", 255},
                             {"0x10", 16},
                             {"0X10", 16},
                             {"x1f", 31},
                             {"X1F", 31},
                             {"$7FFFFFFF", 2147483647},
                             // Hexadecimal is a 32-bit pattern read as signed.
                             {"$80000000", -2147483647 - 1},
                             {"$FFFFFFFF", -1},
                             {"0xfffffffe", -2},
                             {"-$10", -16},
                             {"+$10", 16},
                             {"-$FFFFFFFF", 1},
                             {"-$80000000", -2147483647 - 1},
                             {"$0000000000001", 1},
                             {"  -0x7fffffff", -2147483647},
                         }));

class StrToIntRejects : public testing::TestWithParam<std::string> {};

TEST_P(StrToIntRejects, WithTheTextAsTyped) {
    const std::string& Text = GetParam();
    try {
        // Reaching the next line means the text was accepted, which counts as a failure here.
        const int32_t Value = StrToInt(Text);
        ADD_FAILURE() << "accepted, gave " << Value;
    } catch (const Exception& E) {
        // Same message form as StrToFloat's rejection, with the integer tail.
        EXPECT_EQ(E.Message(), "'" + Text + "' は整数ではありません");
    }
}

// Rejected texts include trailing spaces or newlines, a fraction or exponent, digit group
// separators, one past either end of the range, hexadecimal wider than 32 bits, a prefix with no
// digits, a sign after the prefix, non-ASCII digits, NUL bytes and bytes that are not UTF-8.
INSTANTIATE_TEST_SUITE_P(Texts, StrToIntRejects,
                         testing::Values("", " ", "5 ", "5.0", "-", "+", "- 5", "--5", "+-5", "5a",
                                         "a5", "1,000", "1 000", "1e3", "\t5", "5\n", "\n",
                                         "2147483648", "-2147483649", "99999999999999999999999",
                                         "$100000000", "-$100000000", "$", "0x", "x", "X", "$G",
                                         "0x-5", "$-5", "$ 5", "0$5", "0b1", "INF", "NAN",
                                         "５",       // full-width digit
                                         "\xd9\xa5", // Arabic-Indic digit five
                                         std::string("5\0", 2),
                                         std::string("\0"
                                                     "5",
                                                     2),
                                         "\xff", "5\xc3"));

// A million nines overflows. A million leading zeros still give 7. A million spaces, then "-$", a
// million zeros and 1, give -1. The rejection message must quote all million and one characters.
TEST(StrToInt, MillionCharacterTexts) {
    const std::string Nines(1000000, '9');
    EXPECT_THROW(StrToInt(Nines), Exception);
    EXPECT_EQ(StrToInt(std::string(1000000, '0') + "7"), 7);
    EXPECT_EQ(StrToInt(std::string(1000000, ' ') + "-$" + std::string(1000000, '0') + "1"), -1);
    try {
        StrToInt(Nines + "x");
        ADD_FAILURE() << "accepted";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "'" + Nines + "x' は整数ではありません");
    }
}

} // namespace
