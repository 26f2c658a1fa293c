#pragma once

#include "rtl/Extended.h"

#include <cstdint>

// Round to the nearest integer, ties to even (2.5 gives 2, 3.5 gives 4).
// A value outside the signed 64-bit range, or a NaN, raises the
// invalid-operation error. Callers that need 32 bits keep the low 32 bits.
int64_t Round(Extended X);

// The low 32 bits of V, read as signed: the run-time's 32-bit integers wrap.
constexpr int32_t Low32(int64_t V) {
    return static_cast<int32_t>(static_cast<uint32_t>(V));
}

// The low 32 bits of Round(X), read as signed: pixel coordinates wrap, as the
// run-time's 32-bit integers do.
int32_t Round32(Extended X);
