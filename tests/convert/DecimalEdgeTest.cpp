// The edges of the one decimal conversion, held for both of its readers: the
// _x constants' reader (run here at run time) and StrToFloat. Points where
// the rounding changes direction are written with their first 800
// significant digits, the most a constant may have, cut just below or just
// above the point; the exact points themselves, longer than that, are
// StrToFloat's own tests.

#include "DecimalText.h"

#include "rtl/Convert.h"
#include "rtl/Exception.h"
#include "rtl/SoftLiteral.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The plain decimal text Plain cut to its first 800 significant digits, as
// "0.d1...d800e<power>"; with Up, one unit more in the last digit kept.
std::string Cut800(const std::string& Plain, bool Up) {
    std::string Digits;
    int64_t Point = 0; // value = 0.Digits x 10^Point
    bool SeenPoint = false;
    for (const char C : Plain) {
        if (C == '.') {
            SeenPoint = true;
        } else if (Digits.empty() && C == '0') {
            if (SeenPoint)
                --Point;
        } else {
            if (!SeenPoint)
                ++Point;
            Digits += C;
        }
    }
    Digits.resize(800, '0');
    if (Up) {
        size_t I = Digits.size();
        while (Digits[--I] == '9')
            Digits[I] = '0';
        ++Digits[I];
    }
    return "0." + Digits + "e" + std::to_string(Point);
}

// 1 + 2^-64, halfway between 1 and the next Extended, padded with zeros to
// 800 significant digits; with Last, the 800th digit is 1.
std::string OnePlusHalfUlp800(bool Last) {
    std::string Text = HalfwayDecimal(0x8000000000000000, -63);
    Text.resize(801, '0'); // the point is not a digit
    if (Last)
        Text.back() = '1';
    return Text;
}

struct EdgeCase {
    const char* Name;
    std::string (*Text)();
    bool Overflows;
    uint16_t SignExponent;
    uint64_t Significand;
};

void PrintTo(const EdgeCase& C, std::ostream* Os) {
    *Os << C.Name;
}

constexpr uint64_t Top = 0xFFFFFFFFFFFFFFFF;

const std::vector<EdgeCase> Edges = {
    {"SmallestDenormal", [] { return std::string("3.6451995318824746025e-4951"); }, false, 0, 1},
    {"BelowHalfTheSmallestDenormal", [] { return Cut800(HalfwayDecimal(0, -16445), false); }, false,
     0, 0},
    {"AboveHalfTheSmallestDenormal", [] { return Cut800(HalfwayDecimal(0, -16445), true); }, false,
     0, 1},
    // The underflow cut-off: below 10^-4951 nothing is worked out; from
    // there on the exact quotient decides.
    {"BelowTheCutOff", [] { return std::string("9.999e-4952"); }, false, 0, 0},
    {"AtTheCutOff", [] { return std::string("1e-4951"); }, false, 0, 0},
    {"AboveTheCutOffAndHalf", [] { return std::string("1.9e-4951"); }, false, 0, 1},
    {"Largest", [] { return std::string("1.18973149535723176502e4932"); }, false, 0x7FFE, Top},
    {"BelowHalfAboveTheLargest", [] { return Cut800(HalfwayDecimal(Top, 16320), false); }, false,
     0x7FFE, Top},
    {"AboveHalfAboveTheLargest", [] { return Cut800(HalfwayDecimal(Top, 16320), true); }, true, 0,
     0},
    {"BeyondTheOverflowCutOff", [] { return std::string("1e4933"); }, true, 0, 0},
    {"HalfUlpAboveOneIn800Digits", [] { return OnePlusHalfUlp800(false); }, false, 0x3FFF,
     0x8000000000000000},
    {"MoreThanHalfUlpAboveOneIn800Digits", [] { return OnePlusHalfUlp800(true); }, false, 0x3FFF,
     0x8000000000000001},
};

class DecimalEdgeTest : public testing::TestWithParam<EdgeCase> {};

TEST_P(DecimalEdgeTest, TheConstantsReader) {
    const EdgeCase& C = GetParam();
    const std::string Text = C.Text();
    if (C.Overflows) {
        EXPECT_THROW(rtl::soft::literal::Parse(Text.c_str()), const char*);
        return;
    }
    const SoftExtended Value = rtl::soft::literal::Parse(Text.c_str());
    EXPECT_EQ(Value.SignExponent(), C.SignExponent);
    EXPECT_EQ(Value.Significand(), C.Significand);
}

TEST_P(DecimalEdgeTest, StrToFloat) {
    const EdgeCase& C = GetParam();
    const std::string Text = C.Text();
    if (C.Overflows) {
        EXPECT_THROW(StrToFloat(Text), Exception);
        return;
    }
    const Extended Value = StrToFloat(Text);
    EXPECT_EQ(X87SignExponent(Value), C.SignExponent);
    EXPECT_EQ(X87Significand(Value), C.Significand);
}

INSTANTIATE_TEST_SUITE_P(Edges, DecimalEdgeTest, testing::ValuesIn(Edges),
                         [](const testing::TestParamInfo<EdgeCase>& I) {
                             return std::string(I.param.Name);
                         });

} // namespace
