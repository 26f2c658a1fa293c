#pragma once

// One press of GO: read N and R, draw the axes and the sample, show r, fit and
// draw the least-squares line, show a and b. It reaches the window only through
// TPressWindow, so that it can run at any client size, and reports failure by
// raising Exception (or std::bad_alloc); it never shows anything itself.

#include "core/URN.h"
#include "core/UStat.h"
#include "rtl/Extended.h"
#include "window/Graphics.h"

#include <cstdint>
#include <optional>
#include <string>

class TPressWindow {
public:
    TPressWindow() = default;
    TPressWindow(const TPressWindow&) = delete;
    TPressWindow& operator=(const TPressWindow&) = delete;
    virtual ~TPressWindow() = default;

    // Maximizes the window and returns once it has its new size (or at once
    // when it is maximized already).
    virtual void Maximize() = 0;
    // Shows the picture drawn so far, before returning.
    virtual void RepaintNow() = 0;
    // Called every MarkerStride markers, so that a long press shows progress.
    virtual void MarkersDrawn() = 0;
    virtual int32_t ClientWidth() const = 0;
    virtual int32_t ClientHeight() const = 0;
    virtual int32_t GOButtonHeight() const = 0;
    virtual std::string NText() const = 0;
    virtual std::string RText() const = 0;
    virtual char32_t DecimalSeparator() const = 0;
    virtual TColor BtnFace() const = 0;
    // Free memory for the sample array in bytes, nothing when unknown.
    virtual std::optional<uint64_t> AvailableMemory() const = 0;
    virtual TCanvas& Canvas() = 0;
};

inline constexpr int32_t MarkerStride = 4096;

// Data units to pixels: Scale pixels per unit on both axes, the origin at
// (Xc, Yc), y growing upwards; each coordinate is Round(Scale * v + Xc) or
// Round(Yc - Scale * v), checked for overflow, low 32 bits kept.
// 529 x 201: Xc = 264, Yc = 100, Scale = 25, and ScreenX(-3.5) = Round(176.5) = 176.
struct TMapping {
    int32_t Xc, Yc, Scale;

    int32_t ScreenX(Extended X) const;
    int32_t ScreenY(Extended Y) const;

    // The same two coordinates for a sample point, on the fast path that every
    // point of a real sample takes: false (Centre untouched) when the point is
    // too far out for it, and only ScreenX and ScreenY can tell it.
    bool MarkerCentre(const TXY& P, TPoint& Centre) const;
};

void GOPress(TPressWindow& Window, TNormalRN& Generator);
