#pragma once

// Comparison of software Extended values, with the x87's unordered result for
// NaNs and unsupported encodings.

#include "rtl/SoftFormat.h"

namespace rtl::soft {

// Compare (below) when an operand is zero, infinite, a NaN, denormal or
// unsupported.
[[gnu::noinline]] constexpr int CompareSpecial(SoftExtended A, SoftExtended B) {
    const Kind KA = A.Classify();
    const Kind KB = B.Classify();
    if (IsNaNOrUnsupported(KA) || IsNaNOrUnsupported(KB))
        return 2;
    // Magnitude keys in the order of the values; a pseudo-denormal keys as
    // the normal it equals.
    auto Key = [](SoftExtended X, Kind K) -> U128 {
        if (K == Kind::Zero)
            return 0;
        const int32_t E =
            X.ExponentField() == 0 && (X.Significand() & IntegerBit) != 0 ? 1 : X.ExponentField();
        return (static_cast<U128>(E) << 64) | X.Significand();
    };
    const U128 MA = Key(A, KA);
    const U128 MB = Key(B, KB);
    if (MA == 0 && MB == 0)
        return 0;
    const bool NA = A.Negative() && MA != 0;
    const bool NB = B.Negative() && MB != 0;
    if (NA != NB)
        return NA ? -1 : 1;
    if (MA == MB)
        return 0;
    return (MA < MB) != NA ? -1 : 1;
}

// -1, 0 or 1 as A is below, equal to or above B; 2 when unordered (a NaN or
// an unsupported encoding).
[[gnu::always_inline]] constexpr int Compare(SoftExtended A, SoftExtended B) {
    if (BothNormal(A, B)) [[likely]] {
        if (A.Negative() != B.Negative())
            return A.Negative() ? -1 : 1;
        if (A.ExponentField() == B.ExponentField() && A.Significand() == B.Significand())
            return 0;
        const bool Smaller = A.ExponentField() != B.ExponentField()
                                 ? A.ExponentField() < B.ExponentField()
                                 : A.Significand() < B.Significand();
        return Smaller != A.Negative() ? -1 : 1;
    }
    return CompareSpecial(A, B);
}

} // namespace rtl::soft

// Comparisons with NaN semantics: everything but != is false when unordered.
constexpr bool operator==(SoftExtended A, SoftExtended B) {
    return rtl::soft::Compare(A, B) == 0;
}
constexpr bool operator<(SoftExtended A, SoftExtended B) {
    return rtl::soft::Compare(A, B) == -1;
}
constexpr bool operator>(SoftExtended A, SoftExtended B) {
    return rtl::soft::Compare(A, B) == 1;
}
constexpr bool operator<=(SoftExtended A, SoftExtended B) {
    const int C = rtl::soft::Compare(A, B);
    return C == -1 || C == 0;
}
constexpr bool operator>=(SoftExtended A, SoftExtended B) {
    const int C = rtl::soft::Compare(A, B);
    return C == 1 || C == 0;
}
