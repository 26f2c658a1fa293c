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

// A point made of deviates drawn elsewhere: X, and Z when the point takes a
// second deviate (|R| < 1). MakePoint is Normal for X, Normal for Z when
// Partners, then Point; t is worked out once here.
class TCorrelation {
public:
    explicit TCorrelation(Extended R);
    // Whether a point takes a second deviate.
    bool Partners() const { return FPartners; }
    TXY Point(Extended X, Extended Z) const;

private:
    Extended FR, FT;
    bool FPartners;
};
TSums Accumulate(std::span<const TXY> Pts);
// Accumulate carried on from sums S over more points: Accumulate is this
// from sums of 0, so the sums of a sample taken in pieces, in order, are its
// sums to the bit.
void AddToSums(TSums& S, std::span<const TXY> Pts);
Extended Coefficient(const TSums& S, int32_t N);
TLine FitLine(const TSums& S, int32_t N);
TSegment ClipLine(Extended A, Extended B);
