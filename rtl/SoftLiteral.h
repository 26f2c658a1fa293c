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

#include <cstdint>

namespace rtl::soft::literal {

// Enough 32-bit words for 5^4951 (the largest power a finite non-zero
// constant can need) times 800 decimal digits.
inline constexpr int Words = 640;
inline constexpr int MaxDigits = 800;

struct Big {
    uint32_t W[Words] = {}; // least significant first
    int Size = 0;           // words in use, no leading zero word
};

constexpr void Trim(Big& N) {
    while (N.Size > 0 && N.W[N.Size - 1] == 0)
        --N.Size;
}

constexpr void MulAdd(Big& N, uint32_t Factor, uint32_t Addend) {
    uint64_t Carry = Addend;
    for (int I = 0; I < N.Size; ++I) {
        const uint64_t P = static_cast<uint64_t>(N.W[I]) * Factor + Carry;
        N.W[I] = static_cast<uint32_t>(P);
        Carry = P >> 32;
    }
    if (Carry != 0) {
        if (N.Size == Words)
            throw "constant too long";
        N.W[N.Size++] = static_cast<uint32_t>(Carry);
    }
    Trim(N);
}

constexpr void MulPow5(Big& N, int Exponent) {
    for (; Exponent >= 13; Exponent -= 13)
        MulAdd(N, 1220703125, 0); // 5^13
    uint32_t P = 1;
    for (int I = 0; I < Exponent; ++I)
        P *= 5;
    MulAdd(N, P, 0);
}

constexpr int BitLength(const Big& N) {
    if (N.Size == 0)
        return 0;
    int Top = 32;
    while ((N.W[N.Size - 1] >> (Top - 1)) == 0)
        --Top;
    return 32 * (N.Size - 1) + Top;
}

constexpr bool Bit(const Big& N, int I) {
    if (I < 0 || I / 32 >= N.Size)
        return false;
    return ((N.W[I / 32] >> (I % 32)) & 1) != 0;
}

constexpr void ShiftLeft(Big& N, int Bits) {
    if (N.Size == 0 || Bits == 0)
        return;
    const int WordShift = Bits / 32;
    const int BitShift = Bits % 32;
    if (N.Size + WordShift + 1 > Words)
        throw "constant too long";
    for (int I = N.Size + WordShift; I >= 0; --I) {
        const int From = I - WordShift;
        const uint64_t High = From >= 0 && From < N.Size ? N.W[From] : 0;
        const uint64_t Low = From - 1 >= 0 && From - 1 < N.Size ? N.W[From - 1] : 0;
        N.W[I] = static_cast<uint32_t>(((High << 32 | Low) << BitShift) >> 32);
    }
    N.Size += WordShift + 1;
    Trim(N);
}

constexpr void SetBit(Big& N, int I) {
    const int Word = I / 32;
    if (Word >= Words)
        throw "constant too long";
    while (N.Size <= Word)
        N.W[N.Size++] = 0;
    N.W[Word] |= uint32_t{1} << (I % 32);
}

constexpr int Compare(const Big& A, const Big& B) {
    if (A.Size != B.Size)
        return A.Size < B.Size ? -1 : 1;
    for (int I = A.Size - 1; I >= 0; --I)
        if (A.W[I] != B.W[I])
            return A.W[I] < B.W[I] ? -1 : 1;
    return 0;
}

constexpr void Sub(Big& A, const Big& B) { // A >= B
    int64_t Borrow = 0;
    for (int I = 0; I < A.Size; ++I) {
        const int64_t D = static_cast<int64_t>(A.W[I]) - (I < B.Size ? B.W[I] : 0) - Borrow;
        Borrow = D < 0 ? 1 : 0;
        A.W[I] = static_cast<uint32_t>(D + (Borrow << 32));
    }
    Trim(A);
}

// N x 2^Power (plus something below N's last digit when Sticky), rounded.
constexpr SoftExtended Round(const Big& N, int Power, bool Sticky) {
    const int Length = BitLength(N);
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
        if (D.Size == 0 && V == 0) {
            if (Point)
                ++FractionDigits;
            continue;
        }
        if (++Digits > MaxDigits)
            throw "constant with too many digits";
        if (D.Size == 0) {
            D.W[0] = static_cast<uint32_t>(V);
            D.Size = 1;
        } else {
            MulAdd(D, Hex ? 16U : 10U, static_cast<uint32_t>(V));
        }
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
    if (D.Size == 0)
        return Zero(false);
    if (Hex)
        return Round(D, Power - 4 * FractionDigits, false);

    const int Q = Power - FractionDigits;
    if (Q > 4933)
        throw "constant beyond the largest Extended";
    if (Q + Digits < -4952)
        return Zero(false);
    if (Q >= 0) {
        MulPow5(D, Q);
        return Round(D, Q, false);
    }
    Big Divisor;
    Divisor.W[0] = 1;
    Divisor.Size = 1;
    MulPow5(Divisor, -Q);
    // Long division of N = D x 2^Shift by 5^-Q, one binary digit at a time;
    // the leading digits of N that are below the divisor anyway are taken
    // in one step.
    int Shift = BitLength(Divisor) - BitLength(D) + 66;
    if (Shift < 0)
        Shift = 0;
    const int Length = BitLength(D) + Shift;
    const int Start = Length - BitLength(Divisor) + 1; // quotient digits
    Big Rest;
    for (int I = Length - 1; I >= Start; --I)
        if (Bit(D, I - Shift))
            SetBit(Rest, I - Start);
    Big Quotient;
    for (int I = Start - 1; I >= 0; --I) {
        ShiftLeft(Rest, 1);
        if (Bit(D, I - Shift))
            SetBit(Rest, 0);
        ShiftLeft(Quotient, 1);
        if (Compare(Rest, Divisor) >= 0) {
            Sub(Rest, Divisor);
            SetBit(Quotient, 0);
        }
    }
    return Round(Quotient, Q - Shift, Rest.Size != 0);
}

} // namespace rtl::soft::literal
