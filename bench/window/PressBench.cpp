// Speed of a press as the window does it: the whole press into a 1280 x 900
// image beside a loop of the same arithmetic that stores the sample and maps
// each point to pixels but draws nothing (the floor a press is held to), one
// marker by the memory path and by QPainter, and a full repaint of a
// maximized window from its image.
//
//   build-win/bench/window/bench_window --benchmark_repetitions=3
//       --benchmark_report_aggregates_only=true   (one command line)

#include "core/UStat.h"
#include "rtl/Round.h"
#include "window/Forms.h"
#include "window/GoPress.h"
#include "window/ImageCanvas.h"
#include "window/Sample.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int Width = 1280;
constexpr int Height = 900;

class TImageWindow final : public TPressWindow {
public:
    explicit TImageWindow(std::string N)
        : FN(std::move(N)), FImage(Width, Height, QImage::Format_RGB32) {
        FImage.fill(0xFFF0F0F0);
    }
    void Maximize() override {}
    void RepaintNow() override {}
    void MarkersDrawn() override {}
    int32_t ClientWidth() const override { return Width; }
    int32_t ClientHeight() const override { return Height; }
    int32_t GOButtonHeight() const override { return 25; }
    std::string NText() const override { return FN; }
    std::string RText() const override { return "0.5"; }
    char32_t DecimalSeparator() const override { return U'.'; }
    TColor BtnFace() const override { return 0xF0F0F0; }
    std::optional<uint64_t> AvailableMemory() const override { return ::AvailableMemory(); }
    TCanvas& Canvas() override { return FCanvas; }

private:
    std::string FN;
    QImage FImage;
    TImageCanvas FCanvas{FImage, QFont()};
};

void BM_Press(benchmark::State& State) {
    const auto N = static_cast<int32_t>(State.range(0));
    TImageWindow Window(std::to_string(N));
    for (auto _ : State) {
        TNormalRN Gen;
        Gen.Init();
        GOPress(Window, Gen);
    }
    State.counters["ns/point"] =
        benchmark::Counter(static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_Floor(benchmark::State& State) {
    const auto N = static_cast<int32_t>(State.range(0));
    const int32_t Xc = Width / 2;
    const int32_t Yc = Height / 2;
    const int32_t Scale = Round32(static_cast<Extended>(Yc) / 4.0L);
    for (auto _ : State) {
        TNormalRN Gen;
        Gen.Init();
        const TSample Pts(N, std::nullopt);
        for (int32_t I = 1; I <= N; ++I) {
            Pts[I] = MakePoint(0.5L, Gen);
            const int32_t X =
                Round32(static_cast<Extended>(Scale) * Pts[I].X + static_cast<Extended>(Xc));
            const int32_t Y =
                Round32(static_cast<Extended>(Yc) - static_cast<Extended>(Scale) * Pts[I].Y);
            benchmark::DoNotOptimize(X);
            benchmark::DoNotOptimize(Y);
        }
        const TSums S = Accumulate(Pts.Points());
        benchmark::DoNotOptimize(Coefficient(S, N));
        const TLine L = FitLine(S, N);
        benchmark::DoNotOptimize(ClipLine(L.A, L.B));
    }
    State.counters["ns/point"] =
        benchmark::Counter(static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// Markers where a press puts them: a normal sample around the middle of the
// image, so that the cost is the marker's and not the cache's.
template <bool Fast> void BM_Marker(benchmark::State& State) {
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(Qt::white);
    TImageCanvas Canvas(Image, QFont());
    Canvas.Brush.Style = TBrushStyle::bsClear;
    TNormalRN Gen;
    Gen.Init();
    std::vector<std::pair<int32_t, int32_t>> Boxes(4096);
    for (auto& [X, Y] : Boxes) {
        X = Round32(112.0L * Gen.Normal() + 640.0L) - 2;
        Y = Round32(450.0L - 112.0L * Gen.Normal()) - 2;
    }
    std::size_t I = 0;
    for (auto _ : State) {
        const auto [X, Y] = Boxes[I++ % Boxes.size()];
        if constexpr (Fast)
            Canvas.Ellipse(X, Y, X + 4, Y + 4);
        else
            Canvas.PainterEllipse(X, Y, X + 4, Y + 4);
    }
}

class TBenchForm final : public TForm {};

void BM_RepaintMaximized(benchmark::State& State) {
    TBenchForm Form;
    Form.resize(Width, Height);
    Form.show();
    QApplication::processEvents();
    for (auto _ : State)
        Form.RepaintNow();
}

} // namespace

BENCHMARK(BM_Floor)->Arg(10000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Press)->Arg(10000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Marker, true)->Name("BM_MarkerMemory");
BENCHMARK_TEMPLATE(BM_Marker, false)->Name("BM_MarkerPainter");
BENCHMARK(BM_RepaintMaximized)->Unit(benchmark::kMicrosecond);

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
