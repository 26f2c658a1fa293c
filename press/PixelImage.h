#pragma once

// The picture a press draws: a plain buffer of 32-bit pixels, row by row, that
// any front end can show (Qt wraps it in a QImage, a browser in an ImageData).

#include "press/Graphics.h"

#include <cstdint>
#include <vector>

// How a pixel's 32 bits hold a colour. Xrgb: 0xFFRRGGBB as a number (Qt's
// RGB32). Xbgr: the bytes R, G, B, 255 in memory on a little-endian machine
// (a canvas's ImageData), that is 0xFF000000 | TColor.
enum class TPixelOrder { Xrgb, Xbgr };

// Device pixels per pixel of the client area, as a fraction: 1 on an ordinary
// screen, 2 on a high-DPI one, 3/2 in between. A client-area edge at x lies at
// device edge floor(x * Num / Den).
struct TRatio {
    int32_t Num = 1;
    int32_t Den = 1;

    // The ratio of a screen (1, 2, 1.5, 2.625 ...) as a fraction in 120ths,
    // which hold every ratio screens and zoom levels use, kept within 1/4 and
    // 16.
    static TRatio Nearest(double DevicePixelRatio);

    bool Equals(TRatio Other) const { return int64_t{Num} * Other.Den == int64_t{Other.Num} * Den; }
    bool IsWhole() const { return Num % Den == 0; }
    int64_t Whole() const { return Num / Den; }
    // x < 2^40 and Num < 2^20 keep the product below 2^63.
    int64_t Edge(int64_t X) const {
        const int64_t P = X * Num;
        return P >= 0 ? P / Den : -((-P + Den - 1) / Den);
    }
};

class TPixelImage {
public:
    explicit TPixelImage(TPixelOrder Order = TPixelOrder::Xrgb, TRatio Ratio = {});

    // The client-area size the picture covers; the buffer holds
    // Edge(Width) x Edge(Height) device pixels.
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    int64_t DeviceWidth() const { return FDeviceWidth; }
    int64_t DeviceHeight() const { return FDeviceHeight; }
    int64_t Stride() const { return FDeviceWidth; } // in pixels
    TRatio Ratio() const { return FRatio; }
    TPixelOrder Order() const { return FOrder; }

    uint32_t* Bits() { return FPixels.data(); }
    const uint32_t* Bits() const { return FPixels.data(); }
    uint32_t* Row(int64_t DeviceY) { return FPixels.data() + DeviceY * Stride(); }
    const uint32_t* Row(int64_t DeviceY) const { return FPixels.data() + DeviceY * Stride(); }

    uint32_t PixelOf(TColor Color) const;
    TColor ColorOf(uint32_t Pixel) const;
    // The colour of a device pixel.
    TColor At(int64_t DeviceX, int64_t DeviceY) const { return ColorOf(Row(DeviceY)[DeviceX]); }

    // A fresh picture of the given client size, all in Ground.
    void Reset(int32_t Width, int32_t Height, TColor Ground);
    // Grows the picture to cover the given client size (it never shrinks):
    // what was drawn stays where it was, the new area gets Ground. The buffer
    // moves, so earlier Bits() and Row() pointers are stale afterwards.
    void Grow(int32_t Width, int32_t Height, TColor Ground);
    // The same picture at another ratio, as a screen of that ratio shows it
    // scaled: each new device pixel takes the colour of the old one under its
    // centre (Ground where the old picture has no pixels at all). The client
    // size stays; the buffer moves, as in Grow.
    // Known answer: client pixels A B at ratio 1 become A A B B at ratio 2
    // and A B B at ratio 3/2.
    void SetRatio(TRatio Ratio, TColor Ground);

private:
    TPixelOrder FOrder;
    TRatio FRatio;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    int64_t FDeviceWidth = 0;
    int64_t FDeviceHeight = 0;
    std::vector<uint32_t> FPixels;
};
