#pragma once

// Decimal and binary fractions to the x87 format, rounded once to nearest
// even: the one path of the _x constants (at compile time, rtl/SoftLiteral.h)
// and of StrToFloat (at run time, rtl/Convert.cpp), each with the capacity
// its longest text needs.
//
// Method: the value is an exact quotient Num / Den x 2^Power (for D x 10^Q:
// D x 5^Q / 1 or D / 5^-Q, times 2^Q). Long division gives its first 65
// binary digits; whether anything remains is the sticky bit; RoundPack, the
// rounding of every operation, rounds that once, to 64 digits or to the
// denormal grid.
// Known answer: 1 x 10^-1 gives 0xCCCCCCCCCCCCCCCD x 2^-67, the x87's 0.1L.

#include "rtl/SoftExtended.h"
#include "rtl/WideUInt.h"

#include <cstddef>
#include <cstdint>

namespace rtl::decimal {

// The readers' one overflow and underflow rule, on the decimal magnitude M
// of a value in [10^(M-1), 10^M). The largest Extended is 1.19e4932, so
// M > 4933 always overflows. Half the smallest denormal, 2^-16446 =
// 1.82e-4951, rounds to zero (a tie, to the even 0) and so does all below
// it; M < -4950 puts the value below 10^-4951, under that half. Between the
// two, the exact quotient decides.
inline constexpr int64_t OverflowMagnitude = 4933;
inline constexpr int64_t UnderflowMagnitude = -4950;

// Upper bounds on the binary digits of 10^N and 5^N (log2 10 < 3.3220,
// log2 5 < 2.3220), for sizing the callers' capacities.
constexpr uint64_t BitsOfTenTo(uint64_t N) {
    return N * 33220 / 10000 + 1;
}
constexpr uint64_t BitsOfFiveTo(uint64_t N) {
    return N * 23220 / 10000 + 1;
}

// Num / Den x 2^Power2 for non-zero Num and Den, rounded once; infinity
// beyond the largest finite value.
template <std::size_t Capacity>
constexpr SoftExtended NearestExtended(bool Negative, const WideUInt<Capacity>& Num,
                                       const WideUInt<Capacity>& Den, int64_t Power2) {
    using namespace rtl::soft;
    BinaryDivision<Capacity> Quotient(Num, Den);
    const int64_t Exponent = Quotient.Lead() + Power2; // value in [2^Exponent, 2^(Exponent+1))
    // Far enough out that RoundPack would give these anyway; its exponent
    // is 32 bits.
    constexpr int64_t Far = 4 * Bias;
    if (Exponent > Far)
        return Infinity(Negative);
    if (Exponent < -Far)
        return Zero(Negative);
    // Bit 127 is the leading 1, bits 127..63 the digits the rounding looks
    // at (64 and the one below), bit 0 whatever lies further down.
    U128 S = 0;
    for (int Position = 127; Position >= 63; --Position)
        if (Quotient.NextBit())
            S |= U128{1} << Position;
    if (!Quotient.RemainderIsZero())
        S |= 1;
    return RoundPack(Negative, static_cast<int32_t>(Exponent + Bias), S);
}

// D x 10^Q, D with Digits decimal digits (the first non-zero), rounded once.
template <std::size_t Capacity>
constexpr SoftExtended DecimalToExtended(bool Negative, WideUInt<Capacity> D, int64_t Digits,
                                         int64_t Q) {
    if (D.IsZero())
        return rtl::soft::Zero(Negative);
    const int64_t Magnitude = Q + Digits;
    if (Magnitude > OverflowMagnitude)
        return rtl::soft::Infinity(Negative);
    if (Magnitude < UnderflowMagnitude)
        return rtl::soft::Zero(Negative);
    WideUInt<Capacity> Den(1);
    if (Q >= 0)
        D.MulPow5(static_cast<uint64_t>(Q));
    else
        Den.MulPow5(static_cast<uint64_t>(-Q));
    return NearestExtended(Negative, D, Den, Q);
}

} // namespace rtl::decimal
