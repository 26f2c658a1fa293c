#pragma once

// A window for a press that is only an image of the maximized size: nothing
// to maximize or repaint, the texts given, the canvas drawing into the image.

#include "window/GoPress.h"
#include "window/ImageCanvas.h"
#include "window/Sample.h"

#include <QFont>
#include <QImage>

#include <string>
#include <utility>

class TImageWindow final : public TPressWindow {
public:
    static constexpr int Width = 1280;
    static constexpr int Height = 900;

    TImageWindow(std::string N, std::string R)
        : FN(std::move(N)), FR(std::move(R)), FImage(Width, Height, QImage::Format_RGB32) {
        FImage.fill(0xFFF0F0F0);
    }
    const QImage& Image() const { return FImage; }

    void Maximize() override {}
    void RepaintNow() override {}
    void MarkersDrawn() override {}
    int32_t ClientWidth() const override { return Width; }
    int32_t ClientHeight() const override { return Height; }
    int32_t GOButtonHeight() const override { return 25; }
    std::string NText() const override { return FN; }
    std::string RText() const override { return FR; }
    char32_t DecimalSeparator() const override { return U'.'; }
    TColor BtnFace() const override { return 0xF0F0F0; }
    std::optional<uint64_t> AvailableMemory() const override { return ::AvailableMemory(); }
    TCanvas& Canvas() override { return FCanvas; }

private:
    std::string FN, FR;
    QImage FImage;
    TImageCanvas FCanvas{FImage, QFont()};
};
