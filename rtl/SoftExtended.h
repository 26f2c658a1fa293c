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
//
// The parts, one job each: rtl/SoftFormat.h (the format, classification,
// unpacking, rounding and packing), rtl/SoftArithmetic.h (+ - * /),
// rtl/SoftSqrt.h, rtl/SoftCompare.h; the logarithm is rtl/SoftLog.cpp.

#include <cstdint>
#include <iosfwd>
#include <limits>

#include "rtl/SoftArithmetic.h"
#include "rtl/SoftCompare.h"
#include "rtl/SoftFormat.h"
#include "rtl/SoftSqrt.h"

namespace rtl::soft {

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

// The functions of both forms (see rtl/Extended.h), for the software form.
constexpr uint16_t X87SignExponent(SoftExtended X) {
    return X.SignExponent();
}
constexpr uint64_t X87Significand(SoftExtended X) {
    return X.Significand();
}
constexpr SoftExtended Abs(SoftExtended X) {
    return SoftExtended::FromBits(static_cast<uint16_t>(X.SignExponent() & rtl::soft::ExponentMask),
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
    static constexpr SoftExtended min() noexcept {
        return SoftExtended::FromBits(1, rtl::soft::IntegerBit);
    }
    static constexpr SoftExtended max() noexcept {
        return SoftExtended::FromBits(rtl::soft::MaxFiniteExponent, ~0ULL);
    }
    static constexpr SoftExtended lowest() noexcept { return -max(); }
    static constexpr int digits = 64;
    static constexpr int digits10 = 18;
    static constexpr int max_digits10 = 21;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr int radix = 2;
    static constexpr SoftExtended epsilon() noexcept {
        return SoftExtended::FromBits(rtl::soft::Bias - 63, rtl::soft::IntegerBit); // 2^-63
    }
    static constexpr SoftExtended round_error() noexcept {
        return SoftExtended::FromBits(rtl::soft::Bias - 1, rtl::soft::IntegerBit); // 1/2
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
        return SoftExtended::FromBits(rtl::soft::TopExponent,
                                      rtl::soft::IntegerBit | rtl::soft::QuietBit);
    }
    static constexpr SoftExtended signaling_NaN() noexcept {
        return SoftExtended::FromBits(rtl::soft::TopExponent,
                                      rtl::soft::IntegerBit | rtl::soft::QuietBit >> 1);
    }
    static constexpr SoftExtended denorm_min() noexcept { return SoftExtended::FromBits(0, 1); }
    static constexpr bool is_iec559 = true;
    static constexpr bool is_bounded = true;
    static constexpr bool is_modulo = false;
    static constexpr bool traps = false;
    static constexpr bool tinyness_before = false;
    static constexpr float_round_style round_style = round_to_nearest;
};
