#pragma once

// The Presses window's plot: the r of every press that computed it, as dots
// on an axis from -1 to 1, so that the spread of r from sample to sample is
// plain to see. Each R typed is a green line, the newest r is red, and the
// range where 95% of samples' r fall for the newest press's N and R is
// shaded, with one line under the axis saying so. A drawing aid, not one of
// the program's figures: its arithmetic is double.
//
// Drawn through a canvas (a TPixelCanvas into a TPixelImage in both front
// ends); its text goes through the canvas's text painter, in black.

#include "press/Graphics.h"
#include "press/Presses.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Where 95% of samples' r fall for samples of N from a population of
// correlation R, by Fisher's z: tanh(atanh(R) -+ 1.96 / sqrt(N - 3)).
// None for N <= 3 or |R| = 1, where the approximation says nothing.
// Known answer: N = 50, R = 0.5 gives 0.25748 .. 0.68326 (to 5 places).
struct TRRange {
    double Low, High;
};
std::optional<TRRange> FisherRange(int32_t N, Extended R);

// The size the plot is drawn for in the Presses window (client pixels); it
// draws at any size of at least PlotMinWidth x PlotMinHeight.
inline constexpr int32_t PlotWidth = 640;
inline constexpr int32_t PlotHeight = 180;
inline constexpr int32_t PlotMinWidth = 200;
inline constexpr int32_t PlotMinHeight = 120;

// The plot's explaining line: what the dots, lines and shading are, with the
// newest press's N and R.
std::string PressesPlotNote(std::span<const TPressRecord> Presses);

// Draws the whole plot into the box (0, 0, Width, Height), over whatever was
// there; the canvas's pen, brush and font are left as the plot leaves them.
void DrawPressesPlot(TCanvas& Canvas, int32_t Width, int32_t Height,
                     std::span<const TPressRecord> Presses);
