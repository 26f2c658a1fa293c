#pragma once

// The program's real type: the x87 80-bit extended format (64-bit significand
// with an explicit integer bit, 15-bit exponent). Every number the program
// draws or prints depends on it.
//
// Two forms, one spelling. Where long double is the x87 format (x86-64 with
// GCC or Clang) Extended is long double. Elsewhere (aarch64, WebAssembly,
// MSVC), or when CMake's PVORBEL_SOFT_EXTENDED is ON, it is SoftExtended
// (rtl/SoftExtended.h): the same format computed with integers, bit for bit
// the hardware's results, except that its logarithm is correctly rounded
// where the hardware's may be one unit in the last place off. In both forms
// an Extended is trivially copyable and its first 10 bytes are the x87
// memory image. Code written with Extended compiles to either form when it
// keeps to this:
//
//   constants     1e-10_x, 0.5_x, 3_x, 0x1.8p63_x: rounded once from the
//                 text to the x87 format (1e-10L would go through another
//                 format where long double is not the x87 one)
//   integers      convert implicitly and exactly (int32_t, int64_t,
//                 uint64_t); back with Round, Round32 and NearestInt
//                 (rtl/Round.h)
//   arithmetic    + - * / and unary -, == != < <= > >= (false but != when
//                 a NaN takes part), each rounded once to nearest even
//   functions     Abs, Sqrt, Ln, Frexp, Ldexp, NextAfter, SignBit, IsNaN,
//                 IsInf, IsFinite, called unqualified (never std::fabs ...)
//   checked       FAdd, FSub, FMul, FDiv, FSqrt, FLn (rtl/FloatOps.h)
//   limits        std::numeric_limits<Extended>
//   bits          ExtendedFromBits(SignExponent, Significand), X87SignExponent,
//                 X87Significand
//
// The functions also exist for long double where that is the x87 format, with
// LongDoubleFromBits, AsLongDouble and AsSoftExtended, so that tests and
// benchmarks can hold the two forms side by side.

#include "rtl/SoftExtended.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

// True where long double is the x87 format.
#define PVORBEL_LONG_DOUBLE_IS_X87 (LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384)

#if defined(PVORBEL_SOFT_EXTENDED) || !PVORBEL_LONG_DOUBLE_IS_X87
#define PVORBEL_EXTENDED_IS_SOFT 1
#else
#define PVORBEL_EXTENDED_IS_SOFT 0
#endif

#if PVORBEL_LONG_DOUBLE_IS_X87

inline long double Abs(long double X) {
    return std::fabs(X);
}
inline long double Sqrt(long double X) {
    return std::sqrt(X);
}
// The C library's logl: on x86-64 the x87's fyl2x, within one unit in the
// last place.
inline long double Ln(long double X) {
    return std::log(X);
}
inline long double Frexp(long double X, int* E) {
    return std::frexp(X, E);
}
inline long double Ldexp(long double X, int N) {
    return std::ldexp(X, N);
}
inline long double NextAfter(long double X, long double Y) {
    return std::nextafter(X, Y);
}
inline bool SignBit(long double X) {
    return std::signbit(X);
}
inline bool IsNaN(long double X) {
    return std::isnan(X);
}
inline bool IsInf(long double X) {
    return std::isinf(X);
}
inline bool IsFinite(long double X) {
    return std::isfinite(X);
}

inline uint16_t X87SignExponent(long double X) {
    uint16_t SignExponent = 0;
    std::memcpy(&SignExponent, reinterpret_cast<const unsigned char*>(&X) + 8, 2);
    return SignExponent;
}
inline uint64_t X87Significand(long double X) {
    uint64_t Significand = 0;
    std::memcpy(&Significand, &X, 8);
    return Significand;
}
inline long double LongDoubleFromBits(uint16_t SignExponent, uint64_t Significand) {
    long double X = 0;
    std::memcpy(&X, &Significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&X) + 8, &SignExponent, 2);
    return X;
}

// A value from one form to the other, bit for bit.
inline long double AsLongDouble(SoftExtended X) {
    return LongDoubleFromBits(X.SignExponent(), X.Significand());
}
inline SoftExtended AsSoftExtended(long double X) {
    return SoftExtended::FromBits(X87SignExponent(X), X87Significand(X));
}

#endif

#if PVORBEL_EXTENDED_IS_SOFT

using Extended = SoftExtended;

#include "rtl/SoftLiteral.h"

consteval Extended operator""_x(const char* Text) {
    return rtl::soft::literal::Parse(Text);
}

constexpr Extended ExtendedFromBits(uint16_t SignExponent, uint64_t Significand) {
    return SoftExtended::FromBits(SignExponent, Significand);
}

#else

using Extended = long double;

// The compiler rounds the literal's text once, straight to the x87 format.
consteval Extended operator""_x(long double Value) {
    return Value;
}
consteval Extended operator""_x(unsigned long long Value) {
    return static_cast<Extended>(Value);
}

inline Extended ExtendedFromBits(uint16_t SignExponent, uint64_t Significand) {
    return LongDoubleFromBits(SignExponent, Significand);
}

#endif

static_assert(std::numeric_limits<Extended>::is_iec559, "Extended must be IEEE-style");
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must have the 64-bit significand of the x87 format");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must have the 15-bit exponent of the x87 format");
static_assert(std::is_trivially_copyable_v<Extended>);
