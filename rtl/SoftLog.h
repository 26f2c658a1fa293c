#pragma once

// The slow evaluation of the software Extended's logarithm (Ln, in
// rtl/SoftLog.cpp), open to the tests: it decides only rarely in use.

#include "rtl/SoftExtended.h"

#include <bit>
#include <cstddef>

namespace rtl::soft {

// The slow evaluation alone for a positive finite X other than 1, with Count
// words of 64 bits (the first for the integer part): false when it cannot
// decide the rounding at that precision.
bool SlowLog(SoftExtended X, size_t Count, SoftExtended& Out);

// The slow evaluation tries SlowCountFirst words, then about twice as many
// each time up to SlowCountLast (256 fraction bits, then 512, ..., 4096).
inline constexpr size_t SlowCountFirst = 5;
inline constexpr size_t SlowCountLast = 65;
static_assert((SlowCountLast - 1) % (SlowCountFirst - 1) == 0 &&
                  std::has_single_bit((SlowCountLast - 1) / (SlowCountFirst - 1)),
              "the doubling from the first count must reach the last");

struct LogResult {
    SoftExtended Value;
    bool Decided; // proven correctly rounded
};

// The logarithm of a positive finite X other than 1 with the slow
// evaluation stopped after LastCount words (at least 2); Ln is this with
// LastCount = SlowCountLast.
//
// When even the last precision cannot decide, the result is the rounding of
// the last value computed, which lies within the error allowance of ln x:
// the nearest Extended or, were ln x within 2^-4000 of a halfway point, its
// neighbour across it. That case is not known to be reachable: at 4096 bits
// the allowance is under 2^-4060 absolute, |ln x| >= 2^-65 for every x != 1,
// and for the 2^78 positive finite inputs the closest approach of ln x to a
// halfway point is expected near 2^-143 relative (ln x behaves as a random
// number beyond its 65th bit); values near 1, where ln(1 + e) = e - e^2/2 +
// e^3/3 - ... can fall on a halfway point to its first two terms, stay
// e^3/3 away, which 256 bits already resolve. Ln raises nothing, like the
// rest of the software Extended, so it gives the rounding rather than an
// error. Lower caps reach the case in the tests.
LogResult CappedLog(SoftExtended X, size_t LastCount);

} // namespace rtl::soft
