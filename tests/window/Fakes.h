/*
 * TFakeWindow answers every TPressWindow query from fields a test sets beforehand (texts through
 * SetTexts, Separator, Available, MaximizedSize) and hands out a TRecordingCanvas that appends to
 * the window's own public Log. Window calls (Maximize, Repaint, MarkersDrawn) and drawing calls
 * therefore interleave in one vector in the order the press made them, and a test compares that
 * vector with the lines it expects.
 */
#pragma once

// A canvas and a window that only record: a press run through them leaves one
// log of everything it did, in order, with the canvas settings of each call.

#include "window/GoPress.h"
#include "window/Graphics.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// BtnFace returns this, so a fill in the window colour shows in the log as "solid F0F0F0" and can
// be told apart from the white and other plot colours.
inline constexpr TColor FakeBtnFace = 0xF0F0F0;

// Zero-padded to six upper-case hex digits, so 0xFF logs as "0000FF"; a wider value prints more
// digits, which the 16-byte buffer holds.
inline std::string Hex(TColor C) {
    char Buffer[16];
    std::snprintf(Buffer, sizeof Buffer, "%06X", static_cast<unsigned>(C));
    return Buffer;
}

// Every style other than bsSolid logs as "clear", so for those only the fact that no fill happens
// is checked, and the brush colour is left out.
inline std::string BrushText(const TBrush& B) {
    return B.Style == TBrushStyle::bsSolid ? "solid " + Hex(B.Color) : "clear";
}

class TRecordingCanvas final : public TCanvas {
public:
    explicit TRecordingCanvas(std::vector<std::string>& Log) : FLog(Log) {}

    // Rectangle and Ellipse both log the pen and the brush as they stand at the call, so a wrong
    // setting made earlier in the press shows on the shape it spoils.
    void Rectangle(int32_t L, int32_t T, int32_t R, int32_t B) override {
        Box("Rectangle", L, T, R, B);
    }
    void Ellipse(int32_t L, int32_t T, int32_t R, int32_t B) override {
        Box("Ellipse", L, T, R, B);
    }
    void MoveTo(int32_t X, int32_t Y) override {
        FLog.push_back("MoveTo " + std::to_string(X) + " " + std::to_string(Y));
    }
    // Only LineTo logs the pen; MoveTo draws nothing, so its line carries only the point.
    void LineTo(int32_t X, int32_t Y) override {
        FLog.push_back("LineTo " + std::to_string(X) + " " + std::to_string(Y) + " pen " +
                       Hex(Pen.Color) + " " + std::to_string(Pen.Width));
    }
    // Text logs the font height and the brush, which fills behind the text; the pen plays no part
    // in it here.
    void TextOut(int32_t X, int32_t Y, std::string_view Text) override {
        FLog.push_back("TextOut " + std::to_string(X) + " " + std::to_string(Y) + " '" +
                       std::string(Text) + "' font " + std::to_string(Font.Height) + " brush " +
                       BrushText(Brush));
    }

private:
    void Box(const char* Op, int32_t L, int32_t T, int32_t R, int32_t B) {
        FLog.push_back(std::string(Op) + " " + std::to_string(L) + " " + std::to_string(T) + " " +
                       std::to_string(R) + " " + std::to_string(B) + " pen " + Hex(Pen.Color) +
                       " " + std::to_string(Pen.Width) + " brush " + BrushText(Brush));
    }
    std::vector<std::string>& FLog;
};

class TFakeWindow final : public TPressWindow {
public:
    TFakeWindow(int32_t Width, int32_t Height, std::string N, std::string R)
        : FWidth(Width), FHeight(Height), FN(std::move(N)), FR(std::move(R)) {}

    std::vector<std::string> Log;
    char32_t Separator = U'.';
    // 1 << 40 bytes, far above any sample a test asks for, so the memory check passes unless a
    // test lowers this or sets it empty.
    std::optional<uint64_t> Available = uint64_t{1} << 40;
    // The size the window has once maximized; none: it keeps its size.
    std::optional<std::pair<int32_t, int32_t>> MaximizedSize;

    void SetTexts(std::string N, std::string R) {
        FN = std::move(N);
        FR = std::move(R);
    }

    // Logged before the size changes; a test reads ClientWidth and ClientHeight afterwards to see
    // whether drawing used the new size.
    void Maximize() override {
        Log.push_back("Maximize");
        if (MaximizedSize) {
            FWidth = MaximizedSize->first;
            FHeight = MaximizedSize->second;
        }
    }
    void RepaintNow() override { Log.push_back("Repaint"); }
    void MarkersDrawn() override { Log.push_back("MarkersDrawn"); }
    int32_t ClientWidth() const override { return FWidth; }
    int32_t ClientHeight() const override { return FHeight; }
    int32_t GOButtonHeight() const override { return 25; }
    std::string NText() const override { return FN; }
    std::string RText() const override { return FR; }
    char32_t DecimalSeparator() const override { return Separator; }
    TColor BtnFace() const override { return FakeBtnFace; }
    std::optional<uint64_t> AvailableMemory() const override { return Available; }
    TCanvas& Canvas() override { return FCanvas; }

private:
    int32_t FWidth, FHeight;
    std::string FN, FR;
    // Bound to Log, which is declared above it and so is already constructed when this member is.
    TRecordingCanvas FCanvas{Log};
};
