#include "press/PixelImage.h"

#include <algorithm>
#include <cstring>
#include <utility>

TPixelImage::TPixelImage(TPixelOrder Order, TRatio Ratio) : FOrder(Order), FRatio(Ratio) {}

uint32_t TPixelImage::PixelOf(TColor Color) const {
    Color &= 0xFFFFFFu;
    if (FOrder == TPixelOrder::Xbgr)
        return 0xFF000000u | Color;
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
    std::vector<uint32_t> Fresh(static_cast<size_t>(FDeviceWidth * FDeviceHeight), PixelOf(Ground));
    FPixels = std::move(Fresh);
}

void TPixelImage::Grow(int32_t Width, int32_t Height, TColor Ground) {
    if (Width <= FWidth && Height <= FHeight)
        return;
    TPixelImage Grown(FOrder, FRatio);
    Grown.Reset(std::max(Width, FWidth), std::max(Height, FHeight), Ground);
    for (int64_t Y = 0; Y < FDeviceHeight; ++Y)
        std::memcpy(Grown.Row(Y), Row(Y), static_cast<size_t>(FDeviceWidth) * sizeof(uint32_t));
    *this = std::move(Grown);
}
