#pragma once

// A host for a press that is only a picture of a fixed size, as if maximized
// already: nothing to maximize or repaint, the canvas drawing into the
// picture. Tests, benchmarks and the headless press program run presses in it.

#include "press/Design.h"
#include "press/GoPress.h"
#include "press/PixelCanvas.h"
#include "press/PixelImage.h"

#include <cstdint>

class TImageHost final : public TPressHost {
public:
    // Ground: the colour the picture starts in (the window colour).
    TImageHost(int32_t Width, int32_t Height, TTextPainter& Text, TColor Ground = design::BtnFace,
               TPixelOrder Order = TPixelOrder::Xrgb, TRatio Ratio = {});

    TPixelImage& Image() { return FImage; }
    const TPixelImage& Image() const { return FImage; }

    void Maximize() override {}
    void RepaintNow() override {}
    bool MarkersDrawn() override { return true; }
    int32_t ClientWidth() const override { return FImage.Width(); }
    int32_t ClientHeight() const override { return FImage.Height(); }
    TPixelCanvas& Canvas() override { return FCanvas; }

private:
    TPixelImage FImage;
    TPixelCanvas FCanvas;
};
