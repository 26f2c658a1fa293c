#pragma once

// Constants of the software Extended, read by the compiler from their decimal
// or hexadecimal text and rounded once, to nearest even, straight to the x87
// format: never through double or the host's long double, so that 1e-10 has
// the same bits on every processor.
//
// Method: the text is an integer D and a power, D x 10^Q (or D x 2^Q in
// hexadecimal). For Q >= 0 the digits of D x 5^Q are read directly; for
// Q < 0 exact long division D x 2^k / 5^-Q gives 66 or more quotient digits
// and a remainder. The leading digits round to 64 bits (fewer below the
// smallest normal), the rest only decides the rounding.
// Known answer: "0.1" gives 0xCCCCCCCCCCCCCCCD x 2^-67, as the x87's 0.1L.

#include "rtl/SoftExtended.h"
#include "rtl/WideUInt.h"

#include <cstdint>

namespace rtl::soft::literal {

// Enough 32-bit words for 5^4951 (the largest power a finite non-zero
// constant can need) times 800 decimal digits.
inline constexpr int Words = 640;
inline constexpr int MaxDigits = 800;

using Big = WideUInt<Words>;

// Binary digit I of N, 0 below the units.
constexpr bool Bit(const Big& N, int I) {
    return I >= 0 && N.Bit(static_cast<uint64_t>(I));
}

// N x 2^Power (plus something below N's last digit when Sticky), rounded.
constexpr SoftExtended Round(const Big& N, int Power, bool Sticky) {
    const auto Length = static_cast<int>(N.BitLength());
    const int Lead = Length - 1 + Power; // N x 2^Power lies in [2^Lead, 2^(Lead+1))
    constexpr int MinNormal = 1 - Bias;
    int Bits = 64;
    if (Lead < MinNormal)
        Bits -= MinNormal - Lead;
    if (Bits < 0)
        return Zero(false);
    uint64_t M = 0;
    for (int I = 0; I < Bits; ++I)
        M = (M << 1) | (Bit(N, Length - 1 - I) ? 1 : 0);
    const bool Half = Bit(N, Length - 1 - Bits);
    bool Rest = Sticky;
    for (int I = Length - 2 - Bits; I >= 0 && !Rest; --I)
        Rest = Bit(N, I);
    int Exponent = Lead;
    if (Half && (Rest || (M & 1) != 0)) {
        if (M == ~uint64_t{0}) {
            M = IntegerBit;
            ++Exponent;
        } else {
            ++M;
        }
    }
    if (Bits < 64) // denormal: the digits sit at the smallest exponent
        return SoftExtended::FromBits((M & IntegerBit) != 0 ? 1 : 0, M);
    if (Exponent + Bias >= TopExponent)
        throw "constant beyond the largest Extended";
    return SoftExtended::FromBits(static_cast<uint16_t>(Exponent + Bias), M);
}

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
    if (D.IsZero())
        return Zero(false);
    if (Hex)
        return Round(D, Power - 4 * FractionDigits, false);

    const int Q = Power - FractionDigits;
    if (Q > 4933)
        throw "constant beyond the largest Extended";
    if (Q + Digits < -4952)
        return Zero(false);
    if (Q >= 0) {
        D.MulPow5(static_cast<uint64_t>(Q));
        return Round(D, Q, false);
    }
    Big Divisor(1);
    Divisor.MulPow5(static_cast<uint64_t>(-Q));
    // Long division of N = D x 2^Shift by 5^-Q, one binary digit at a time;
    // the leading digits of N that are below the divisor anyway are taken
    // in one step.
    const auto DivisorLength = static_cast<int>(Divisor.BitLength());
    const auto DLength = static_cast<int>(D.BitLength());
    int Shift = DivisorLength - DLength + 66;
    if (Shift < 0)
        Shift = 0;
    const int Length = DLength + Shift;
    const int Start = Length - DivisorLength + 1; // quotient digits
    Big Rest;
    for (int I = Length - 1; I >= Start; --I)
        if (Bit(D, I - Shift))
            Rest.SetBit(static_cast<uint64_t>(I - Start));
    Big Quotient;
    for (int I = Start - 1; I >= 0; --I) {
        Rest.ShiftLeft(1);
        if (Bit(D, I - Shift))
            Rest.SetBit(0);
        Quotient.ShiftLeft(1);
        if (Compare(Rest, Divisor) >= 0) {
            Rest.Sub(Divisor);
            Quotient.SetBit(0);
        }
    }
    return Round(Quotient, Q - Shift, !Rest.IsZero());
}

} // namespace rtl::soft::literal
