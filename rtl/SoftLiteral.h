#pragma once

// Constants of the software Extended, read by the compiler from their decimal
// or hexadecimal text and rounded once, to nearest even, straight to the x87
// format: never through double or the host's long double, so that 1e-10 has
// the same bits on every processor.
//
// Method: the text is an integer D and a power, D x 10^Q (or D x 2^Q in
// hexadecimal), handed to the readers' one conversion (rtl/Decimal.h).
// Known answer: "0.1" gives 0xCCCCCCCCCCCCCCCD x 2^-67, as the x87's 0.1L.

#include "rtl/Decimal.h"
#include "rtl/SoftExtended.h"
#include "rtl/WideUInt.h"

#include <cstdint>

namespace rtl::soft::literal {

// A constant has at most 800 digits. Its exact integers: D below 10^800 (or
// 16^800), against 5^(800 - UnderflowMagnitude) at the most, aligned to each
// other and one bit more; or D x 5^Q below 10^OverflowMagnitude.
inline constexpr int MaxDigits = 800;
inline constexpr int Words = 640;
static_assert(decimal::BitsOfFiveTo(MaxDigits - decimal::UnderflowMagnitude) + 2 <= 32 * Words);
static_assert(decimal::BitsOfTenTo(decimal::OverflowMagnitude) + 2 <= 32 * Words);
static_assert(4 * MaxDigits + 2 <= 32 * Words);

using Big = WideUInt<Words>;

constexpr int DigitValue(char C, bool Hex) {
    if (C >= '0' && C <= '9')
        return C - '0';
    if (Hex && C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (Hex && C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

constexpr SoftExtended Parse(const char* S) {
    // An integer constant with a leading 0 would be octal in C++.
    if (S[0] == '0' && S[1] >= '0' && S[1] <= '9') {
        bool Real = false;
        for (const char* C = S; *C != '\0'; ++C)
            Real = Real || *C == '.' || *C == 'e' || *C == 'E';
        if (!Real)
            throw "octal constants are not Extended";
    }
    bool Hex = false;
    if (S[0] == '0' && (S[1] == 'x' || S[1] == 'X')) {
        Hex = true;
        S += 2;
    }
    Big D;
    int Digits = 0;
    int FractionDigits = 0;
    bool Point = false;
    bool Exponent = false;
    bool AnyDigit = false;
    for (; *S != '\0'; ++S) {
        if (*S == '\'')
            continue;
        if (*S == '.') {
            Point = true;
            continue;
        }
        const int V = DigitValue(*S, Hex);
        if (V < 0) {
            Exponent = true;
            break;
        }
        AnyDigit = true;
        if (D.IsZero() && V == 0) {
            if (Point)
                ++FractionDigits;
            continue;
        }
        if (++Digits > MaxDigits)
            throw "constant with too many digits";
        D.MulAdd(Hex ? 16U : 10U, static_cast<uint32_t>(V));
        if (Point)
            ++FractionDigits;
    }
    if (!AnyDigit)
        throw "constant without digits";
    int Power = 0;
    if (Exponent) {
        const char Letter = *S++;
        if (Hex ? (Letter != 'p' && Letter != 'P') : (Letter != 'e' && Letter != 'E'))
            throw "not a constant";
        bool Negative = false;
        if (*S == '+' || *S == '-')
            Negative = *S++ == '-';
        if (*S == '\0')
            throw "exponent without digits";
        for (; *S != '\0'; ++S) {
            if (*S < '0' || *S > '9')
                throw "not a constant";
            if (Power < 100000)
                Power = Power * 10 + (*S - '0');
        }
        if (Negative)
            Power = -Power;
    }
    SoftExtended Value{};
    if (Hex)
        Value = D.IsZero() ? Zero(false)
                           : decimal::NearestExtended(false, D, Big(1), Power - 4 * FractionDigits);
    else
        Value = decimal::DecimalToExtended(false, D, Digits, Power - FractionDigits);
    if (Value.Classify() == Kind::Infinity)
        throw "constant beyond the largest Extended";
    return Value;
}

} // namespace rtl::soft::literal
