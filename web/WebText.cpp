#include "web/WebText.h"

#include <emscripten/emscripten.h>

#include <cstdint>

// The worker's Module.textOut (site/worker.js) does the drawing: the cells in
// the brush colour while it is solid, then the text's pixels in black, each
// pixel the 2D canvas covers at least half, at the picture's ratio.
// clang-format off
EM_JS(void, PVorbelTextOut,
      (int X, int Y, const char* Text, int Length, int FontHeight, int Solid, uint32_t Brush,
       uint32_t* Pixels, int Stride, int Width, int Height, int RatioNum, int RatioDen), {
    Module.textOut(X, Y, UTF8ToString(Text, Length), FontHeight, Solid != 0, Brush >>> 0,
                   Pixels, Stride, Width, Height, RatioNum, RatioDen);
});
// clang-format on

void TWebText::TextOut(TPixelImage& Image, int32_t X, int32_t Y, std::string_view Text,
                       TFontSize Font, const TBrush& Brush) {
    PVorbelTextOut(X, Y, Text.data(), static_cast<int>(Text.size()), Font.Height,
                   Brush.Style == TBrushStyle::bsSolid ? 1 : 0, Brush.Color, Image.Bits(),
                   static_cast<int>(Image.Stride()), static_cast<int>(Image.DeviceWidth()),
                   static_cast<int>(Image.DeviceHeight()), Image.Ratio().Num, Image.Ratio().Den);
}
