#include "rtl/Round.h"

#include "rtl/Exception.h"

#if PVORBEL_LONG_DOUBLE_IS_X87
int64_t Round(long double X) {
    // 2^63 is exact in Extended; every Extended at or above it in magnitude has
    // no fractional part, so the range check needs no rounding first.
    constexpr long double Limit = 9223372036854775808.0L;
    if (!(X >= -Limit && X < Limit))
        RaiseInvalidOp();
    // nearbyint rounds in the current mode, which the program never changes
    // from to-nearest-even; unlike lrint it never sets the inexact flag.
    const long double R = std::nearbyint(X);
    // Below 2^63 the spacing is 1/2, so 2^63 - 1/2 is an Extended and rounds
    // (to even) up to 2^63, just out of range.
    if (R >= Limit)
        RaiseInvalidOp();
    return static_cast<int64_t>(R);
}
#endif

// The integer read off the bits, rounded as the hardware's nearbyint does.
int64_t Round(SoftExtended X) {
    int64_t Out = 0;
    if (!rtl::soft::NearestInteger(X, Out))
        RaiseInvalidOp();
    return Out;
}

int32_t Round32(Extended X) {
    return Low32(Round(X));
}
