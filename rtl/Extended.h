#pragma once

#include <limits>

// The program's real type: the x87 80-bit extended format (64-bit significand,
// 15-bit exponent). Every number the program draws or prints depends on it.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::is_iec559, "Extended must be IEEE-style");
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must have the 64-bit significand of the x87 format");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must have the 15-bit exponent of the x87 format");
