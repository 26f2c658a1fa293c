#pragma once

// Extended arithmetic that reports the x87 exceptions the program treats as
// errors: invalid operation, division by zero and overflow. Underflow,
// denormals and inexact results pass silently.
//
// Each operation is rounded once, exactly as the plain operator would be; the
// checks look only at the operands and the rounded result, so they cannot
// change a value. They are explicit rather than read from the status word
// because the compiler is free to move arithmetic across a status-word read.

#include "rtl/Exception.h"
#include "rtl/Extended.h"

#include <cmath>

namespace fpcheck {

inline bool Finite(Extended X) {
    return std::isfinite(X);
}

// A NaN result from non-NaN operands is an invalid operation; an infinite
// result from finite operands is an overflow.
inline Extended Checked(Extended R, Extended A, Extended B) {
    if (std::isnan(R) && !std::isnan(A) && !std::isnan(B))
        RaiseInvalidOp();
    if (std::isinf(R) && Finite(A) && Finite(B))
        RaiseOverflow();
    return R;
}

} // namespace fpcheck

inline Extended FAdd(Extended A, Extended B) {
    return fpcheck::Checked(A + B, A, B);
}
inline Extended FSub(Extended A, Extended B) {
    return fpcheck::Checked(A - B, A, B);
}
inline Extended FMul(Extended A, Extended B) {
    return fpcheck::Checked(A * B, A, B);
}

// 0/0 is invalid, x/0 with x finite and non-zero is a division by zero; an
// infinite or NaN dividend passes through as the x87 lets it (inf/0 = inf).
inline Extended FDiv(Extended A, Extended B) {
    if (B == 0.0L && fpcheck::Finite(A)) {
        if (A == 0.0L)
            RaiseInvalidOp();
        RaiseZeroDivide();
    }
    return fpcheck::Checked(A / B, A, B);
}

// The square root of a negative number is invalid (-0 is not negative).
inline Extended FSqrt(Extended X) {
    if (X < 0.0L)
        RaiseInvalidOp();
    return std::sqrt(X);
}

// ln of a negative number is invalid, ln 0 a division by zero (as fyl2x).
inline Extended FLn(Extended X) {
    if (X < 0.0L)
        RaiseInvalidOp();
    if (X == 0.0L)
        RaiseZeroDivide();
    return std::log(X);
}
