#pragma once

// The four operations of the software Extended: each unpacks its operands,
// forms the exact result (or a sticky 128-bit one) and ends in RoundPack;
// zeros, infinities, NaNs, denormals and unsupported encodings go to a
// separate path, so that the common case of two normal operands stays short.

#include "rtl/SoftFormat.h"

namespace rtl::soft {

// X + Y for finite non-zero values.
[[gnu::always_inline]] constexpr SoftExtended AddUnpacked(Unpacked X, Unpacked Y) {
    if (X.Exponent < Y.Exponent || (X.Exponent == Y.Exponent && X.Significand < Y.Significand)) {
        const Unpacked T = X;
        X = Y;
        Y = T;
    }
    // |X| >= |Y|. Two bits of headroom above the significand for a carry;
    // the 62 below keep everything the rounding needs, and a distance of
    // two or more leaves a sticky bit far below the rounding position.
    const int32_t Distance = X.Exponent - Y.Exponent;
    const U128 Big = static_cast<U128>(X.Significand) << 62;
    const U128 Shifted = static_cast<U128>(Y.Significand) << 62;
    const U128 Small =
        Distance <= 62 ? ShiftRight(Shifted, Distance) : ShiftRightSticky(Shifted, Distance);
    if (X.Negative == Y.Negative)
        return NormaliseRoundPack(X.Negative, X.Exponent + 2, Big + Small);
    const U128 Difference = Big - Small;
    if (Difference == 0)
        return Zero(false); // x - x is +0 when rounding to nearest
    return NormaliseRoundPack(X.Negative, X.Exponent + 2, Difference);
}

// A + B when an operand is zero, infinite, a NaN, denormal or unsupported.
[[gnu::noinline]] constexpr SoftExtended AddSpecial(SoftExtended A, SoftExtended B, bool Subtract) {
    const Kind KA = A.Classify();
    const Kind KB = B.Classify();
    if (IsNaNOrUnsupported(KA) || IsNaNOrUnsupported(KB))
        return PropagateNaN(A, B); // the NaN as it is, never negated
    if (Subtract)
        B = -B;
    if (KA == Kind::Infinity) {
        if (KB == Kind::Infinity && A.Negative() != B.Negative())
            return Indefinite();
        return A;
    }
    if (KB == Kind::Infinity)
        return B;
    if (KB == Kind::Zero) {
        if (KA == Kind::Zero) // -0 only when both are -0
            return Zero(A.Negative() && B.Negative());
        return Canonical(A);
    }
    if (KA == Kind::Zero)
        return Canonical(B);
    return AddUnpacked(Unpack(A), Unpack(B));
}

// A + B, with B's sign flipped first when Subtract is set.
[[gnu::always_inline]] constexpr SoftExtended Add(SoftExtended A, SoftExtended B, bool Subtract) {
    if (BothNormal(A, B)) [[likely]] {
        Unpacked Y = UnpackNormal(B);
        Y.Negative = Y.Negative != Subtract;
        return AddUnpacked(UnpackNormal(A), Y);
    }
    return AddSpecial(A, B, Subtract);
}

[[gnu::always_inline]] constexpr SoftExtended MulUnpacked(Unpacked X, Unpacked Y) {
    // The exact product, 127 or 128 bits: one shift at most brings it to
    // bit 127.
    const U128 P = MulWide(X.Significand, Y.Significand);
    const bool Short = HighWord(P) < IntegerBit;
    return RoundPack(X.Negative != Y.Negative, X.Exponent + Y.Exponent - Bias + 1 - (Short ? 1 : 0),
                     Short ? P << 1 : P);
}

[[gnu::noinline]] constexpr SoftExtended MulSpecial(SoftExtended A, SoftExtended B) {
    const Kind KA = A.Classify();
    const Kind KB = B.Classify();
    if (IsNaNOrUnsupported(KA) || IsNaNOrUnsupported(KB))
        return PropagateNaN(A, B);
    const bool Negative = A.Negative() != B.Negative();
    if (KA == Kind::Infinity || KB == Kind::Infinity) {
        if (KA == Kind::Zero || KB == Kind::Zero)
            return Indefinite();
        return Infinity(Negative);
    }
    if (KA == Kind::Zero || KB == Kind::Zero)
        return Zero(Negative);
    return MulUnpacked(Unpack(A), Unpack(B));
}

[[gnu::always_inline]] constexpr SoftExtended Mul(SoftExtended A, SoftExtended B) {
    if (BothNormal(A, B)) [[likely]]
        return MulUnpacked(UnpackNormal(A), UnpackNormal(B));
    return MulSpecial(A, B);
}

[[gnu::always_inline]] constexpr SoftExtended DivUnpacked(Unpacked X, Unpacked Y) {
    const bool Negative = X.Negative != Y.Negative;
    // Quotient digits of X.Significand * 2^64 / Y.Significand: 65 of them when
    // the dividend's significand is the larger, else 64 and one more from the
    // remainder; whatever remains is sticky. The 65th, the leading 1, is
    // taken off first, so that the division proper has a 64-bit quotient.
    const bool Larger = X.Significand >= Y.Significand;
    uint64_t R = 0;
    const uint64_t Q =
        DivideWide(Larger ? X.Significand - Y.Significand : X.Significand, 0, Y.Significand, R);
    const int32_t E = X.Exponent - Y.Exponent + Bias;
    if (Larger)
        return RoundPack(Negative, E, Wide(IntegerBit | (Q >> 1), Q << 63) | (R != 0 ? 1 : 0));
    // 2R < 2^65 does not fit 64 bits: compare R with Y - R instead.
    const bool Round = R >= Y.Significand - R;
    const uint64_t Rest = Round ? R - (Y.Significand - R) : R;
    const U128 S = Wide(Q, (Round ? IntegerBit : 0) | (Rest != 0 ? 1 : 0));
    return RoundPack(Negative, E - 1, S);
}

[[gnu::noinline]] constexpr SoftExtended DivSpecial(SoftExtended A, SoftExtended B) {
    const Kind KA = A.Classify();
    const Kind KB = B.Classify();
    if (IsNaNOrUnsupported(KA) || IsNaNOrUnsupported(KB))
        return PropagateNaN(A, B);
    const bool Negative = A.Negative() != B.Negative();
    if (KA == Kind::Infinity)
        return KB == Kind::Infinity ? Indefinite() : Infinity(Negative);
    if (KB == Kind::Infinity)
        return Zero(Negative);
    if (KB == Kind::Zero)
        return KA == Kind::Zero ? Indefinite() : Infinity(Negative);
    if (KA == Kind::Zero)
        return Zero(Negative);
    return DivUnpacked(Unpack(A), Unpack(B));
}

[[gnu::always_inline]] constexpr SoftExtended Div(SoftExtended A, SoftExtended B) {
    if (BothNormal(A, B)) [[likely]]
        return DivUnpacked(UnpackNormal(A), UnpackNormal(B));
    return DivSpecial(A, B);
}

} // namespace rtl::soft

[[gnu::always_inline]] constexpr SoftExtended operator+(SoftExtended A, SoftExtended B) {
    return rtl::soft::Add(A, B, false);
}
[[gnu::always_inline]] constexpr SoftExtended operator-(SoftExtended A, SoftExtended B) {
    return rtl::soft::Add(A, B, true);
}
[[gnu::always_inline]] constexpr SoftExtended operator*(SoftExtended A, SoftExtended B) {
    return rtl::soft::Mul(A, B);
}
[[gnu::always_inline]] constexpr SoftExtended operator/(SoftExtended A, SoftExtended B) {
    return rtl::soft::Div(A, B);
}
constexpr SoftExtended& SoftExtended::operator+=(SoftExtended B) {
    return *this = *this + B;
}
constexpr SoftExtended& SoftExtended::operator-=(SoftExtended B) {
    return *this = *this - B;
}
constexpr SoftExtended& SoftExtended::operator*=(SoftExtended B) {
    return *this = *this * B;
}
constexpr SoftExtended& SoftExtended::operator/=(SoftExtended B) {
    return *this = *this / B;
}
