#include "core/UStat.h"

#include "rtl/Exception.h"
#include "rtl/FloatOps.h"

#include "core/UMatCalc.h"
#include "core/UTypeDefMat.h"

// X is a fresh deviate; Y = Z t + R X with t = sqrt(1 - R^2) and Z a second
// deviate, which gives correlation R. At |R| = 1 no second deviate is drawn.
// Known answer: R = 0 from a fresh generator gives (0.000356591581228988,
// -1.14743487544573) to 15 digits.
TXY MakePoint(Extended R, TNormalRN& Gen) {
    const TCorrelation C(R);
    const Extended X = Gen.Normal();
    const Extended Z = C.Partners() ? Gen.Normal() : 0.0_x;
    return C.Point(X, Z);
}

TCorrelation::TCorrelation(Extended R) : FR(R), FT(0.0_x), FPartners(Abs(R) < 1.0_x) {
    if (FPartners) {
        const Extended RR = R * R;
        const Extended T2 = 1.0_x - RR; // >= 0: RR cannot round above 1
        FT = Sqrt(T2);
    }
}

TXY TCorrelation::Point(Extended X, Extended Z) const {
    TXY P;
    P.X = X;
    if (FPartners) {
        const Extended ZT = Z * FT;
        const Extended RX = FR * X;
        P.Y = ZT + RX;
    } else if (FR > 0.0_x) {
        P.Y = X;
    } else {
        P.Y = -X;
    }
    return P;
}

// One pass in drawing order, each sum updated in a fixed order.
// Known answer: the five points of N = 5, R = 0 give Sx = -1.10129874684835.
TSums Accumulate(std::span<const TXY> Pts) {
    TSums S{0.0_x, 0.0_x, 0.0_x, 0.0_x, 0.0_x};
    AddToSums(S, Pts);
    return S;
}

void AddToSums(TSums& S, std::span<const TXY> Pts) {
    // The sums stay in locals for the pass, not written back point by point.
    TSums T = S;
    for (const TXY& P : Pts) {
        T.Sx = T.Sx + P.X;
        T.Sy = T.Sy + P.Y;
        const Extended XX = P.X * P.X;
        T.Sxx = T.Sxx + XX;
        const Extended YY = P.Y * P.Y;
        T.Syy = T.Syy + YY;
        const Extended XY = P.X * P.Y;
        T.Sxy = T.Sxy + XY;
    }
    S = T;
}

// Pearson's r from the raw sums: r = c / sqrt(q p) with p, q, c the centred
// sums of squares and products, each as S.. - (S. S.) / n.
// Known answer: N = 5, R = 0 gives r = -0.0398339259861505.
Extended Coefficient(const TSums& S, int32_t N) {
    // With sums of N <= 1 points the arithmetic below ends in 0/0 anyway;
    // the guard gives the same error for sums that no sample could produce.
    if (N <= 1)
        RaiseInvalidOp();
    const Extended n = static_cast<Extended>(N);

    const Extended SxSx = FMul(S.Sx, S.Sx);
    const Extended Px = FDiv(SxSx, n);
    const Extended p = FSub(S.Sxx, Px);

    const Extended SySy = FMul(S.Sy, S.Sy);
    const Extended Py = FDiv(SySy, n);
    const Extended q = FSub(S.Syy, Py);

    const Extended qp = FMul(q, p);
    const Extended d = FSqrt(qp);

    const Extended SxSy = FMul(S.Sx, S.Sy);
    const Extended Pxy = FDiv(SxSy, n);
    const Extended c = FSub(S.Sxy, Pxy);

    return FDiv(c, d);
}

namespace {

constexpr Extended ZeroSnap = 1e-9_x;
constexpr Extended LineBox = 3.0_x;

Extended Snap(Extended V) {
    return Abs(V) < ZeroSnap ? 0.0_x : V;
}

} // namespace

// Least squares through the normal equations
//   [Sxx Sx] [a]   [Sxy]
//   [Sx  N ] [b] = [Sy ]
// solved by inverting the matrix; coefficients below 1e-9 in magnitude become
// exactly 0. Known answer: N = 5, R = 0 gives a = -0.0503804670968364 and
// b = -0.147217649033653.
TLine FitLine(const TSums& S, int32_t N) {
    TMatrix M;
    M(1, 1) = S.Sxx;
    M(1, 2) = S.Sx;
    M(2, 1) = S.Sx;
    M(2, 2) = static_cast<Extended>(N);
    TMatrix Inv;
    int32_t Err = 0;
    MatInverse(M, Inv, 2, 1e-12_x, Err);
    if (Err != 0)
        throw Exception("Calculation of the inverse matrix failed");

    TLine L;
    const Extended A1 = FMul(Inv(1, 1), S.Sxy);
    const Extended A2 = FMul(Inv(1, 2), S.Sy);
    L.A = Snap(FAdd(A1, A2));
    const Extended B1 = FMul(Inv(2, 1), S.Sxy);
    const Extended B2 = FMul(Inv(2, 2), S.Sy);
    L.B = Snap(FAdd(B1, B2));
    return L;
}

namespace {

// Where y = A x + B leaves the box at one side X0 = +-3: beyond the top or
// bottom the end moves along the line to y = +-3. Strict comparisons keep an
// end exactly on a corner at x = X0.
void ClipEnd(Extended A, Extended B, Extended X0, Extended& X, Extended& Y) {
    const Extended AX = FMul(A, X0);
    const Extended Yend = FAdd(AX, B);
    if (Abs(Yend) > LineBox) {
        Y = Yend > LineBox ? LineBox : -LineBox;
        const Extended Rise = FSub(Y, B);
        X = FDiv(Rise, A);
    } else {
        X = X0;
        Y = Yend;
    }
}

} // namespace

// The part of y = A x + B drawn in the square -3 <= x, y <= 3, each end
// clipped independently; a line missing the square is not detected.
// Known answer: A = 2, B = 0 gives (-1.5, -3) to (1.5, 3).
TSegment ClipLine(Extended A, Extended B) {
    TSegment G;
    ClipEnd(A, B, -LineBox, G.X1, G.Y1);
    ClipEnd(A, B, LineBox, G.X2, G.Y2);
    return G;
}
