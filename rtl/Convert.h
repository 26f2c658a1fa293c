#pragma once

// Text conversions of the run-time library. They never depend on the process
// locale: the decimal separator is always passed in. All text is UTF-8.

#include "rtl/Extended.h"

#include <cstdint>
#include <string>
#include <string_view>

// The messages of the two failed conversions: "'", the text as given, then
// one of these.
inline constexpr std::string_view NotAnIntegerTail = "' は整数ではありません";
inline constexpr std::string_view NotAFloatTail = "' は浮動小数点数ではありません";

// Leading spaces, an optional sign, then decimal digits or a "$", "0x", "0X",
// "x" or "X" prefix and hexadecimal digits (a 32-bit pattern read as signed).
// Raises Exception "'<S>' は整数ではありません" for anything else.
int32_t StrToInt(std::string_view S);

// The Extended value nearest to the decimal text (correctly rounded).
// Raises Exception "'<S>' は浮動小数点数ではありません" for an invalid text.
Extended StrToFloat(std::string_view S, char32_t DecimalSeparator = U'.');

// The general format with Precision significant digits (1..18).
std::string FloatToStrF(Extended Value, int Precision, char32_t DecimalSeparator = U'.');
