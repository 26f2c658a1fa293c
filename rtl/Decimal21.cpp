#include "rtl/Decimal21.h"

#include "rtl/Decimal.h"
#include "rtl/SoftWide.h"
#include "rtl/WideUInt.h"

#include <array>
#include <cstdint>

using rtl::soft::U128;

namespace {

// The exact integers of ScaleExact: M (64 bits) times 5^T for T up to 4971
// (the smallest denormal's 21 digits), or times 2^(E2 + T), at most 2^11408
// (the largest value's), and long division aligns the two and takes one
// bit more.
constexpr std::size_t ExactWords = 420;
static_assert(64 + rtl::decimal::BitsOfFiveTo(4971) + 2 <= 32 * ExactWords);
static_assert(64 + 11408 + 2 <= 32 * ExactWords);
using BigUInt = rtl::WideUInt<ExactWords>;
using BinaryDivision = rtl::BinaryDivision<ExactWords>;

constexpr int SignificandBits = 64;
constexpr uint64_t Pow10_18 = 1000000000000000000;
constexpr uint64_t Pow10_19 = 10000000000000000000U;

// 5^0 .. 5^27, the powers that fit one word.
constexpr int MaxWordPow5 = 27;
constexpr std::array<uint64_t, MaxWordPow5 + 1> Pow5 = [] {
    std::array<uint64_t, MaxWordPow5 + 1> P{};
    P[0] = 1;
    for (int I = 1; I <= MaxWordPow5; ++I)
        P[static_cast<std::size_t>(I)] = P[static_cast<std::size_t>(I) - 1] * 5;
    return P;
}();

// What lies below the integer part of a scaled value, for rounding it.
enum class TRest { Zero, BelowHalf, Half, AboveHalf };

struct TScaled {
    U128 Quotient; // floor(value x 10^T)
    TRest Rest;
};

TRest RestFromBits(bool HalfBit, bool MoreBits) {
    if (HalfBit)
        return MoreBits ? TRest::AboveHalf : TRest::Half;
    return MoreBits ? TRest::BelowHalf : TRest::Zero;
}

// M x 2^E2 x 10^T with T in 0..27 and a quotient below 2^128, so that the
// whole scaling is one product of two words and a shift.
bool ScaleFast(uint64_t M, int64_t E2, int64_t T, TScaled& Out) {
    if (T < 0 || T > MaxWordPow5)
        return false;
    const U128 P = rtl::soft::MulWide(M, Pow5[static_cast<std::size_t>(T)]);
    const int64_t Shift = E2 + T;
    if (Shift >= 0) {
        // P x 2^Shift is the value scaled, below 10^22: no bit is lost.
        if (Shift >= 64)
            return false;
        Out = {rtl::soft::ShiftLeft(P, static_cast<int>(Shift)), TRest::Zero};
        return true;
    }
    const int64_t S = -Shift;
    if (S >= 128)
        return false;
    const int Bits = static_cast<int>(S);
    const U128 Quotient = rtl::soft::ShiftRight(P, Bits);
    const U128 Rest = P - rtl::soft::ShiftLeft(Quotient, Bits);
    const U128 Half = rtl::soft::ShiftLeft(U128{1}, Bits - 1);
    Out.Quotient = Quotient;
    if (Rest == 0)
        Out.Rest = TRest::Zero;
    else if (Rest < Half)
        Out.Rest = TRest::BelowHalf;
    else if (Rest == Half)
        Out.Rest = TRest::Half;
    else
        Out.Rest = TRest::AboveHalf;
    return true;
}

// The same for any T, by exact long division (M 5^T 2^(E2+T)) / 1 or
// M / (5^-T 2^-(E2+T)); the quotient must stay below 2^128.
TScaled ScaleExact(uint64_t M, int64_t E2, int64_t T) {
    BigUInt Num(M);
    BigUInt Den(1);
    if (T >= 0)
        Num.MulPow5(static_cast<uint64_t>(T));
    else
        Den.MulPow5(static_cast<uint64_t>(-T));
    const int64_t Shift = E2 + T;
    if (Shift >= 0)
        Num.ShiftLeft(static_cast<uint64_t>(Shift));
    else
        Den.ShiftLeft(static_cast<uint64_t>(-Shift));
    BinaryDivision Division(Num, Den);
    U128 Quotient = 0;
    for (int64_t Position = Division.Lead(); Position >= 0; --Position)
        Quotient = (Quotient << 1) | (Division.NextBit() ? 1U : 0U);
    const bool HalfBit = Division.Lead() >= -1 && Division.NextBit();
    return {Quotient, RestFromBits(HalfBit, !Division.RemainderIsZero())};
}

char* WriteDigits(uint64_t Value, int Count, char* Out) {
    for (int I = Count - 1; I >= 0; --I) {
        Out[I] = static_cast<char>('0' + Value % 10);
        Value /= 10;
    }
    return Out + Count;
}

char* WriteText(const char* Text, char* Out) {
    while (*Text != '\0')
        *Out++ = *Text++;
    return Out;
}

} // namespace

// Method: |value| = M x 2^E2 exactly, M the 64-bit significand. With
// 10^K <= |value| < 10^(K+1), the 21 digits are floor(|value| x 10^(20-K))
// rounded by what lies below it, to nearest with ties to even: one rounding
// of the exact value. K is estimated from the binary exponent, exact or one
// too low; when too low the quotient has 22 digits and its last one joins
// the rest. For 10^-7 <= |value| < 10^20 (every point of a sample) 10^(20-K)
// is 5^(20-K) 2^(20-K) with 5^(20-K) in one word: a product of two words and
// a shift; elsewhere exact long division.
// Known answer: 1/3 (0xAAAAAAAAAAAAAAABp-65) gives 3.33333333333333333342e-01.
char* WriteDecimal21(Extended Value, char* Out) {
    if (SignBit(Value))
        *Out++ = '-';
    if (IsNaN(Value))
        return WriteText("nan", Out);
    if (IsInf(Value))
        return WriteText("inf", Out);
    if (Value == 0)
        return WriteText("0.00000000000000000000e+00", Out);

    int BinaryExponent = 0;
    // The significand of the fraction in [1/2, 1), read off its x87 image, is
    // the value's significand normalised (a denormal's too).
    const Extended Fraction = Frexp(Abs(Value), &BinaryExponent);
    const uint64_t M = X87Significand(Fraction);
    const int64_t E2 = int64_t{BinaryExponent} - SignificandBits;

    // 2^(B-1) <= |value| < 2^B gives K = floor((B-1) log10 2) or one more;
    // log10 2 to 15 digits keeps the estimate so over the whole range.
    const int64_t Log2Floor = int64_t{BinaryExponent} - 1;
    constexpr int64_t Log10Of2 = 301029995663981; // x 10^-15
    constexpr int64_t Scale15 = 1000000000000000;
    int64_t K = Log2Floor * Log10Of2 / Scale15;
    if (Log2Floor * Log10Of2 % Scale15 < 0)
        --K;

    const int64_t T = 20 - K;
    TScaled Scaled{};
    if (!ScaleFast(M, E2, T, Scaled))
        Scaled = ScaleExact(M, E2, T);

    // The quotient (below 10^22) as High x 10^19 + Low.
    uint64_t Low = 0;
    uint64_t High = rtl::soft::DivideWide(rtl::soft::HighWord(Scaled.Quotient),
                                          rtl::soft::LowWord(Scaled.Quotient), Pow10_19, Low);
    TRest Rest = Scaled.Rest;
    if (High >= 100) { // 22 digits: K was one too low
        const uint64_t Digit = Low % 10;
        if (Digit == 0)
            Rest = Rest == TRest::Zero ? TRest::Zero : TRest::BelowHalf;
        else if (Digit < 5)
            Rest = TRest::BelowHalf;
        else if (Digit == 5)
            Rest = Rest == TRest::Zero ? TRest::Half : TRest::AboveHalf;
        else
            Rest = TRest::AboveHalf;
        Low = Low / 10 + High % 10 * Pow10_18;
        High /= 10;
        ++K;
    }
    if (Rest == TRest::AboveHalf || (Rest == TRest::Half && (Low & 1) != 0)) {
        if (++Low == Pow10_19) {
            Low = 0;
            if (++High == 100) { // 99.9...9 rounded up to a new decade
                High = 10;
                ++K;
            }
        }
    }

    *Out++ = static_cast<char>('0' + High / 10);
    *Out++ = '.';
    *Out++ = static_cast<char>('0' + High % 10);
    Out = WriteDigits(Low, 19, Out);
    *Out++ = 'e';
    *Out++ = K < 0 ? '-' : '+';
    const auto Exponent = static_cast<uint64_t>(K < 0 ? -K : K);
    return WriteDigits(Exponent, Exponent >= 1000 ? 4 : Exponent >= 100 ? 3 : 2, Out);
}

std::string Decimal21(Extended Value) {
    char Buffer[Decimal21MaxLength];
    char* End = WriteDecimal21(Value, Buffer);
    return std::string(Buffer, End);
}
