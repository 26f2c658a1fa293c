#pragma once

// A canvas and a host that only record: a press run through them leaves one
// log of everything it did, in order, with the canvas settings of each call.
// And a text painter that fills the cells of a text but draws no glyphs, for
// pictures whose text does not matter.

#include "press/Design.h"
#include "press/GoPress.h"
#include "press/Graphics.h"
#include "press/PixelCanvas.h"
#include "press/PixelImage.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline std::string Hex(TColor C) {
    char Buffer[16];
    std::snprintf(Buffer, sizeof Buffer, "%06X", static_cast<unsigned>(C));
    return Buffer;
}

inline std::string BrushText(const TBrush& B) {
    return B.Style == TBrushStyle::bsSolid ? "solid " + Hex(B.Color) : "clear";
}

class TRecordingCanvas final : public TCanvas {
public:
    explicit TRecordingCanvas(std::vector<std::string>& Log) : FLog(Log) {}

    void Rectangle(int32_t L, int32_t T, int32_t R, int32_t B) override {
        Box("Rectangle", L, T, R, B);
    }
    void Ellipse(int32_t L, int32_t T, int32_t R, int32_t B) override {
        Box("Ellipse", L, T, R, B);
    }
    void MoveTo(int32_t X, int32_t Y) override {
        FLog.push_back("MoveTo " + std::to_string(X) + " " + std::to_string(Y));
    }
    void LineTo(int32_t X, int32_t Y) override {
        FLog.push_back("LineTo " + std::to_string(X) + " " + std::to_string(Y) + " pen " +
                       Hex(Pen.Color) + " " + std::to_string(Pen.Width));
    }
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

// The press's input as the window has it at the start: "5", "0.0".
inline TPressInput FakeInput(std::string N = "5", std::string R = "0.0") {
    TPressInput Input;
    Input.NText = std::move(N);
    Input.RText = std::move(R);
    Input.BtnFace = design::BtnFace;
    Input.AvailableMemory = uint64_t{1} << 40;
    return Input;
}

class TFakeHost final : public TPressHost {
public:
    TFakeHost(int32_t Width, int32_t Height) : FWidth(Width), FHeight(Height) {}

    std::vector<std::string> Log;
    // The size the window has once maximized; none: it keeps its size.
    std::optional<std::pair<int32_t, int32_t>> MaximizedSize;
    // How many progress reports to answer "go on" before asking to stop.
    int ProgressBeforeStop = -1; // never stop

    void Maximize() override {
        Log.push_back("Maximize");
        if (MaximizedSize) {
            FWidth = MaximizedSize->first;
            FHeight = MaximizedSize->second;
        }
    }
    void RepaintNow() override { Log.push_back("Repaint"); }
    bool MarkersDrawn() override {
        Log.push_back("MarkersDrawn");
        if (ProgressBeforeStop == 0)
            return false;
        if (ProgressBeforeStop > 0)
            --ProgressBeforeStop;
        return true;
    }
    int32_t ClientWidth() const override { return FWidth; }
    int32_t ClientHeight() const override { return FHeight; }
    TCanvas& Canvas() override { return FCanvas; }

private:
    int32_t FWidth, FHeight;
    TRecordingCanvas FCanvas{Log};
};

class TCellText final : public TTextPainter {
public:
    // Cells of Advance pixels a character; Height pixels high for a negative
    // font height (the cell is the font height when positive).
    static constexpr int32_t Advance = 8;
    static constexpr int32_t Height = 16;

    void TextOut(TPixelImage& Image, int32_t X, int32_t Y, std::string_view Text, TFontSize Font,
                 const TBrush& Brush) override {
        if (Brush.Style != TBrushStyle::bsSolid)
            return;
        TPixelCanvas Cells(Image, *this);
        Cells.Pen.Color = Brush.Color;
        Cells.Brush = Brush;
        const int64_t CellHeight = Font.Height > 0 ? Font.Height : Height;
        Cells.Rectangle(X, Y, static_cast<int32_t>(X + Advance * static_cast<int64_t>(Text.size())),
                        static_cast<int32_t>(Y + CellHeight));
    }
};
