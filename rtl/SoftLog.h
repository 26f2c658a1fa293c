#pragma once

// The logarithm of the software Extended (rtl/SoftLog.cpp), with its slow
// evaluation open to the tests: it decides only rarely in use.

#include "rtl/SoftExtended.h"

#include <cstddef>

namespace rtl::soft {

// ln X, correctly rounded; the special values as the C library's logl gives
// them on the x87 (ln of a negative number is its positive default NaN).
SoftExtended Log(SoftExtended X);

// The slow evaluation alone for a positive finite X other than 1, with Count
// words of 64 bits (the first for the integer part): false when it cannot
// decide the rounding at that precision.
bool SlowLog(SoftExtended X, size_t Count, SoftExtended& Out);

} // namespace rtl::soft
