/*
 * Holds the picture as device pixels and converts colours to pixel words in the chosen order.
 * Reset sizes the buffer from the client size through the ratio. Grow and SetRatio each build a
 * fresh image, copy into it and move it over this one, so pointers taken before are stale
 * afterwards.
 */
#include "press/PixelImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>

TRatio TRatio::Nearest(double DevicePixelRatio) {
    constexpr int32_t Den = 120;
    // Clamped to [0.25, 16] (a NaN fails the first test and becomes 0.25), then reduced: 1.5 gives
    // 180/120 = 3/2, and 2.625 gives 315/120 = 21/8.
    const double Kept = DevicePixelRatio >= 0.25 ? std::min(DevicePixelRatio, 16.0) : 0.25;
    const auto Num = static_cast<int32_t>(std::lround(Kept * Den));
    const int32_t Common = std::gcd(Num, Den);
    return {Num / Common, Den / Common};
}

TPixelImage::TPixelImage(TPixelOrder Order, TRatio Ratio) : FOrder(Order), FRatio(Ratio) {}

uint32_t TPixelImage::PixelOf(TColor Color) const {
    Color &= 0xFFFFFFu;
    if (FOrder == TPixelOrder::Xbgr)
        return 0xFF000000u | Color;
    // Xrgb swaps red and blue, so clRed 0x0000FF becomes 0xFFFF0000; alpha is set to 0xFF in both
    // orders.
    return 0xFF000000u | (Color & 0xFFu) << 16 | (Color & 0xFF00u) | (Color >> 16 & 0xFFu);
}

TColor TPixelImage::ColorOf(uint32_t Pixel) const {
    if (FOrder == TPixelOrder::Xbgr)
        return Pixel & 0xFFFFFFu;
    return (Pixel >> 16 & 0xFFu) | (Pixel & 0xFF00u) | (Pixel & 0xFFu) << 16;
}

void TPixelImage::Reset(int32_t Width, int32_t Height, TColor Ground) {
    FWidth = std::max(Width, 0);
    FHeight = std::max(Height, 0);
    FDeviceWidth = FRatio.Edge(FWidth);
    FDeviceHeight = FRatio.Edge(FHeight);
    // At ratio 3/2 a 529 x 201 client area holds 793 x 301 device pixels.
    std::vector<uint32_t> Fresh(static_cast<size_t>(FDeviceWidth * FDeviceHeight), PixelOf(Ground));
    FPixels = std::move(Fresh);
}

void TPixelImage::Grow(int32_t Width, int32_t Height, TColor Ground) {
    if (Width <= FWidth && Height <= FHeight)
        return;
    TPixelImage Grown(FOrder, FRatio);
    // Each side takes the larger of the old and new sizes, so a wider but shorter request keeps
    // the old height.
    Grown.Reset(std::max(Width, FWidth), std::max(Height, FHeight), Ground);
    for (int64_t Y = 0; Y < FDeviceHeight; ++Y)
        std::memcpy(Grown.Row(Y), Row(Y), static_cast<size_t>(FDeviceWidth) * sizeof(uint32_t));
    *this = std::move(Grown);
}

void TPixelImage::SetRatio(TRatio Ratio, TColor Ground) {
    if (Ratio.Equals(FRatio))
        return;
    TPixelImage Other(FOrder, Ratio);
    Other.Reset(FWidth, FHeight, Ground);
    if (FDeviceWidth > 0 && FDeviceHeight > 0) {
        // New device pixel I has its centre at client (2I + 1) Den' / (2 Num');
        // the old device pixel there is that times Num / Den, rounded down.
        const auto Under = [&](int64_t I, int64_t Limit) {
            // Going from ratio 2 to 1 this gives 2I + 1, so each new pixel takes the right (or
            // lower) pixel of its old pair; the min keeps rounding at the far edge inside the old
            // picture.
            const int64_t Old = (2 * I + 1) * Ratio.Den * FRatio.Num / (2 * Ratio.Num * FRatio.Den);
            return std::min(Old, Limit - 1);
        };
        std::vector<int64_t> Columns(static_cast<size_t>(Other.FDeviceWidth));
        for (int64_t X = 0; X < Other.FDeviceWidth; ++X)
            Columns[static_cast<size_t>(X)] = Under(X, FDeviceWidth);
        for (int64_t Y = 0; Y < Other.FDeviceHeight; ++Y) {
            const uint32_t* const From = Row(Under(Y, FDeviceHeight));
            uint32_t* const To = Other.Row(Y);
            for (int64_t X = 0; X < Other.FDeviceWidth; ++X)
                To[X] = From[Columns[static_cast<size_t>(X)]];
        }
    }
    *this = std::move(Other);
}
