#pragma once

#include "rtl/Extended.h"

#include <cstdint>

// Round to the nearest integer, ties to even (2.5 gives 2, 3.5 gives 4).
// A value outside the signed 64-bit range, or a NaN, raises the
// invalid-operation error. Round32 and Low32 below give the program's 32-bit
// views of the result.
int64_t Round(Extended X);

// The low 32 bits of V, read as signed: the run-time's 32-bit integers wrap.
constexpr int32_t Low32(int64_t V) {
    return static_cast<int32_t>(static_cast<uint32_t>(V));
}

// The low 32 bits of Round(X), read as signed: pixel coordinates wrap, as the
// run-time's 32-bit integers do.
int32_t Round32(Extended X);

// The same for the form that Extended is not, where both exist, so that tests
// can hold the two side by side.
int64_t Round(SoftExtended X);

// The nearest integer, ties to even, for |X| < 2^62 - 1, read off the bits
// (the form's counterpart of the x87 trick below).
constexpr int64_t NearestInt(SoftExtended X) {
    int64_t Out = 0;
    rtl::soft::NearestInteger(X, Out);
    return Out;
}

#if PVORBEL_LONG_DOUBLE_IS_X87
int64_t Round(long double X);

// Round to nearest, ties to even, of |V| < 2^62 - 1 without a library call:
// the sum V + 1.5 * 2^63 lies in [2^63, 2^64), where an x87 value's unit in
// the last place is 1, so its one rounding (to nearest even, the mode the
// program never changes) rounds V to an integer, which the significand then
// holds offset by 1.5 * 2^63. (From 2^62 - 1/2 on the sum rounds to 2^64 and
// the significand wraps: the fuzzer found 2^62 - 1/4 giving -2^62.) Round
// gives the same integer at several times the cost.
// Known answer: NearestInt(2.5) = 2, NearestInt(-3.5) = -4.
inline int64_t NearestInt(long double V) {
    const long double Shifted = V + 0x1.8p63L;
    return static_cast<int64_t>(X87Significand(Shifted) - 0xC000000000000000u);
}
#endif
