#pragma once

// Pictures for tests: a blank one in the window colour, and a count of the
// pixels of one colour.

#include "press/PixelImage.h"

#include <cstdint>

inline constexpr TColor Ground = 0xF0F0F0; // the window colour a picture starts in

inline TPixelImage Blank(int32_t Width, int32_t Height, TRatio Ratio = {},
                         TPixelOrder Order = TPixelOrder::Xrgb) {
    TPixelImage Image(Order, Ratio);
    Image.Reset(Width, Height, Ground);
    return Image;
}

// How many device pixels have exactly this colour.
inline int CountOf(const TPixelImage& Image, TColor Colour) {
    int Count = 0;
    for (int64_t Y = 0; Y < Image.DeviceHeight(); ++Y)
        for (int64_t X = 0; X < Image.DeviceWidth(); ++X)
            Count += Image.At(X, Y) == Colour;
    return Count;
}
