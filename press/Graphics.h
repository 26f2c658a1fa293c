#pragma once

// The drawing surface the GO press paints through: the state and operations of
// a classic GDI-style canvas, and nothing of the toolkit behind it.

#include "rtl/Round.h"

#include <cstdint>
#include <span>
#include <string_view>

// A colour as $00BBGGRR: blue in the high byte, red in the low one.
using TColor = uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;

enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    int32_t Width = 1; // in pixels; anything below 1 draws as 1
};

struct TBrush {
    TBrushStyle Style = TBrushStyle::bsSolid;
    TColor Color = clWhite;
};

// A pixel of the client area.
struct TPoint {
    int32_t X, Y;
};

struct TFontSize {
    // Positive: the character-cell height in pixels. Negative: the character
    // height without internal leading (the font's pixel size).
    int32_t Height = -16;
};

// Pixel rules every canvas keeps (coordinates are pixels of the client area,
// x to the right, y downwards; a box is (Left, Top, Right, Bottom)):
// - Rectangle fills [Left, Right) x [Top, Bottom) with the brush when it is
//   solid and outlines it with the pen inside that box: a pen of width w paints
//   the w outermost rows and columns of the box, never a pixel outside it.
// - Ellipse is the one inscribed in [Left, Right) x [Top, Bottom): a pixel
//   belongs to its outline when the pixel's centre lies inside the ellipse (or
//   on it) but not strictly inside the ellipse whose half-axes are w shorter,
//   for a pen of width w; the pixels strictly inside that inner ellipse are the
//   inside, filled with a solid brush and left untouched by a clear one. So the
//   outline stays inside the box, and the ring of a 4 x 4 box with a 1-pixel pen
//   is 8 pixels without the box's corners:
//       .##.
//       #..#
//       #..#
//       .##.
// - A box with Right <= Left or Bottom <= Top is empty and draws nothing.
// - LineTo draws from the current point up to, not including, the end point,
//   which becomes the current point. Every column of an x-major line (every row
//   of a y-major one, |dy| > |dx|) from the start up to the end's gets the pixel
//   nearest the ideal line, a half rounding away from the start; a pen of width
//   w turns each such pixel into a run of w pixels across the line, from
//   floor(w/2) before it to w - 1 - floor(w/2) after it. So the end pixel's
//   column (row) stays untouched whatever the width.
// - TextOut writes the text in black with its character cell's top-left corner
//   at (X, Y); while the brush is solid the cells are first filled with the
//   brush colour, while it is clear the background is left as it is.
class TCanvas {
public:
    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    virtual ~TCanvas() = default;

    TPen Pen;
    TBrush Brush;
    TFontSize Font;

    virtual void Rectangle(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) = 0;
    virtual void Ellipse(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) = 0;
    virtual void MoveTo(int32_t X, int32_t Y) = 0;
    virtual void LineTo(int32_t X, int32_t Y) = 0;
    virtual void TextOut(int32_t X, int32_t Y, std::string_view Text) = 0;

    // The sample's markers, in order: for each centre (X, Y) the ellipse in the
    // box MarkerBox(X, Y). Exactly a call of Ellipse per centre; a canvas that
    // can put many markers faster than one call each overrides it.
    virtual void Markers(std::span<const TPoint> Centres) {
        for (const TPoint& C : Centres) {
            const TBox B = MarkerBox(C);
            Ellipse(B.Left, B.Top, B.Right, B.Bottom);
        }
    }

    // A marker's box: (X - 2, Y - 2, X + 2, Y + 2), its sides wrapping at 32
    // bits like the platform's integers (a box with a wrapped side is empty).
    struct TBox {
        int32_t Left, Top, Right, Bottom;
    };
    static TBox MarkerBox(TPoint C) {
        return {Low32(int64_t{C.X} - 2), Low32(int64_t{C.Y} - 2), Low32(int64_t{C.X} + 2),
                Low32(int64_t{C.Y} + 2)};
    }
};
