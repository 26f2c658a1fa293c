#pragma once

// An Extended as exact decimal text for files that other programs read back:
// 21 significant digits, which tell every Extended apart (reading them back
// to the nearest Extended gives the same value), in the C library's %.20Le
// form whatever the locale:
//
//   -1.23456789012345678901e-03
//
// a "-" only for a set sign bit, a full stop, 20 digits after it, "e", the
// exponent's sign and at least two exponent digits. Zero is
// "0.00000000000000000000e+00"; infinities and NaNs are "inf" and "nan",
// with a "-" for a set sign bit.

#include "rtl/Extended.h"

#include <cstddef>
#include <string>

// The longest text: "-" 1 "." 20 digits "e-4951".
inline constexpr std::size_t Decimal21MaxLength = 29;

// Writes the text to Out (at least Decimal21MaxLength bytes, no terminating
// NUL) and returns the end of what it wrote.
char* WriteDecimal21(Extended Value, char* Out);

std::string Decimal21(Extended Value);
