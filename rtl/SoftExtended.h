#pragma once

// The x87 80-bit extended format computed with integers, for processors whose
// long double is another format (and, on x86-64, to test it against the
// hardware). It gives what the x87 gives with 64-bit precision control and
// round to nearest even, bit for bit, including denormals, signed zeros,
// infinities, NaN propagation and the default NaN of an invalid operation.
// Nothing here raises: like the hardware with its exceptions masked, an
// invalid operation gives the default NaN and an overflow an infinity;
// rtl/FloatOps.h turns those into errors.
//
// Method (one for every operation): unpack each operand into sign, exponent
// and 64-bit integer significand; form the exact result, or a 128-bit one
// whose lowest bit stands for everything further down ("sticky"); round once
// to 64 bits, or to fewer where the result is a denormal; pack.
// Known answer: 1 / 3 = 0xAAAAAAAAAAAAAAAB x 2^-65, the same as the x87's.
//
// The encodings the x87 rejects as operands (unnormals, pseudo-infinities,
// pseudo-NaNs) give the default NaN as they do on the hardware, and compare
// unordered; pseudo-denormals count as the denormal-range values they stand
// for.

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <type_traits>

#include "rtl/SoftWide.h"

static_assert(std::endian::native == std::endian::little,
              "the x87 memory image is little-endian: significand first, then sign and exponent");

namespace rtl::soft {

inline constexpr int32_t Bias = 16383;
inline constexpr int32_t TopExponent = 0x7FFF; // infinities and NaNs
inline constexpr uint16_t SignMask = 0x8000;
inline constexpr uint64_t IntegerBit = uint64_t{1} << 63;
inline constexpr uint64_t QuietBit = uint64_t{1} << 62;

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
    constexpr int32_t ExponentField() const { return FSignExponent & 0x7FFF; }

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
    return SoftExtended::FromBits(0xFFFF, 0xC000000000000000);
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
    return EA < 0x7FFE && EB < 0x7FFE && (A.Significand() & B.Significand() & IntegerBit) != 0;
}

constexpr Unpacked UnpackNormal(SoftExtended X) {
    return {X.Negative(), X.ExponentField(), X.Significand()};
}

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
    const Kind K = X.Classify();
    if (K == Kind::Unsupported)
        return Indefinite();
    if (K == Kind::NaN)
        return Quieted(X);
    if (K == Kind::Zero)
        return X; // sqrt(-0) = -0
    if (X.Negative())
        return Indefinite();
    if (K == Kind::Infinity)
        return X;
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

// Compare (below) when an operand is zero, infinite, a NaN, denormal or
// unsupported.
[[gnu::noinline]] constexpr int CompareSpecial(SoftExtended A, SoftExtended B) {
    const Kind KA = A.Classify();
    const Kind KB = B.Classify();
    if (IsNaNOrUnsupported(KA) || IsNaNOrUnsupported(KB))
        return 2;
    // Magnitude keys in the order of the values; a pseudo-denormal keys as
    // the normal it equals.
    auto Key = [](SoftExtended X, Kind K) -> U128 {
        if (K == Kind::Zero)
            return 0;
        const int32_t E =
            X.ExponentField() == 0 && (X.Significand() & IntegerBit) != 0 ? 1 : X.ExponentField();
        return (static_cast<U128>(E) << 64) | X.Significand();
    };
    const U128 MA = Key(A, KA);
    const U128 MB = Key(B, KB);
    if (MA == 0 && MB == 0)
        return 0;
    const bool NA = A.Negative() && MA != 0;
    const bool NB = B.Negative() && MB != 0;
    if (NA != NB)
        return NA ? -1 : 1;
    if (MA == MB)
        return 0;
    return (MA < MB) != NA ? -1 : 1;
}

// -1, 0 or 1 as A is below, equal to or above B; 2 when unordered (a NaN or
// an unsupported encoding).
[[gnu::always_inline]] constexpr int Compare(SoftExtended A, SoftExtended B) {
    if (BothNormal(A, B)) [[likely]] {
        if (A.Negative() != B.Negative())
            return A.Negative() ? -1 : 1;
        if (A.ExponentField() == B.ExponentField() && A.Significand() == B.Significand())
            return 0;
        const bool Smaller = A.ExponentField() != B.ExponentField()
                                 ? A.ExponentField() < B.ExponentField()
                                 : A.Significand() < B.Significand();
        return Smaller != A.Negative() ? -1 : 1;
    }
    return CompareSpecial(A, B);
}

// The integer nearest X, ties to even, when it lies in the signed 64-bit
// range; false for anything else, NaNs included.
constexpr bool NearestInteger(SoftExtended X, int64_t& Out) {
    const Kind K = X.Classify();
    if (K == Kind::Zero) {
        Out = 0;
        return true;
    }
    if (K != Kind::Finite)
        return false;
    const Unpacked U = Unpack(X);
    const int32_t Shift = Bias + 63 - U.Exponent; // value = M / 2^Shift
    uint64_t Magnitude = 0;
    if (Shift <= 0) {
        if (Shift < 0 || !U.Negative || U.Significand != IntegerBit)
            return false;
        Out = std::numeric_limits<int64_t>::min(); // exactly -2^63
        return true;
    }
    if (Shift <= 64) {
        Magnitude = Shift == 64 ? 0 : U.Significand >> Shift;
        const uint64_t Fraction = Shift == 64 ? U.Significand : U.Significand << (64 - Shift);
        constexpr uint64_t Half = uint64_t{1} << 63;
        if (Fraction > Half || (Fraction == Half && (Magnitude & 1) != 0))
            ++Magnitude;
    } // else below 1/2: 0
    if (U.Negative) {
        if (Magnitude > IntegerBit)
            return false;
        Out = static_cast<int64_t>(0 - Magnitude);
    } else {
        if (Magnitude >= IntegerBit)
            return false;
        Out = static_cast<int64_t>(Magnitude);
    }
    return true;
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

// Comparisons with NaN semantics: everything but != is false when unordered.
constexpr bool operator==(SoftExtended A, SoftExtended B) {
    return rtl::soft::Compare(A, B) == 0;
}
constexpr bool operator<(SoftExtended A, SoftExtended B) {
    return rtl::soft::Compare(A, B) == -1;
}
constexpr bool operator>(SoftExtended A, SoftExtended B) {
    return rtl::soft::Compare(A, B) == 1;
}
constexpr bool operator<=(SoftExtended A, SoftExtended B) {
    const int C = rtl::soft::Compare(A, B);
    return C == -1 || C == 0;
}
constexpr bool operator>=(SoftExtended A, SoftExtended B) {
    const int C = rtl::soft::Compare(A, B);
    return C == 1 || C == 0;
}

// The functions of both forms (see rtl/Extended.h), for the software form.
constexpr uint16_t X87SignExponent(SoftExtended X) {
    return X.SignExponent();
}
constexpr uint64_t X87Significand(SoftExtended X) {
    return X.Significand();
}
constexpr SoftExtended Abs(SoftExtended X) {
    return SoftExtended::FromBits(static_cast<uint16_t>(X.SignExponent() & 0x7FFF),
                                  X.Significand());
}
constexpr SoftExtended Sqrt(SoftExtended X) {
    return rtl::soft::Sqrt(X);
}
constexpr bool SignBit(SoftExtended X) {
    return X.Negative();
}
// An unsupported encoding counts as a NaN, as it compares unordered.
constexpr bool IsNaN(SoftExtended X) {
    return rtl::soft::IsNaNOrUnsupported(X.Classify());
}
constexpr bool IsInf(SoftExtended X) {
    return X.Classify() == rtl::soft::Kind::Infinity;
}
constexpr bool IsFinite(SoftExtended X) {
    const rtl::soft::Kind K = X.Classify();
    return K == rtl::soft::Kind::Zero || K == rtl::soft::Kind::Finite;
}

// The natural logarithm, correctly rounded (rtl/SoftLog.cpp).
SoftExtended Ln(SoftExtended X);

// X = F x 2^E with |F| in [1/2, 1); zeros and infinities come back as they
// are with E = 0, NaNs quieted (as the C library's x + x does).
constexpr SoftExtended Frexp(SoftExtended X, int* E) {
    if (X.Classify() != rtl::soft::Kind::Finite) {
        *E = 0;
        return X.Classify() == rtl::soft::Kind::NaN ? rtl::soft::Quieted(X) : X;
    }
    const rtl::soft::Unpacked U = rtl::soft::Unpack(X);
    *E = U.Exponent - (rtl::soft::Bias - 1);
    return SoftExtended::FromBits(
        static_cast<uint16_t>(rtl::soft::SignOf(U.Negative) | (rtl::soft::Bias - 1)),
        U.Significand);
}

// X x 2^N rounded once, as the hardware's scaling does.
constexpr SoftExtended Ldexp(SoftExtended X, int N) {
    if (X.Classify() != rtl::soft::Kind::Finite)
        return X.Classify() == rtl::soft::Kind::NaN ? rtl::soft::Quieted(X) : X;
    const rtl::soft::Unpacked U = rtl::soft::Unpack(X);
    // Beyond these every result is zero or infinite anyway; the clamp keeps
    // the exponent sum from overflowing.
    const int32_t Scale = N < -70000 ? -70000 : (N > 70000 ? 70000 : N);
    return rtl::soft::RoundPack(U.Negative, U.Exponent + Scale,
                                static_cast<rtl::soft::U128>(U.Significand) << 64);
}

// The neighbour of X in the direction of Y.
constexpr SoftExtended NextAfter(SoftExtended X, SoftExtended Y) {
    using namespace rtl::soft;
    const int C = Compare(X, Y);
    if (C == 2)
        return X + Y;
    if (C == 0)
        return Y;
    if (X.Classify() == Kind::Zero)
        return SoftExtended::FromBits(SignOf(C == 1), 1);
    const SoftExtended V = Canonical(X);
    uint64_t M = V.Significand();
    int32_t E = V.ExponentField();
    if ((C == -1) != X.Negative()) { // away from zero
        if (E == TopExponent)
            return X;
        if (++M == 0) {
            M = IntegerBit;
            ++E;
        } else if (E == 0 && M == IntegerBit) {
            E = 1;
        }
    } else if (E == TopExponent) {
        M = ~uint64_t{0};
        E = TopExponent - 1;
    } else if (E > 1 && M == IntegerBit) {
        M = ~uint64_t{0};
        --E;
    } else {
        if (--M < IntegerBit && E == 1)
            E = 0;
    }
    return SoftExtended::FromBits(static_cast<uint16_t>(SignOf(X.Negative()) | E), M);
}

// Whether two values have the same memory image, bit for bit (where == holds
// +0 and -0 alike and a NaN unlike itself).
constexpr bool SameImage(SoftExtended A, SoftExtended B) {
    return A.SignExponent() == B.SignExponent() && A.Significand() == B.Significand();
}

// Test output: the memory image, sign and exponent field then significand.
std::ostream& operator<<(std::ostream& Os, SoftExtended X);

template <> class std::numeric_limits<SoftExtended> {
public:
    static constexpr bool is_specialized = true;
    static constexpr SoftExtended min() noexcept { return SoftExtended::FromBits(1, 1ULL << 63); }
    static constexpr SoftExtended max() noexcept { return SoftExtended::FromBits(0x7FFE, ~0ULL); }
    static constexpr SoftExtended lowest() noexcept { return -max(); }
    static constexpr int digits = 64;
    static constexpr int digits10 = 18;
    static constexpr int max_digits10 = 21;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr int radix = 2;
    static constexpr SoftExtended epsilon() noexcept {
        return SoftExtended::FromBits(0x3FFF - 63, 1ULL << 63);
    }
    static constexpr SoftExtended round_error() noexcept {
        return SoftExtended::FromBits(0x3FFE, 1ULL << 63);
    }
    static constexpr int min_exponent = -16381;
    static constexpr int min_exponent10 = -4931;
    static constexpr int max_exponent = 16384;
    static constexpr int max_exponent10 = 4932;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool has_signaling_NaN = true;
    static constexpr float_denorm_style has_denorm = denorm_present;
    static constexpr bool has_denorm_loss = false;
    static constexpr SoftExtended infinity() noexcept { return rtl::soft::Infinity(false); }
    static constexpr SoftExtended quiet_NaN() noexcept {
        return SoftExtended::FromBits(0x7FFF, 0xC000000000000000);
    }
    static constexpr SoftExtended signaling_NaN() noexcept {
        return SoftExtended::FromBits(0x7FFF, 0xA000000000000000);
    }
    static constexpr SoftExtended denorm_min() noexcept { return SoftExtended::FromBits(0, 1); }
    static constexpr bool is_iec559 = true;
    static constexpr bool is_bounded = true;
    static constexpr bool is_modulo = false;
    static constexpr bool traps = false;
    static constexpr bool tinyness_before = false;
    static constexpr float_round_style round_style = round_to_nearest;
};
