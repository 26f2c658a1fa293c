#pragma once

// Text for the browser's picture: the page's font, drawn by the page's worker
// with its 2D canvas into the same pixel buffer.

#include "press/PixelCanvas.h"

class TWebText final : public TTextPainter {
public:
    void TextOut(TPixelImage& Image, int32_t X, int32_t Y, std::string_view Text, TFontSize Font,
                 const TBrush& Brush) override;
};
