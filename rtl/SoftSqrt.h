#pragma once

// The square root of the software Extended (the method is at SquareRoot).

#include "rtl/SoftFormat.h"

#include <array>

namespace rtl::soft {

// 1 / sqrt(a) for a = (t + 1/2) / 256, t = 64 .. 255, in units of 2^-62:
// sqrt(2^133 / (2t + 1)) = 16 sqrt(2^125 / (2t + 1)), found by bisection.
constexpr std::array<uint64_t, 256> MakeReciprocalRoots() {
    std::array<uint64_t, 256> Table{};
    for (uint32_t T = 64; T < 256; ++T) {
        const U128 Target = (U128{1} << 125) / (2 * T + 1);
        U128 Low = 0;
        U128 High = U128{1} << 64;
        while (High - Low > 1) {
            const U128 Mid = (Low + High) / 2;
            if (Mid * Mid <= Target)
                Low = Mid;
            else
                High = Mid;
        }
        Table[T] = static_cast<uint64_t>(Low) << 4;
    }
    return Table;
}
inline constexpr std::array<uint64_t, 256> ReciprocalRoots = MakeReciprocalRoots();

// floor(sqrt(N)) for N >= 2^126, with N - floor(sqrt(N))^2 in Remainder.
// With a = N / 2^128 in [1/4, 1): y = 1 / sqrt(a) from the table to 9 bits,
// three Newton steps y (3 - a y^2) / 2 (multiplications only) to about 60,
// the root a y 2^64 within a few dozen units, one step e / 2s with
// e = N - s^2 to within one or two, then exact. The first step, good to
// about 17 bits, needs no more than 32-bit words, whose products are single
// instructions everywhere.
constexpr uint64_t SquareRoot(U128 N, U128& Remainder) {
    const uint64_t A = HighWord(N);
    // In 32-bit words: a in units of 2^-32, y of 2^-31 (y < 2, and Newton's
    // step never overshoots 1 / sqrt(a)).
    const uint64_t A32 = A >> 32;
    uint64_t Y32 = ReciprocalRoots[A >> 56] >> 31;
    const uint64_t AY32 = (A32 * Y32) >> 32;           // 2^-31
    const uint64_t AYY32 = (AY32 * Y32) >> 32;         // 2^-30
    Y32 = (Y32 * ((uint64_t{3} << 30) - AYY32)) >> 31; // 2^-31
    uint64_t Y = Y32 << 31;                            // 2^-62
    for (int Step = 0; Step < 2; ++Step) {
        const uint64_t AY = MulHigh(A, Y);                 // 2^-62
        const uint64_t AYY = MulHigh(AY, Y);               // 2^-60
        const uint64_t Factor = (uint64_t{3} << 60) - AYY; // 2^-60
        Y = static_cast<uint64_t>(MulWide(Y, Factor) >> 61);
    }
    U128 S = MulWide(A, Y) >> 62;
    if (S > ~uint64_t{0})
        S = ~uint64_t{0};
    auto Root = static_cast<uint64_t>(S);
    const auto Error = static_cast<I128>(N - MulWide(Root, Root));
    // |Error| < 2^71 (the root is within about 40 units): Error / 2^10 fits
    // 64 bits with room to spare, and loses nothing the step can use.
    const auto Error64 = static_cast<int64_t>(Error >> 10);
    const auto Delta = static_cast<int64_t>(MulSigned(Error64, static_cast<I128>(Y)) >> 117);
    Root += static_cast<uint64_t>(Delta); // wraps back for a negative step
    // The last unit or two; the step falls short far more often than it
    // overshoots, and (r + 1)^2 = r^2 + 2r + 1.
    U128 Square = MulWide(Root, Root);
    while (Square > N) {
        --Root;
        Square = MulWide(Root, Root);
    }
    while (Root != ~uint64_t{0} && N - Square > static_cast<U128>(Root) << 1) {
        Square += (static_cast<U128>(Root) << 1) + 1;
        ++Root;
    }
    Remainder = N - Square;
    return Root;
}

constexpr SoftExtended Sqrt(SoftExtended X) {
    // sqrt(+-0) = +-0; below zero the default NaN.
    if (const std::optional<SoftExtended> Special = SpecialOperand(X, X, Indefinite()))
        return *Special;
    const Unpacked U = Unpack(X);
    // value = M x 2^e with e even: the root is sqrt(N) x 2^(e/2), N of 127 or
    // 128 bits, so the root has exactly 64.
    const int32_t Exponent = U.Exponent - Bias - 63;
    const bool Odd = (Exponent & 1) != 0;
    const U128 N = ShiftLeft(U.Significand, Odd ? 63 : 64);
    const int32_t Half = (Exponent - (Odd ? 63 : 64)) / 2;
    U128 Remainder = 0;
    const uint64_t Root = SquareRoot(N, Remainder);
    // The root is never exactly halfway: sqrt(N) >= Root + 1/2 exactly when
    // Remainder > Root.
    const uint64_t Rest = Remainder > Root ? (uint64_t{1} << 63) | 1 : (Remainder != 0 ? 1 : 0);
    return RoundPack(false, Half + Bias + 63, (static_cast<U128>(Root) << 64) | Rest);
}

} // namespace rtl::soft
