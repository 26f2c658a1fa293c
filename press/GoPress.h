#pragma once

// One press of GO: read N and R, draw the axes and the sample, show r, fit and
// draw the least-squares line, show a and b. It reaches the window only through
// TPressHost, so that it can run at any client size, and reports failure by
// raising Exception (or std::bad_alloc); it never shows anything itself.

#include "core/URN.h"
#include "core/UStat.h"
#include "press/Design.h"
#include "press/Graphics.h"
#include "press/Presses.h"
#include "rtl/Extended.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class TStretchMaker; // press/PressSample.h

// What a press reads of the window, all of it read once when GO is pressed.
struct TPressInput {
    std::string NText;
    std::string RText;
    char32_t DecimalSeparator = U'.';
    int32_t GOButtonHeight = 25;
    TColor BtnFace = design::BtnFace;
    // Free memory for the sample array in bytes; nothing when unknown.
    std::optional<uint64_t> AvailableMemory;
    // More than 1: as many helpers make the sample's deviates while the
    // press's thread pairs them and draws, which changes nothing but the
    // time it takes. The front end's choice, and so are the helpers: helper
    // threads, or Stretches' when given.
    int32_t Threads = 1;
    TStretchMaker* Stretches = nullptr;
};

// What a press does to the window.
class TPressHost {
public:
    TPressHost() = default;
    TPressHost(const TPressHost&) = delete;
    TPressHost& operator=(const TPressHost&) = delete;
    virtual ~TPressHost() = default;

    // Maximizes the window and returns once it has its new size (or at once
    // when it is maximized already).
    virtual void Maximize() = 0;
    // Shows the picture drawn so far, before returning.
    virtual void RepaintNow() = 0;
    // Called every MarkerStride markers, so that a long press shows progress;
    // false stops the press where it is, with nothing more drawn.
    virtual bool MarkersDrawn() = 0;
    // The press's points, all made and drawn, just before the sums are
    // taken; the array is freed when the press ends.
    virtual void SampleMade(std::span<const TXY> Points) { (void)Points; }
    virtual int32_t ClientWidth() const = 0;
    virtual int32_t ClientHeight() const = 0;
    virtual TCanvas& Canvas() = 0;
};

inline constexpr int32_t MarkerStride = 4096;

// How long a front end lets the picture of a long press stand before showing
// it again: with the markers drawn between two progress reports it is never
// more than 100 ms behind, and showing it more often buys nothing visible and
// costs the press its cache.
inline constexpr std::chrono::milliseconds ProgressInterval{95};

// Data units to pixels: Scale pixels per unit on both axes, the origin at
// (Xc, Yc), y growing upwards; each coordinate is Round(Scale * v + Xc) or
// Round(Yc - Scale * v), checked for overflow, low 32 bits kept.
// 529 x 201: Xc = 264, Yc = 100, Scale = 25, and ScreenX(-3.5) = Round(176.5) = 176.
struct TMapping {
    int32_t Xc, Yc, Scale;

    // The mapping of a press on a client area of this size: Xc and Yc its
    // middle (halves truncated), Scale = Round(Yc / 4).
    static TMapping ForClient(int32_t ClientWidth, int32_t ClientHeight);

    int32_t ScreenX(Extended X) const;
    int32_t ScreenY(Extended Y) const;

    // The same two coordinates for a sample point, on the fast path that every
    // point of a real sample takes: false (Centre untouched) when the point is
    // too far out for it, and only ScreenX and ScreenY can tell it.
    bool MarkerCentre(const TXY& P, TPoint& Centre) const;
};

enum class TPressEnd {
    Completed,
    Stopped, // the host asked to stop during the markers
};

// Raises Exception (or std::bad_alloc) where a step fails; whatever was drawn
// by then stays. Record, when given, is filled in as the press goes: what it
// was given, the generator as it found it, and what it has shown.
TPressEnd GOPress(TPressHost& Host, const TPressInput& Input, TNormalRN& Generator,
                  TPressRecord* Record = nullptr);

// A press as the front ends run it, for their error box: whatever error ends
// it early comes back as its message (std::bad_alloc as the out-of-memory
// message), never as an exception, so that nothing escapes into an event
// loop.
struct TPressResult {
    TPressEnd End = TPressEnd::Completed;
    std::optional<std::string> Error;
};
TPressResult RunGOPress(TPressHost& Host, const TPressInput& Input, TNormalRN& Generator,
                        TPressRecord* Record = nullptr);
