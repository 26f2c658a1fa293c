/*
 * Builds a fixed-size picture, filled with Ground, and a canvas drawing into it.
 */
#include "press/ImageHost.h"

TImageHost::TImageHost(int32_t Width, int32_t Height, TTextPainter& Text, TColor Ground,
                       TPixelOrder Order, TRatio Ratio)
    : FImage(Order, Ratio), FCanvas(FImage, Text) {
    FImage.Reset(Width, Height, Ground);
}
