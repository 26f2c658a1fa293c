#pragma once

#include "core/URN.h"
#include "rtl/Extended.h"

#include <cstdint>
#include <span>

struct TXY {
    Extended X, Y;
};

struct TSums {
    Extended Sx, Sy, Sxx, Syy, Sxy;
};

struct TLine {
    Extended A, B;
};

struct TSegment {
    Extended X1, Y1, X2, Y2;
};

TXY MakePoint(Extended R, TNormalRN& Gen);
TSums Accumulate(std::span<const TXY> Pts);
Extended Coefficient(const TSums& S, int32_t N);
TLine FitLine(const TSums& S, int32_t N);
TSegment ClipLine(Extended A, Extended B);
