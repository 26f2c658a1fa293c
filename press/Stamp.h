#pragma once

// An ellipse's pixels worked out once for a box size and pen, then written at
// any place: the sample's markers are thousands of the same small ellipse.

#include "press/PixelImage.h"

#include <cstdint>
#include <optional>
#include <vector>

enum class TEllipsePart { Outside, Outline, Inside };

// Where a pixel lies against the ellipse inscribed in a box of Width x Height
// pixels drawn with a pen Pen pixels wide (the canvas's ellipse rule): its
// outline holds the pixels whose centres lie inside the ellipse or on it but
// not strictly inside the ellipse with half-axes Pen shorter; the inside, the
// pixels strictly inside that one.
//
// Method: with the box's centre as origin and every length doubled, a pixel
// centre is (2i + 1 - Width, 2j + 1 - Height) and the half-axes are Width and
// Height, so the test x^2 H^2 + y^2 W^2 <= W^2 H^2 is exact in integers.
// Known answer: a 4 x 4 box with a 1-pixel pen has an 8-pixel outline without
// the corners and a 2 x 2 inside.
class TEllipseRule {
public:
    TEllipseRule(int64_t Width, int64_t Height, int64_t Pen);
    // (I, J): the pixel's column and row counted from the box's top-left one.
    TEllipsePart At(int64_t I, int64_t J) const;

private:
    int64_t FWidth, FHeight;
    int64_t FInnerWidth, FInnerHeight; // doubled inner half-axes; <= 0: no inside
};

// The pixels of one ellipse box, as offsets from its top-left pixel.
class TStamp {
public:
    TStamp(int64_t Width, int64_t Height, int64_t Pen);

    int64_t Width() const { return FWidth; }
    int64_t Height() const { return FHeight; }
    int64_t Pen() const { return FPen; }

    // Writes the outline in PenPixel and, when given, the inside in
    // BrushPixel, with the box's top-left pixel at device (X0, Y0); only the
    // pixels inside the image are written.
    void Stamp(TPixelImage& Image, int64_t X0, int64_t Y0, uint32_t PenPixel,
               std::optional<uint32_t> BrushPixel) const;

    // The outline as offsets into a buffer of the given stride, for writing
    // boxes that lie wholly inside the image without any test per pixel.
    const std::vector<int64_t>& OutlineOffsets(int64_t Stride) const;

private:
    struct TDot {
        int64_t DX, DY;
    };
    int64_t FWidth, FHeight, FPen;
    std::vector<TDot> FOutline, FInside;
    mutable int64_t FOffsetStride = -1;
    mutable std::vector<int64_t> FOffsets;
};
