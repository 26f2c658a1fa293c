/*
 * Checks that Exception returns its message unchanged through both Message() and what(), and that
 * each Raise function throws an Exception carrying its fixed run-time message. The parameterised
 * suite reads its cases from a table, and PrintTo and the name generator label each case by its
 * Name field, so a failure is reported by case name.
 */
#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>

namespace {

TEST(ExceptionTest, WhatIsTheMessage) {
    const Exception E("Calculation of the inverse matrix failed");
    EXPECT_EQ(E.Message(), "Calculation of the inverse matrix failed");
    EXPECT_STREQ(E.what(), "Calculation of the inverse matrix failed");
}

struct RaiseCase {
    const char* Name;
    std::function<void()> Raise;
    const char* Message;
};

void PrintTo(const RaiseCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class RaiseTest : public testing::TestWithParam<RaiseCase> {};

TEST_P(RaiseTest, CarriesTheRunTimeMessage) {
    const RaiseCase& C = GetParam();
    try {
        C.Raise();
        // Reached only if Raise returns normally. A thrown Exception skips this line, and an
        // exception of any other type escapes the catch and fails the test.
        FAIL() << "nothing raised";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), C.Message);
        EXPECT_STREQ(E.what(), C.Message);
    }
}

const RaiseCase RaiseCases[] = {
    {"InvalidOp", RaiseInvalidOp, "不正な浮動小数点数演算命令"},
    {"ZeroDivide", RaiseZeroDivide, "0 による浮動小数点数除算"},
    {"Overflow", RaiseOverflow, "浮動小数点数演算のオーバーフロー"},
};

INSTANTIATE_TEST_SUITE_P(Messages, RaiseTest, testing::ValuesIn(RaiseCases),
                         [](const testing::TestParamInfo<RaiseCase>& I) { return I.param.Name; });

} // namespace
