#pragma once

// The 128-bit integer steps of the software Extended: products of two 64-bit
// words, shifts by a variable count, and the division of a 128-bit value by a
// 64-bit one.
//
// x86-64 and aarch64 have these (or their halves) as instructions, and the
// plain operators on unsigned __int128 compile to them. WebAssembly has
// 64-bit integers only: there clang turns every 128-bit multiply, divide and
// variable shift into a call to compiler-rt (__multi3 forms a full 128 x 128
// product, __udivti3 is a general loop, __ashlti3 a shift), each passing its
// result through memory, and those calls took about a third of the time of a
// normal deviate. So there the same steps are written out with 64-bit words:
// the product from 32-bit halves, shifts that pick their words, the division
// as two 32-bit quotient digits from the processor's 64-bit divide. Each
// gives exactly the integer the operator gives; no rounding is involved.
//
// PVORBEL_SOFT_64BIT_STEPS chooses the written-out steps on any processor, so
// that the hardware comparison (tests/rtl/Differential.h) and the fuzzer hold
// them to the x87 too.

#include <cstdint>

#if defined(__wasm__) || defined(PVORBEL_SOFT_64BIT_STEPS)
#define PVORBEL_SOFT_WIDE_IN_STEPS 1
#else
#define PVORBEL_SOFT_WIDE_IN_STEPS 0
#endif

namespace rtl::soft {

__extension__ typedef unsigned __int128 U128;
__extension__ typedef __int128 I128;

constexpr uint64_t HighWord(U128 S) {
    return static_cast<uint64_t>(S >> 64);
}

constexpr uint64_t LowWord(U128 S) {
    return static_cast<uint64_t>(S);
}

constexpr U128 Wide(uint64_t High, uint64_t Low) {
    return (static_cast<U128>(High) << 64) | Low;
}

// The exact product A x B.
constexpr U128 MulWide(uint64_t A, uint64_t B) {
#if PVORBEL_SOFT_WIDE_IN_STEPS
    constexpr uint64_t Half = 0xFFFFFFFF;
    const uint64_t A0 = A & Half, A1 = A >> 32, B0 = B & Half, B1 = B >> 32;
    const uint64_t P00 = A0 * B0, P01 = A0 * B1, P10 = A1 * B0, P11 = A1 * B1;
    // Three numbers below 2^32: no carry is lost.
    const uint64_t Middle = (P00 >> 32) + (P01 & Half) + (P10 & Half);
    return Wide(P11 + (P01 >> 32) + (P10 >> 32) + (Middle >> 32), (Middle << 32) | (P00 & Half));
#else
    return static_cast<U128>(A) * B;
#endif
}

// The exact product A x B of a word and a half word: two products of 32-bit
// halves where the steps are written out.
constexpr U128 MulWideHalf(uint64_t A, uint32_t B) {
#if PVORBEL_SOFT_WIDE_IN_STEPS
    const uint64_t Low = (A & 0xFFFFFFFF) * B, High = (A >> 32) * B;
    return Wide(High >> 32, High << 32) + Low;
#else
    return static_cast<U128>(A) * B;
#endif
}

// The exact product A x B of two signed words.
constexpr I128 MulWideSigned(int64_t A, int64_t B) {
#if PVORBEL_SOFT_WIDE_IN_STEPS
    // As unsigned words a negative A stands for A + 2^64: take off what
    // that adds to the product, modulo 2^128.
    U128 P = MulWide(static_cast<uint64_t>(A), static_cast<uint64_t>(B));
    if (A < 0)
        P -= Wide(static_cast<uint64_t>(B), 0);
    if (B < 0)
        P -= Wide(static_cast<uint64_t>(A), 0);
    return static_cast<I128>(P);
#else
    return static_cast<I128>(A) * B;
#endif
}

// The upper word of A x B.
constexpr uint64_t MulHigh(uint64_t A, uint64_t B) {
    return HighWord(MulWide(A, B));
}

// A x B modulo 2^128: the low half of any product, signed operands
// included (two's complement).
constexpr U128 MulLow(U128 A, U128 B) {
#if PVORBEL_SOFT_WIDE_IN_STEPS
    const uint64_t Cross = LowWord(A) * HighWord(B) + HighWord(A) * LowWord(B);
    return MulWide(LowWord(A), LowWord(B)) + Wide(Cross, 0);
#else
    return A * B;
#endif
}

// Signed A x B (modulo 2^128, like the operator): two's complement makes
// its low 128 bits those of the unsigned product.
constexpr I128 MulSigned(I128 A, I128 B) {
#if PVORBEL_SOFT_WIDE_IN_STEPS
    return static_cast<I128>(MulLow(static_cast<U128>(A), static_cast<U128>(B)));
#else
    return A * B;
#endif
}

// S x 2^N, the bits above 2^127 dropped; 0 <= N < 128.
constexpr U128 ShiftLeft(U128 S, int N) {
#if PVORBEL_SOFT_WIDE_IN_STEPS
    const uint64_t High = HighWord(S), Low = LowWord(S);
    if (N >= 64)
        return Wide(Low << (N - 64), 0);
    if (N == 0)
        return S;
    return Wide((High << N) | (Low >> (64 - N)), Low << N);
#else
    return S << N;
#endif
}

// floor(S / 2^N); 0 <= N < 128.
constexpr U128 ShiftRight(U128 S, int N) {
#if PVORBEL_SOFT_WIDE_IN_STEPS
    const uint64_t High = HighWord(S), Low = LowWord(S);
    if (N >= 64)
        return High >> (N - 64);
    if (N == 0)
        return S;
    return Wide(High >> N, (Low >> N) | (High << (64 - N)));
#else
    return S >> N;
#endif
}

// floor((High 2^64 + Low) / D) and the remainder, for D >= 2^63 and
// High < D, so that the quotient fits 64 bits.
constexpr uint64_t DivideWide(uint64_t High, uint64_t Low, uint64_t D, uint64_t& Remainder) {
#if PVORBEL_SOFT_WIDE_IN_STEPS
    // Long division in base 2^32 with D's two digits (Knuth's algorithm D,
    // D already normalised): each quotient digit is estimated from the top
    // digit of D with the 64-bit divide, at most two too large, and brought
    // down while it times D exceeds the partial remainder.
    constexpr uint64_t Base = uint64_t{1} << 32;
    const uint64_t D1 = D >> 32, D0 = D & (Base - 1);
    auto Digit = [D, D1, D0](uint64_t Top, uint64_t Next, uint64_t& Rest) {
        // Top < D: (Top Base + Next) / D is below Base.
        uint64_t Q = Top / D1;
        uint64_t R = Top - Q * D1;
        while (Q >= Base || Q * D0 > ((R << 32) | Next)) {
            --Q;
            R += D1;
            if (R >= Base)
                break;
        }
        // The true remainder is below D, so the wrapped 64-bit arithmetic
        // gives it exactly.
        Rest = (Top << 32) + Next - Q * D;
        return Q;
    };
    uint64_t Partial = 0;
    const uint64_t Q1 = Digit(High, Low >> 32, Partial);
    const uint64_t Q0 = Digit(Partial, Low & (Base - 1), Remainder);
    return (Q1 << 32) | Q0;
#else
    const U128 N = Wide(High, Low);
    const auto Q = static_cast<uint64_t>(N / D);
    Remainder = static_cast<uint64_t>(N - static_cast<U128>(Q) * D);
    return Q;
#endif
}

} // namespace rtl::soft
