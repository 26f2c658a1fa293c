#pragma once

// The main window as it was designed (pixels at 96 dpi), which every front end
// lays out: the client area, the controls of its top row, and the two labels,
// which are painted on the picture itself.

#include "press/Graphics.h"

#include <cstdint>

// A label: a caption painted on the window's picture in the window's font at
// its own height, so that drawing on the window may cover it.
struct TLabel {
    int32_t Left, Top, Width, Height;
    const char* Caption;
    int32_t FontHeight;

    // Paints the label's box in the window colour and the caption over it,
    // leaving Canvas's pen, brush and font as they were.
    void PaintOn(TCanvas& Canvas, TColor BtnFace) const;
};

struct TControlBox {
    int32_t Left, Top, Width, Height;
};

namespace design {

// The window colour the picture starts in, where a front end has no
// system colour of its own (the browser's page paints its button row in it).
inline constexpr TColor BtnFace = 0xF0F0F0;

inline constexpr int32_t ClientWidth = 529;
inline constexpr int32_t ClientHeight = 201;

inline constexpr TControlBox ExitButton{0, 0, 75, 25};
inline constexpr TControlBox GOButton{80, 0, 75, 25};
inline constexpr TControlBox NEdit{208, 0, 57, 24};
inline constexpr TControlBox REdit{328, 0, 81, 24};

inline constexpr TLabel Label1{176, 0, 28, 19, "N =", -19};
inline constexpr TLabel Label2{296, 0, 28, 19, "R =", -19};

inline constexpr const char* NText = "5";

} // namespace design
