/*
 * Checks the checked operations FAdd, FSub, FMul, FDiv, FSqrt and FLn on Extended against fixed
 * expectations. One table lists inputs that must throw an Exception with a given message:
 * overflow, invalid operations such as Inf minus Inf or 0/0, and a nonzero finite value divided by
 * zero. A second table lists inputs that must return quietly, and those results are compared by
 * value and by sign. A last test checks that a quiet NaN operand passes through as a NaN without
 * an error.
 */
#include "rtl/FloatOps.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <limits>
#include <string>

namespace {

constexpr Extended Inf = std::numeric_limits<Extended>::infinity();
constexpr Extended Max = std::numeric_limits<Extended>::max();
constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();

// These texts must match, character for character, what the operations throw, and they are the
// same strings ExceptionTest expects from RaiseInvalidOp, RaiseZeroDivide and RaiseOverflow.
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
        // Printing the result means a failure shows the value that came back instead of the
        // expected error.
        FAIL() << "no error, result " << R;
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), C.Message);
    }
}

// Zero divided by either signed zero counts as an invalid operation, not a zero divide. A nonzero
// dividend over zero, even a tiny negative one, counts as a zero divide.
const ErrorCase ErrorCases[] = {
    {"AddOverflow", [] { return FAdd(Max, Max); }, Overflow},
    {"AddInfMinusInf", [] { return FAdd(Inf, -Inf); }, InvalidOp},
    {"SubOverflow", [] { return FSub(-Max, Max); }, Overflow},
    {"SubInfMinusInf", [] { return FSub(Inf, Inf); }, InvalidOp},
    {"MulOverflow", [] { return FMul(Max, 2.0_x); }, Overflow},
    {"MulZeroTimesInf", [] { return FMul(0.0_x, Inf); }, InvalidOp},
    {"DivZeroByZero", [] { return FDiv(0.0_x, 0.0_x); }, InvalidOp},
    {"DivZeroByMinusZero", [] { return FDiv(0.0_x, -0.0_x); }, InvalidOp},
    {"DivOneByZero", [] { return FDiv(1.0_x, 0.0_x); }, ZeroDivide},
    {"DivMinusTinyByZero", [] { return FDiv(-1e-4940_x, 0.0_x); }, ZeroDivide},
    {"DivOverflow", [] { return FDiv(Max, 0.5_x); }, Overflow},
    {"DivByTinyOverflow", [] { return FDiv(1.0_x, 1e-4940_x); }, Overflow},
    {"DivInfByInf", [] { return FDiv(Inf, -Inf); }, InvalidOp},
    {"SqrtNegative", [] { return FSqrt(-1e-30_x); }, InvalidOp},
    {"SqrtMinusInf", [] { return FSqrt(-Inf); }, InvalidOp},
    {"LnNegative", [] { return FLn(-1.0_x); }, InvalidOp},
    {"LnZero", [] { return FLn(0.0_x); }, ZeroDivide},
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
    // EXPECT_EQ alone cannot tell -0 from +0 because they compare equal, so the sign bit is
    // checked separately.
    EXPECT_EQ(SignBit(R), SignBit(C.Expected));
}

// In LargestSumStaysFinite, adding 1 to the largest value rounds back to that value, so no
// overflow is raised. Underflow to zero and results that are denormals pass just as quietly.
const QuietCase QuietCases[] = {
    {"MulUnderflowsToZero", [] { return FMul(1e-3000_x, 1e-3000_x); }, 0.0_x},
    {"DivUnderflowsToMinusZero", [] { return FDiv(-1e-4000_x, 1e4000_x); }, -0.0_x},
    {"DenormalResult", [] { return FDiv(0x1p-16382_x, 4.0_x); }, 0x1p-16384_x},
    {"InexactDivision", [] { return FDiv(1.0_x, 3.0_x); }, 0.333333333333333333342_x},
    {"AddToInf", [] { return FAdd(Inf, 1.0_x); }, Inf},
    {"MulInf", [] { return FMul(-Inf, 2.0_x); }, -Inf},
    {"InfDividedByZero", [] { return FDiv(Inf, -0.0_x); }, -Inf},
    {"SqrtMinusZero", [] { return FSqrt(-0.0_x); }, -0.0_x},
    {"SqrtFour", [] { return FSqrt(4.0_x); }, 2.0_x},
    {"LnOne", [] { return FLn(1.0_x); }, 0.0_x},
    {"LnInf", [] { return FLn(Inf); }, Inf},
    {"LargestSumStaysFinite", [] { return FAdd(Max, 1.0_x); }, Max},
};

INSTANTIATE_TEST_SUITE_P(Quiet, FloatOpsQuietTest, testing::ValuesIn(QuietCases),
                         [](const testing::TestParamInfo<QuietCase>& I) { return I.param.Name; });

// A NaN operand propagates without an error, as a quiet NaN does on the x87.
TEST(FloatOpsTest, QuietNaNPropagates) {
    EXPECT_TRUE(IsNaN(FAdd(NaN, 1.0_x)));
    EXPECT_TRUE(IsNaN(FMul(NaN, 0.0_x)));
    // A finite nonzero dividend over zero would raise a zero divide, but with a NaN dividend the
    // result is a NaN and nothing is thrown.
    EXPECT_TRUE(IsNaN(FDiv(NaN, 0.0_x)));
    EXPECT_TRUE(IsNaN(FDiv(1.0_x, NaN)));
    EXPECT_TRUE(IsNaN(FSqrt(NaN)));
    EXPECT_TRUE(IsNaN(FLn(NaN)));
}

} // namespace
