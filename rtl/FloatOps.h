#pragma once

// Extended arithmetic that reports the x87 exceptions the program treats as
// errors: invalid operation, division by zero and overflow. Underflow,
// denormals and inexact results pass silently.
//
// Each operation is rounded once, exactly as the plain operator would be; the
// checks look only at the operands and the rounded result, so they cannot
// change a value. They are explicit rather than read from the status word
// because the compiler is free to move arithmetic across a status-word read,
// and because the software form has none.

#include "rtl/Exception.h"
#include "rtl/Extended.h"

namespace fpcheck {

// A NaN result from non-NaN operands is an invalid operation; an infinite
// result from finite operands is an overflow.
template <typename T> T Checked(T R, T A, T B) {
    if (IsNaN(R) && !IsNaN(A) && !IsNaN(B))
        RaiseInvalidOp();
    if (IsInf(R) && IsFinite(A) && IsFinite(B))
        RaiseOverflow();
    return R;
}

template <typename T> T Add(T A, T B) {
    return Checked(A + B, A, B);
}
template <typename T> T Sub(T A, T B) {
    return Checked(A - B, A, B);
}
template <typename T> T Mul(T A, T B) {
    return Checked(A * B, A, B);
}

// 0/0 is invalid, x/0 with x finite and non-zero is a division by zero; an
// infinite or NaN dividend passes through as the x87 lets it (inf/0 = inf).
template <typename T> T Div(T A, T B) {
    if (B == T(0) && IsFinite(A)) {
        if (A == T(0))
            RaiseInvalidOp();
        RaiseZeroDivide();
    }
    return Checked(A / B, A, B);
}

// The square root of a negative number is invalid (-0 is not negative).
template <typename T> T SquareRoot(T X) {
    if (X < T(0))
        RaiseInvalidOp();
    return Sqrt(X);
}

// ln of a negative number is invalid, ln 0 a division by zero (as fyl2x).
template <typename T> T Logarithm(T X) {
    if (X < T(0))
        RaiseInvalidOp();
    if (X == T(0))
        RaiseZeroDivide();
    return Ln(X);
}

} // namespace fpcheck

inline Extended FAdd(Extended A, Extended B) {
    return fpcheck::Add(A, B);
}
inline Extended FSub(Extended A, Extended B) {
    return fpcheck::Sub(A, B);
}
inline Extended FMul(Extended A, Extended B) {
    return fpcheck::Mul(A, B);
}
inline Extended FDiv(Extended A, Extended B) {
    return fpcheck::Div(A, B);
}
inline Extended FSqrt(Extended X) {
    return fpcheck::SquareRoot(X);
}
inline Extended FLn(Extended X) {
    return fpcheck::Logarithm(X);
}
