#pragma once

// The software Extended's format: the x87 memory image, its fields and the
// constants that name them, classification, unpacking, and RoundPack, the
// one rounding every result ends in (rtl/SoftExtended.h tells the method).

#include <bit>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#include "rtl/SoftWide.h"

static_assert(std::endian::native == std::endian::little,
              "the x87 memory image is little-endian: significand first, then sign and exponent");

namespace rtl::soft {

// The 16-bit sign-and-exponent word: the sign, then a 15-bit biased exponent.
inline constexpr uint16_t SignMask = 0x8000;
inline constexpr uint16_t ExponentMask = 0x7FFF;
inline constexpr int32_t Bias = 16383;               // the exponent field of 1
inline constexpr int32_t TopExponent = ExponentMask; // infinities and NaNs
inline constexpr int32_t MaxFiniteExponent = TopExponent - 1;
// The significand: an explicit integer bit, then 63 fraction bits, the first
// of which makes a NaN quiet.
inline constexpr uint64_t IntegerBit = uint64_t{1} << 63;
inline constexpr uint64_t QuietBit = uint64_t{1} << 62;
// The default NaN of an invalid operation ("real indefinite"): negative,
// quiet, no payload.
inline constexpr uint16_t IndefiniteSignExponent = SignMask | ExponentMask;
inline constexpr uint64_t IndefiniteSignificand = IntegerBit | QuietBit;

enum class Kind : uint8_t { Zero, Finite, Infinity, NaN, Unsupported };

} // namespace rtl::soft

class SoftExtended {
public:
    // Uninitialised, as a long double is.
    SoftExtended() = default;

    // Every integer up to 64 bits is exact.
    template <std::integral I>
    requires(!std::same_as<I, bool>) constexpr SoftExtended(
        I Value) { // NOLINT: converts implicitly, as long double does
        if constexpr (std::is_signed_v<I>) {
            const auto V = static_cast<int64_t>(Value);
            const uint64_t Magnitude =
                V < 0 ? 0 - static_cast<uint64_t>(V) : static_cast<uint64_t>(V);
            *this = FromMagnitude(V < 0, Magnitude);
        } else {
            *this = FromMagnitude(false, static_cast<uint64_t>(Value));
        }
    }

    // The value whose x87 memory image is these fields.
    static constexpr SoftExtended FromBits(uint16_t SignExponent, uint64_t Significand) {
        SoftExtended X;
        X.FSignificand = Significand;
        X.FSignExponent = SignExponent;
        return X;
    }

    constexpr uint16_t SignExponent() const { return FSignExponent; }
    constexpr uint64_t Significand() const { return FSignificand; }
    constexpr bool Negative() const { return (FSignExponent & rtl::soft::SignMask) != 0; }
    constexpr int32_t ExponentField() const { return FSignExponent & rtl::soft::ExponentMask; }

    constexpr rtl::soft::Kind Classify() const {
        using rtl::soft::Kind;
        const int32_t E = ExponentField();
        if (E == rtl::soft::TopExponent) {
            if ((FSignificand & rtl::soft::IntegerBit) == 0)
                return Kind::Unsupported;
            return (FSignificand << 1) == 0 ? Kind::Infinity : Kind::NaN;
        }
        if (E == 0)
            return FSignificand == 0 ? Kind::Zero : Kind::Finite;
        return (FSignificand & rtl::soft::IntegerBit) != 0 ? Kind::Finite : Kind::Unsupported;
    }

    // Changes only the sign, whatever the value is (fchs).
    constexpr SoftExtended operator-() const {
        return FromBits(static_cast<uint16_t>(FSignExponent ^ rtl::soft::SignMask), FSignificand);
    }
    constexpr SoftExtended operator+() const { return *this; }

    constexpr SoftExtended& operator+=(SoftExtended B);
    constexpr SoftExtended& operator-=(SoftExtended B);
    constexpr SoftExtended& operator*=(SoftExtended B);
    constexpr SoftExtended& operator/=(SoftExtended B);

private:
    static constexpr SoftExtended FromMagnitude(bool Negative, uint64_t Magnitude) {
        if (Magnitude == 0)
            return FromBits(0, 0);
        const int Shift = std::countl_zero(Magnitude);
        const auto Exponent = static_cast<uint16_t>(rtl::soft::Bias + 63 - Shift);
        return FromBits(static_cast<uint16_t>(Exponent | (Negative ? rtl::soft::SignMask : 0)),
                        Magnitude << Shift);
    }

    // The x87 memory image: significand (integer bit included), then sign and
    // 15-bit biased exponent.
    uint64_t FSignificand;
    uint16_t FSignExponent;
};

static_assert(std::is_trivially_copyable_v<SoftExtended>);
static_assert(std::is_standard_layout_v<SoftExtended>);

namespace rtl::soft {

// A finite non-zero value as significand M (integer bit set) and exponent E:
// the value is M x 2^(E - Bias - 63). Denormals are normalised, so E may be
// below 1.
struct Unpacked {
    bool Negative;
    int32_t Exponent;
    uint64_t Significand;
};

constexpr Unpacked Unpack(SoftExtended X) {
    uint64_t M = X.Significand();
    int32_t E = X.ExponentField();
    if (E == 0) { // denormal or pseudo-denormal: the exponent of the smallest normal
        const int Shift = std::countl_zero(M);
        M <<= Shift;
        E = 1 - Shift;
    }
    return {X.Negative(), E, M};
}

constexpr uint16_t SignOf(bool Negative) {
    return Negative ? SignMask : uint16_t{0};
}

constexpr SoftExtended Zero(bool Negative) {
    return SoftExtended::FromBits(SignOf(Negative), 0);
}

constexpr SoftExtended Infinity(bool Negative) {
    return SoftExtended::FromBits(static_cast<uint16_t>(SignOf(Negative) | TopExponent),
                                  IntegerBit);
}

// The default NaN of an invalid operation ("real indefinite").
constexpr SoftExtended Indefinite() {
    return SoftExtended::FromBits(IndefiniteSignExponent, IndefiniteSignificand);
}

constexpr SoftExtended Quieted(SoftExtended X) {
    return SoftExtended::FromBits(X.SignExponent(), X.Significand() | QuietBit);
}

constexpr int LeadingZeros(U128 S) {
    const uint64_t High = HighWord(S);
    return High != 0 ? std::countl_zero(High) : 64 + std::countl_zero(LowWord(S));
}

// S shifted right by N bits, every bit shifted out folded into bit 0.
constexpr U128 ShiftRightSticky(U128 S, int32_t N) {
    if (N <= 0)
        return S;
    if (N >= 128)
        return S != 0 ? 1 : 0;
    const bool Lost = ShiftLeft(S, 128 - N) != 0;
    return ShiftRight(S, N) | (Lost ? 1 : 0);
}

// The value S x 2^(E - Bias - 127), S with bit 127 set, rounded once to
// nearest even: to 64 bits, or to the denormal grid below the smallest
// normal; infinity beyond the largest finite value.
[[gnu::always_inline]] constexpr SoftExtended RoundPack(bool Negative, int32_t E, U128 S) {
    if (E >= TopExponent)
        return Infinity(Negative);
    if (E <= 0) {
        S = ShiftRightSticky(S, 1 - E);
        E = 0;
    }
    auto M = static_cast<uint64_t>(S >> 64);
    const auto Rest = static_cast<uint64_t>(S);
    constexpr uint64_t Half = uint64_t{1} << 63;
    if (Rest > Half || (Rest == Half && (M & 1) != 0)) {
        ++M;
        if (M == 0) { // carried out of the significand
            M = IntegerBit;
            if (++E >= TopExponent)
                return Infinity(Negative);
        } else if (E == 0 && (M & IntegerBit) != 0) {
            E = 1; // the largest denormal rounded up to the smallest normal
        }
    }
    return SoftExtended::FromBits(static_cast<uint16_t>(SignOf(Negative) | E), M);
}

// S (non-zero) brought to bit 127 first.
[[gnu::always_inline]] constexpr SoftExtended NormaliseRoundPack(bool Negative, int32_t E, U128 S) {
    const int Shift = LeadingZeros(S);
    return RoundPack(Negative, E - Shift, ShiftLeft(S, Shift));
}

// NaN operands, as the x87 treats them: an unsupported encoding gives the
// default NaN whatever the other operand is; a quiet NaN wins over a
// signalling one; of two of the same kind the larger significand wins, and of
// equal significands the positive one. The result is always quiet.
constexpr SoftExtended PropagateNaN(SoftExtended A, SoftExtended B) {
    const Kind KA = A.Classify();
    const Kind KB = B.Classify();
    if (KA == Kind::Unsupported || KB == Kind::Unsupported)
        return Indefinite();
    if (KA != Kind::NaN)
        return Quieted(B);
    if (KB != Kind::NaN)
        return Quieted(A);
    const bool QuietA = (A.Significand() & QuietBit) != 0;
    const bool QuietB = (B.Significand() & QuietBit) != 0;
    if (QuietA != QuietB)
        return QuietA ? A : B;
    if (A.Significand() != B.Significand())
        return Quieted(A.Significand() > B.Significand() ? A : B);
    return Quieted(A.Negative() ? B : A);
}

constexpr bool IsNaNOrUnsupported(Kind K) {
    return K == Kind::NaN || K == Kind::Unsupported;
}

// The special operands of a function defined from 0 to +infinity (the
// square root, the logarithm), as the x87 treats them: an unsupported
// encoding gives the default NaN, a NaN itself quieted (its sign kept),
// +infinity itself; zeros and the values below them give what the function
// names. Nothing for a positive finite operand.
constexpr std::optional<SoftExtended> SpecialOperand(SoftExtended X, SoftExtended AtZero,
                                                     SoftExtended BelowZero) {
    const Kind K = X.Classify();
    if (K == Kind::Unsupported)
        return Indefinite();
    if (K == Kind::NaN)
        return Quieted(X);
    if (K == Kind::Zero)
        return AtZero;
    if (X.Negative())
        return BelowZero;
    if (K == Kind::Infinity)
        return X;
    return std::nullopt;
}

// A finite operand passed through unchanged, except that a pseudo-denormal
// comes out in its normal encoding, as the hardware stores it.
constexpr SoftExtended Canonical(SoftExtended X) {
    if (X.ExponentField() == 0 && (X.Significand() & IntegerBit) != 0)
        return SoftExtended::FromBits(static_cast<uint16_t>(X.SignExponent() | 1), X.Significand());
    return X;
}

// Both operands normal, the common case, recognised without classifying.
constexpr bool BothNormal(SoftExtended A, SoftExtended B) {
    const auto EA = static_cast<uint32_t>(A.ExponentField() - 1);
    const auto EB = static_cast<uint32_t>(B.ExponentField() - 1);
    // Fields 1 .. MaxFiniteExponent, less 1, fall below MaxFiniteExponent;
    // 0 wraps to the top.
    return EA < MaxFiniteExponent && EB < MaxFiniteExponent &&
           (A.Significand() & B.Significand() & IntegerBit) != 0;
}

constexpr Unpacked UnpackNormal(SoftExtended X) {
    return {X.Negative(), X.ExponentField(), X.Significand()};
}
} // namespace rtl::soft
