#pragma once

// Checking Extended results against figures printed in decimal.

#include "rtl/Convert.h"
#include "rtl/Exception.h"
#include "rtl/Extended.h"
#include "tests/rtl/LongDouble.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace figures {

// Significant digits of a decimal text, trailing zeros included.
inline int SignificantDigits(const std::string& Text) {
    int Count = 0;
    bool Leading = true;
    for (const char C : Text) {
        if (C < '0' || C > '9')
            continue;
        if (Leading && C == '0')
            continue;
        Leading = false;
        ++Count;
    }
    return Count;
}

inline std::string Format(Extended X, int Digits) {
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, "%#.*Lg", Digits, ToLongDouble(X));
    return Buffer;
}

// A figure printed with 15 or more significant digits is checked to exactly
// those digits; a shorter one ("-3", "2.5", "0") is an exact value.
inline testing::AssertionResult Matches(Extended Actual, const std::string& Expected) {
    const int Digits = SignificantDigits(Expected);
    if (Digits >= 15) {
        const std::string Text = Format(Actual, Digits);
        if (Text == Expected)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << Text << " is not " << Expected;
    }
    const Extended Value = StrToFloat(Expected);
    if (Actual == Value)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << Format(Actual, 21) << " is not exactly " << Expected;
}

// The same, allowing the last printed digit to be one off (a logarithm good
// to about one unit in the last place may move it).
inline testing::AssertionResult MatchesButLastDigit(Extended Actual, const std::string& Expected) {
    const int Digits = SignificantDigits(Expected);
    const std::string Text = Format(Actual, Digits);
    // Same sign and layout, and the digit strings read as integers at most
    // one apart.
    auto DigitsOf = [](const std::string& S) {
        std::string D;
        for (const char C : S)
            if (C >= '0' && C <= '9')
                D += C;
        return D;
    };
    auto PlusOne = [](std::string D) {
        for (auto It = D.rbegin(); It != D.rend(); ++It) {
            if (*It != '9') {
                ++*It;
                return D;
            }
            *It = '0';
        }
        return D; // all nines: no digit string of the same length is one more
    };
    const std::string A = DigitsOf(Text);
    const std::string E = DigitsOf(Expected);
    if (Text.size() == Expected.size() && Text[0] == Expected[0] && A.size() == E.size() &&
        (A == E || PlusOne(A) == E || PlusOne(E) == A))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << Text << " is not " << Expected << " to the last digit";
}

// The message of the Exception that Call raises, or a failure when it raises
// none.
template <typename F> testing::AssertionResult Raises(F Call, const std::string& Message) {
    try {
        Call();
    } catch (const Exception& E) {
        if (E.Message() == Message)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "raised \"" << E.Message() << "\"";
    }
    return testing::AssertionFailure() << "raised nothing";
}

inline const std::string InvalidOp = "不正な浮動小数点数演算命令";
inline const std::string ZeroDivide = "0 による浮動小数点数除算";
inline const std::string Overflow = "浮動小数点数演算のオーバーフロー";

} // namespace figures
