#pragma once

// The slow evaluation of the software Extended's logarithm (Ln, in
// rtl/SoftLog.cpp), open to the tests: it decides only rarely in use.

#include "rtl/SoftExtended.h"

#include <cstddef>

namespace rtl::soft {

// The slow evaluation alone for a positive finite X other than 1, with Count
// words of 64 bits (the first for the integer part): false when it cannot
// decide the rounding at that precision.
bool SlowLog(SoftExtended X, size_t Count, SoftExtended& Out);

} // namespace rtl::soft
