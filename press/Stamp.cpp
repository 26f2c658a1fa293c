#include "press/Stamp.h"

#include "rtl/SoftWide.h"
#include "rtl/WideUInt.h"

namespace {

using rtl::soft::U128;

// The ellipse test multiplies squares of lengths up to 2^35 (a 32-bit box at
// a high ratio, doubled), products up to 2^140: 256 bits hold them with
// both factors side by side.
using TWide = rtl::WideUInt<8>;

TWide ToWide(U128 V) {
    return TWide::FromHalves(rtl::soft::HighWord(V), rtl::soft::LowWord(V));
}

TWide Mul(U128 U, U128 V) {
    TWide P = ToWide(U);
    P.Mul(ToWide(V));
    return P;
}

U128 Square(int64_t V) {
    const auto U = static_cast<U128>(V < 0 ? -V : V);
    return U * U;
}

// Whether (X, Y), doubled coordinates from the centre, lies inside the ellipse
// of doubled half-axes A and B: X^2 B^2 + Y^2 A^2 <= A^2 B^2, or < when Strict.
bool InsideEllipse(int64_t X, int64_t Y, int64_t A, int64_t B, bool Strict) {
    const U128 AA = Square(A);
    const U128 BB = Square(B);
    TWide Lhs = Mul(Square(X), BB);
    Lhs.Add(Mul(Square(Y), AA));
    const TWide Rhs = Mul(AA, BB);
    return Strict ? Compare(Lhs, Rhs) < 0 : Compare(Rhs, Lhs) >= 0;
}

} // namespace

TEllipseRule::TEllipseRule(int64_t Width, int64_t Height, int64_t Pen)
    : FWidth(Width), FHeight(Height), FInnerWidth(Width - 2 * Pen), FInnerHeight(Height - 2 * Pen) {
}

TEllipsePart TEllipseRule::At(int64_t I, int64_t J) const {
    const int64_t X = 2 * I + 1 - FWidth;
    const int64_t Y = 2 * J + 1 - FHeight;
    if (!InsideEllipse(X, Y, FWidth, FHeight, false))
        return TEllipsePart::Outside;
    if (FInnerWidth <= 0 || FInnerHeight <= 0)
        return TEllipsePart::Outline;
    // Outside the inner ellipse's box a pixel cannot be strictly inside it.
    const int64_t AX = X < 0 ? -X : X;
    const int64_t AY = Y < 0 ? -Y : Y;
    if (AX >= FInnerWidth || AY >= FInnerHeight)
        return TEllipsePart::Outline;
    return InsideEllipse(X, Y, FInnerWidth, FInnerHeight, true) ? TEllipsePart::Inside
                                                                : TEllipsePart::Outline;
}

TStamp::TStamp(int64_t Width, int64_t Height, int64_t Pen)
    : FWidth(Width), FHeight(Height), FPen(Pen) {
    const TEllipseRule Rule(Width, Height, Pen);
    for (int64_t J = 0; J < Height; ++J)
        for (int64_t I = 0; I < Width; ++I)
            switch (Rule.At(I, J)) {
            case TEllipsePart::Outline:
                FOutline.push_back({I, J});
                break;
            case TEllipsePart::Inside:
                FInside.push_back({I, J});
                break;
            case TEllipsePart::Outside:
                break;
            }
}

void TStamp::Stamp(TPixelImage& Image, int64_t X0, int64_t Y0, uint32_t PenPixel,
                   std::optional<uint32_t> BrushPixel) const {
    const int64_t W = Image.DeviceWidth();
    const int64_t H = Image.DeviceHeight();
    if (X0 >= W || Y0 >= H || X0 + FWidth <= 0 || Y0 + FHeight <= 0)
        return;
    auto Put = [&Image, X0, Y0, W, H](const std::vector<TDot>& Dots, uint32_t Pixel) {
        for (const TDot& D : Dots) {
            const int64_t X = X0 + D.DX;
            const int64_t Y = Y0 + D.DY;
            if (X >= 0 && Y >= 0 && X < W && Y < H)
                Image.Row(Y)[X] = Pixel;
        }
    };
    if (BrushPixel)
        Put(FInside, *BrushPixel);
    Put(FOutline, PenPixel);
}

const std::vector<int64_t>& TStamp::OutlineOffsets(int64_t Stride) const {
    if (Stride != FOffsetStride) {
        FOffsets.clear();
        for (const TDot& D : FOutline)
            FOffsets.push_back(D.DY * Stride + D.DX);
        FOffsetStride = Stride;
    }
    return FOffsets;
}
