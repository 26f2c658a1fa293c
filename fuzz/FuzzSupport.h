#pragma once

// Shared checks of the conversion fuzzers. A failed check prints what it saw
// and aborts, which libFuzzer reports as a crash with the input saved.

#include "rtl/Convert.h"
#include "rtl/Exception.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace fuzz {

inline void Require(bool Condition, const char* What, std::string_view Detail = {}) {
    if (Condition)
        return;
    std::fprintf(stderr, "check failed: %s\n  [%.*s]\n", What, static_cast<int>(Detail.size()),
                 Detail.data());
    std::abort();
}

// Separators the fuzzers pick from: ASCII, multi-byte UTF-8, NUL and space,
// and code points that are no Unicode scalar values.
inline constexpr char32_t Separators[16] = {
    U'.', U',', U'\u066B', U'\u00B7', U'\u30FB',        U'\U0001F600',      U'\'',    U'\0', U' ',
    U'E', U'5', U'-',      U'_',      char32_t{0xD800}, char32_t{0x110000}, U'\u2396'};

inline char32_t PickSeparator(uint8_t Byte) {
    return Separators[Byte % 16];
}

// The UTF-8 form of a separator; what is no Unicode scalar value is U+FFFD.
inline std::string Utf8(char32_t C) {
    if (C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF))
        return "\xef\xbf\xbd";
    std::string Out;
    auto Put = [&Out](uint32_t Byte) { Out.push_back(static_cast<char>(Byte)); };
    if (C < 0x80) {
        Put(C);
    } else if (C < 0x800) {
        Put(0xC0 | (C >> 6));
        Put(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
        Put(0xE0 | (C >> 12));
        Put(0x80 | ((C >> 6) & 0x3F));
        Put(0x80 | (C & 0x3F));
    } else {
        Put(0xF0 | (C >> 18));
        Put(0x80 | ((C >> 12) & 0x3F));
        Put(0x80 | ((C >> 6) & 0x3F));
        Put(0x80 | (C & 0x3F));
    }
    return Out;
}

// A separator that can also be read as part of a number makes written texts
// ambiguous; the program only ever uses its locale's separator, never these.
inline bool Unambiguous(char32_t Separator) {
    return !(Separator >= U'0' && Separator <= U'9') && Separator != U'+' && Separator != U'-' &&
           Separator != U'E' && Separator != U'e';
}

// Writing X with P digits and reading the text back gives a value within the
// rounding of P digits (plus the reading's own rounding), or, just below the
// largest Extended, a text that rounds up beyond it and is rejected. At 18
// digits and outside the denormals the text written again is the same.
inline void CheckRoundTrip(Extended X, int P, char32_t Separator) {
    if (!std::isfinite(X) || !Unambiguous(Separator))
        return;
    const std::string Text = FloatToStrF(X, P, Separator);
    const Extended Magnitude = std::fabs(X);
    const Extended DigitError = std::pow(10.0L, static_cast<Extended>(1 - P));
    Extended Y = 0;
    try {
        Y = StrToFloat(Text, Separator);
    } catch (const Exception&) {
        Require(Magnitude > std::numeric_limits<Extended>::max() * (1 - DigitError),
                "only a value next to the largest may be written beyond it", Text);
        return;
    }
    const Extended Bound =
        Magnitude * (DigitError + 0x1p-63L) + std::numeric_limits<Extended>::denorm_min();
    Require(std::fabs(Y - X) <= Bound, "read back within the precision", Text);
    Require(std::signbit(Y) == std::signbit(X) || X == 0, "read back with its sign", Text);
    if (P == 18 && Magnitude >= std::numeric_limits<Extended>::min())
        Require(FloatToStrF(Y, 18, Separator) == Text, "written again the same", Text);
}

inline void CheckRejection(const Exception& E, std::string_view Text, std::string_view Suffix) {
    Require(E.Message() == "'" + std::string(Text) + "' " + std::string(Suffix),
            "rejection message with the text as typed", E.Message());
}

} // namespace fuzz
