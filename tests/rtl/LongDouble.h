#pragma once

// An Extended as the host's long double, for printing through the C library
// in tests: the same bits where long double is the x87 format, the same value
// where it is IEEE binary128 (whose range and precision hold every x87 value).

#include "rtl/Extended.h"

#include <cfloat>
#include <cmath>

inline long double ToLongDouble(Extended X) {
#if PVORBEL_LONG_DOUBLE_IS_X87
    return LongDoubleFromBits(X87SignExponent(X), X87Significand(X));
#else
    static_assert(LDBL_MANT_DIG >= 64 && LDBL_MIN_EXP <= -16381 && LDBL_MAX_EXP >= 16384,
                  "long double must hold every x87 value to print it");
    const bool Negative = SignBit(X);
    long double L = 0;
    if (IsNaN(X))
        L = NAN;
    else if (IsInf(X))
        L = INFINITY;
    else {
        const int Field = X87SignExponent(X) & 0x7FFF;
        L = std::ldexp(static_cast<long double>(X87Significand(X)),
                       (Field == 0 ? 1 : Field) - 16383 - 63);
    }
    return Negative ? -L : L;
#endif
}
