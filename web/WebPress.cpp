// The browser edition's program: the generator, the window's picture, the GO
// press and the log of presses with its files and plot, driven by the page's
// worker (site/worker.js) through the exported functions below. The page
// shows the pictures and owns the controls and the dialogs; everything that
// computes, draws or writes happens here, in the same code as on the desktop.

#include "core/URN.h"
#include "press/Design.h"
#include "press/GoPress.h"
#include "press/PixelCanvas.h"
#include "press/PixelImage.h"
#include "press/Presses.h"
#include "press/PressesPlot.h"
#include "rtl/Extended.h"
#include "rtl/Text.h"
#include "web/WebStretches.h"
#include "web/WebText.h"

#include <emscripten/emscripten.h>
#include <emscripten/heap.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

// ProgressInterval in the clock's milliseconds.
constexpr double ProgressMilliseconds =
    std::chrono::duration<double, std::milli>(ProgressInterval).count();

// The page's worker is told of each new picture on the screen's behalf, and
// given each part of a file being written.
// clang-format off
EM_JS(void, PVorbelShow, (), { Module.showPicture(); });
EM_JS(void, PVorbelFilePart, (const char* Text, size_t Length), {
    Module.filePart(HEAPU8.slice(Text, Text + Length));
});
// clang-format on

// A file goes to the worker in parts of this many bytes: few enough calls,
// and the text of a large sample never whole in the module's memory.
constexpr size_t FilePart = size_t{1} << 22;

struct TProgram {
    TPixelImage Picture{TPixelOrder::Xbgr};
    TWebText Text;
    TPixelCanvas Canvas{Picture, Text};
    std::unique_ptr<TNormalRN> NormalRN;
    // The workers that make a press's sample, as the page asked: 1, this
    // one alone; more, as many helper workers.
    int32_t Threads = 1;
    // The window's client area in CSS pixels: the designed one until GO;
    // the picture may be larger (it never shrinks).
    int32_t ClientWidth = design::ClientWidth;
    int32_t ClientHeight = design::ClientHeight;
    // The error box's text as raised, and as shown.
    std::string Error;
    std::string ShownError;
    // Every press of this run, and the Presses table's row the last one
    // added (its cells separated by tabs), if it computed r.
    TPressLog Log;
    bool Pressing = false;
    std::string Row;
    std::string PictureName;
    // The last file written: its name, or why it could not be.
    std::string FileName;
    std::string FileError;
    // The Presses plot and its text alternative.
    TPixelImage Plot{TPixelOrder::Xbgr};
    TPixelCanvas PlotCanvas{Plot, Text};
    std::string PlotLabel;
};

std::unique_ptr<TProgram> Program;

// The client area a maximized window gets in a viewport of Width x Height CSS
// pixels: the viewport, unless the square of -3 to 3 data units would not fit
// its width (a viewport much taller than wide, a phone held upright, since the
// scale follows the height); then the tallest client area of that width in
// which the square still fits, at the top of the page. A viewport 390 wide
// gets a client area 390 x 517: Scale 64, the square from column 3 to 387.
int32_t ClientHeightFor(int32_t Width, int32_t Height) {
    const auto Fits = [Width](int32_t H) {
        const TMapping M = TMapping::ForClient(Width, H);
        return M.ScreenX(-3_x) >= 0 && M.ScreenX(3_x) <= Width - 1;
    };
    if (Fits(Height))
        return Height;
    // The square is 6 Scale = 6 Round(Yc / 4) wide, about 3/4 of the height.
    int32_t H = static_cast<int32_t>(std::min<int64_t>(Height, int64_t{Width} * 4 / 3 + 8));
    while (H > 1 && !Fits(H))
        --H;
    return H;
}

// The browser window as a press sees it: maximizing gives the client area the
// viewport's size, which the page measured when GO was pressed.
class TPageHost final : public TPressHost {
public:
    TPageHost(int32_t Width, int32_t Height) : FWidth(Width), FHeight(Height) {}

    void Maximize() override {
        Program->ClientWidth = FWidth;
        Program->ClientHeight = FHeight;
        Program->Picture.Grow(FWidth, FHeight, design::BtnFace);
    }
    void RepaintNow() override {
        PVorbelShow();
        FLastShown = emscripten_get_now();
    }
    bool MarkersDrawn() override {
        if (emscripten_get_now() - FLastShown >= ProgressMilliseconds)
            RepaintNow();
        return true;
    }
    int32_t ClientWidth() const override { return FWidth; }
    int32_t ClientHeight() const override { return FHeight; }
    TCanvas& Canvas() override { return Program->Canvas; }

private:
    int32_t FWidth, FHeight;
    double FLastShown = 0;
};

// What the sample array may still take: what the memory can grow to, less
// what is in use.
std::optional<uint64_t> AvailableMemory() {
    const auto Top = reinterpret_cast<uintptr_t>(sbrk(0));
    const uint64_t Max = emscripten_get_heap_max();
    const struct mallinfo Info = mallinfo();
    const uint64_t Unused = Max > Top ? Max - Top : 0;
    return Unused + static_cast<uint64_t>(Info.fordblks);
}

// An image as the worker reads it (site/worker.js, imageOf): its pixels as
// RGBA bytes, row by row, its size in device pixels and its ratio of device
// pixels to CSS pixels.
struct TImageView {
    const uint32_t* Pixels = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    double Ratio = 1;
};
static_assert(offsetof(TImageView, Width) == 4 && offsetof(TImageView, Height) == 8 &&
              offsetof(TImageView, Ratio) == 16);

const TImageView* ViewOf(const TPixelImage& Image, TImageView& View) {
    const TRatio R = Image.Ratio();
    View = {Image.Bits(), static_cast<int32_t>(Image.DeviceWidth()),
            static_cast<int32_t>(Image.DeviceHeight()),
            static_cast<double>(R.Num) / static_cast<double>(R.Den)};
    return &View;
}

TImageView PictureView;
TImageView PlotView;

} // namespace

extern "C" {

// A fresh start: the designed picture with its labels, at the screen's
// ratio of device pixels to CSS pixels, and a new generator seeded as at
// every start of the program. Threads: the workers that make a press's
// sample (1: this one alone, more: as many helper workers).
EMSCRIPTEN_KEEPALIVE void PVorbelStart(double DevicePixelRatio, int32_t Threads) {
    Program = std::make_unique<TProgram>();
    Program->Threads = Threads;
    Program->Picture.SetRatio(TRatio::Nearest(DevicePixelRatio), design::BtnFace);
    Program->Picture.Reset(design::ClientWidth, design::ClientHeight, design::BtnFace);
    for (const TLabel& Label : {design::Label1, design::Label2})
        Label.PaintOn(Program->Canvas, design::BtnFace);
    Program->NormalRN = std::make_unique<TNormalRN>();
    Program->NormalRN->Init();
    PVorbelShow();
}

// One GO press with the texts of the N and R boxes, the locale's decimal
// separator, the viewport's size in CSS pixels and the screen's ratio of
// device pixels to CSS pixels, read when GO was pressed: a picture kept from
// another ratio is first made anew at this one, as it was shown. 0: the press
// completed; 1: it failed, and PVorbelError() holds the error box's text.
EMSCRIPTEN_KEEPALIVE int PVorbelPress(const char* NText, const char* RText, uint32_t Separator,
                                      int32_t Width, int32_t Height, double DevicePixelRatio) {
    if (!Program)
        return 1;
    Program->Picture.SetRatio(TRatio::Nearest(DevicePixelRatio), design::BtnFace);
    TPressInput Input;
    Input.NText = NText;
    Input.RText = RText;
    Input.DecimalSeparator = static_cast<char32_t>(Separator);
    Input.GOButtonHeight = design::GOButton.Height;
    Input.BtnFace = design::BtnFace;
    Input.AvailableMemory = AvailableMemory();
    Input.Threads = Program->Threads;
    Input.Stretches = &WebStretchMaker();
    TPageHost Host(Width, ClientHeightFor(Width, Height));
    TPressRecord Record = Program->Log.Next();
    Program->Pressing = true;
    const TPressResult Result = RunGOPress(Host, Input, *Program->NormalRN, &Record);
    Program->Pressing = false;
    Program->Row.clear();
    if (Record.Coefficient)
        Program->Row = std::to_string(Record.Number) + '\t' + std::to_string(*Record.N) + '\t' +
                       Record.RText + '\t' + Record.CoefficientText + '\t' + Record.AText + '\t' +
                       Record.BText;
    Program->Log.Add(std::move(Record));
    Host.RepaintNow();
    Program->Error = Result.Error ? ErrorBoxText(*Result.Error) : std::string();
    Program->ShownError = IsolateQuotedText(Program->Error);
    return Result.Error ? 1 : 0;
}

// The last press's error box text: as raised (what copying gives), and as
// the box shows it.
EMSCRIPTEN_KEEPALIVE const char* PVorbelError() {
    return Program ? Program->Error.c_str() : "";
}
EMSCRIPTEN_KEEPALIVE const char* PVorbelShownError() {
    return Program ? Program->ShownError.c_str() : "";
}

// The Presses table's row the last press added (its cells separated by tabs;
// null when it did not compute r), and the number of the last press that drew
// all its points (0 when none has).
EMSCRIPTEN_KEEPALIVE const char* PVorbelRow() {
    return Program && !Program->Row.empty() ? Program->Row.c_str() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int32_t PVorbelSampleNumber() {
    const TPressRecord* Last = Program ? Program->Log.LastSample() : nullptr;
    return Last ? static_cast<int32_t>(Last->Number) : 0;
}

// Writes a file, handing it to the worker's Module.filePart in parts: 0, the
// last press that drew all its points, its sample remade; 1, the presses
// that computed r. 0: written, PVorbelFileName() its name; 1: not,
// PVorbelFileError() says why.
EMSCRIPTEN_KEEPALIVE int PVorbelSave(int Kind) {
    if (!Program)
        return 1;
    Program->FileName.clear();
    Program->FileError.clear();
    std::string Buffer;
    const auto Flush = [&Buffer] {
        if (!Buffer.empty())
            PVorbelFilePart(Buffer.data(), Buffer.size());
        Buffer.clear();
    };
    const TTextSink Sink = [&](std::string_view Piece) {
        if (Buffer.size() + Piece.size() > FilePart)
            Flush();
        Buffer += Piece;
        return true;
    };
    try {
        Buffer.reserve(FilePart);
        if (Kind == 0) {
            const TPressRecord* Last = Program->Log.LastSample();
            if (!Last) {
                Program->FileError = "No press has drawn all its points yet.";
                return 1;
            }
            WriteSampleCsv(*Last, Sink);
            Program->FileName = SampleFileName(Last->Number);
        } else {
            Sink(PressesCsv(Program->Log.Computed()));
            Program->FileName = std::string(PressesFileName);
        }
        Flush();
    } catch (const std::bad_alloc&) {
        Program->FileError = "The file could not be written: the memory is full.";
        return 1;
    }
    return 0;
}
EMSCRIPTEN_KEEPALIVE const char* PVorbelFileName() {
    return Program ? Program->FileName.c_str() : "";
}
EMSCRIPTEN_KEEPALIVE const char* PVorbelFileError() {
    return Program ? Program->FileError.c_str() : "";
}

// Draws the Presses plot of this run's presses that computed r at the
// screen's ratio of device pixels to CSS pixels; then the plot as an image
// and its text alternative.
EMSCRIPTEN_KEEPALIVE void PVorbelPlot(double DevicePixelRatio) {
    if (!Program)
        return;
    TPixelImage& Plot = Program->Plot;
    Plot.SetRatio(TRatio::Nearest(DevicePixelRatio), clWhite);
    Plot.Reset(PlotWidth, PlotHeight, clWhite);
    const std::span<const TPressRecord> Computed = Program->Log.Computed();
    DrawPressesPlot(Program->PlotCanvas, PlotWidth, PlotHeight, Computed);
    std::string Label = "r of each press, on an axis from -1 to 1";
    for (size_t I = 0; I < Computed.size(); ++I)
        Label += (I == 0 ? ": " : ", ") + Computed[I].CoefficientText;
    Program->PlotLabel = Label + ". " + PressesPlotNote(Computed);
}
EMSCRIPTEN_KEEPALIVE const TImageView* PVorbelPlotImage() {
    return Program ? ViewOf(Program->Plot, PlotView) : nullptr;
}
EMSCRIPTEN_KEEPALIVE const char* PVorbelPlotLabel() {
    return Program ? Program->PlotLabel.c_str() : "";
}

// The name the picture on the screen is saved under: that of the press
// drawing it, or of the last press.
EMSCRIPTEN_KEEPALIVE const char* PVorbelPictureName() {
    if (!Program)
        return "";
    Program->PictureName = PictureFileName(Program->Log.Count() + (Program->Pressing ? 1 : 0));
    return Program->PictureName.c_str();
}

// The picture as an image; then the client area's size in CSS pixels, and
// in device pixels.
EMSCRIPTEN_KEEPALIVE const TImageView* PVorbelPictureImage() {
    return Program ? ViewOf(Program->Picture, PictureView) : nullptr;
}
EMSCRIPTEN_KEEPALIVE int32_t PVorbelClientWidth() {
    return Program ? Program->ClientWidth : 0;
}
EMSCRIPTEN_KEEPALIVE int32_t PVorbelClientHeight() {
    return Program ? Program->ClientHeight : 0;
}
EMSCRIPTEN_KEEPALIVE int32_t PVorbelClientDeviceWidth() {
    return Program ? static_cast<int32_t>(Program->Picture.Ratio().Edge(Program->ClientWidth)) : 0;
}
EMSCRIPTEN_KEEPALIVE int32_t PVorbelClientDeviceHeight() {
    return Program ? static_cast<int32_t>(Program->Picture.Ratio().Edge(Program->ClientHeight)) : 0;
}

} // extern "C"
