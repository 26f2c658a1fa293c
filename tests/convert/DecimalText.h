#pragma once

// Exact decimal texts of binary fractions, worked out digit by digit in base
// 10^9, to build inputs that sit exactly on (or a hair off) the points where
// rounding to Extended changes direction.

#include <cstdint>
#include <string>

// The exact value of M x 2^K as a plain decimal text ("12.375"), no exponent.
std::string ExactDecimal(uint64_t M, int K);

// The exact value of (M + 1/2) x 2^K: the point halfway between M x 2^K and
// (M + 1) x 2^K.
std::string HalfwayDecimal(uint64_t M, int K);

// The decimal integer text one less than Digits (a positive integer text).
std::string DecrementedInteger(std::string Digits);
