#pragma once

#include <QImage>

// The least-squares line as the picture holds it.
inline constexpr QRgb Red = 0xFFFF0000;

// How many pixels of an image have exactly this colour.
inline int CountOf(const QImage& Image, QRgb Colour) {
    int Count = 0;
    for (int J = 0; J < Image.height(); ++J)
        for (int I = 0; I < Image.width(); ++I)
            Count += Image.pixel(I, J) == Colour;
    return Count;
}
