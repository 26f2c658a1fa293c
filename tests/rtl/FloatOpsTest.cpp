#include "rtl/FloatOps.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

constexpr Extended Inf = std::numeric_limits<Extended>::infinity();
constexpr Extended Max = std::numeric_limits<Extended>::max();
constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();

const std::string InvalidOp = "不正な浮動小数点数演算命令";
const std::string ZeroDivide = "0 による浮動小数点数除算";
const std::string Overflow = "浮動小数点数演算のオーバーフロー";

struct ErrorCase {
    const char* Name;
    std::function<Extended()> Op;
    std::string Message;
};

void PrintTo(const ErrorCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class FloatOpsErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(FloatOpsErrorTest, Raises) {
    const ErrorCase& C = GetParam();
    try {
        const Extended R = C.Op();
        FAIL() << "no error, result " << static_cast<double>(R);
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), C.Message);
    }
}

const ErrorCase ErrorCases[] = {
    {"AddOverflow", [] { return FAdd(Max, Max); }, Overflow},
    {"AddInfMinusInf", [] { return FAdd(Inf, -Inf); }, InvalidOp},
    {"SubOverflow", [] { return FSub(-Max, Max); }, Overflow},
    {"SubInfMinusInf", [] { return FSub(Inf, Inf); }, InvalidOp},
    {"MulOverflow", [] { return FMul(Max, 2.0L); }, Overflow},
    {"MulZeroTimesInf", [] { return FMul(0.0L, Inf); }, InvalidOp},
    {"DivZeroByZero", [] { return FDiv(0.0L, 0.0L); }, InvalidOp},
    {"DivZeroByMinusZero", [] { return FDiv(0.0L, -0.0L); }, InvalidOp},
    {"DivOneByZero", [] { return FDiv(1.0L, 0.0L); }, ZeroDivide},
    {"DivMinusTinyByZero", [] { return FDiv(-1e-4940L, 0.0L); }, ZeroDivide},
    {"DivOverflow", [] { return FDiv(Max, 0.5L); }, Overflow},
    {"DivByTinyOverflow", [] { return FDiv(1.0L, 1e-4940L); }, Overflow},
    {"DivInfByInf", [] { return FDiv(Inf, -Inf); }, InvalidOp},
    {"SqrtNegative", [] { return FSqrt(-1e-30L); }, InvalidOp},
    {"SqrtMinusInf", [] { return FSqrt(-Inf); }, InvalidOp},
    {"LnNegative", [] { return FLn(-1.0L); }, InvalidOp},
    {"LnZero", [] { return FLn(0.0L); }, ZeroDivide},
};

INSTANTIATE_TEST_SUITE_P(Errors, FloatOpsErrorTest, testing::ValuesIn(ErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& I) { return I.param.Name; });

// Underflow, denormals, inexact results and arithmetic on infinities pass
// silently and give the IEEE result.
struct QuietCase {
    const char* Name;
    std::function<Extended()> Op;
    Extended Expected;
};

void PrintTo(const QuietCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class FloatOpsQuietTest : public testing::TestWithParam<QuietCase> {};

TEST_P(FloatOpsQuietTest, GivesTheIeeeResult) {
    const QuietCase& C = GetParam();
    const Extended R = C.Op();
    EXPECT_EQ(R, C.Expected);
    EXPECT_EQ(std::signbit(R), std::signbit(C.Expected));
}

const QuietCase QuietCases[] = {
    {"MulUnderflowsToZero", [] { return FMul(1e-3000L, 1e-3000L); }, 0.0L},
    {"DivUnderflowsToMinusZero", [] { return FDiv(-1e-4000L, 1e4000L); }, -0.0L},
    {"DenormalResult", [] { return FDiv(0x1p-16382L, 4.0L); }, 0x1p-16384L},
    {"InexactDivision", [] { return FDiv(1.0L, 3.0L); }, 0.333333333333333333342L},
    {"AddToInf", [] { return FAdd(Inf, 1.0L); }, Inf},
    {"MulInf", [] { return FMul(-Inf, 2.0L); }, -Inf},
    {"InfDividedByZero", [] { return FDiv(Inf, -0.0L); }, -Inf},
    {"SqrtMinusZero", [] { return FSqrt(-0.0L); }, -0.0L},
    {"SqrtFour", [] { return FSqrt(4.0L); }, 2.0L},
    {"LnOne", [] { return FLn(1.0L); }, 0.0L},
    {"LnInf", [] { return FLn(Inf); }, Inf},
    {"LargestSumStaysFinite", [] { return FAdd(Max, 1.0L); }, Max},
};

INSTANTIATE_TEST_SUITE_P(Quiet, FloatOpsQuietTest, testing::ValuesIn(QuietCases),
                         [](const testing::TestParamInfo<QuietCase>& I) { return I.param.Name; });

// A NaN operand propagates without an error, as a quiet NaN does on the x87.
TEST(FloatOpsTest, QuietNaNPropagates) {
    EXPECT_TRUE(std::isnan(FAdd(NaN, 1.0L)));
    EXPECT_TRUE(std::isnan(FMul(NaN, 0.0L)));
    EXPECT_TRUE(std::isnan(FDiv(NaN, 0.0L)));
    EXPECT_TRUE(std::isnan(FDiv(1.0L, NaN)));
    EXPECT_TRUE(std::isnan(FSqrt(NaN)));
    EXPECT_TRUE(std::isnan(FLn(NaN)));
}

} // namespace
