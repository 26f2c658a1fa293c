// Speed of a press as the window does it:
// - BM_Press: the whole press into a 1280 x 900 image, beside BM_Floor, a plain
//   loop of the same arithmetic (the sample made into its array, each point
//   mapped to pixels, the sums, r, the line and its clipping) that draws
//   nothing: the floor a press is held to, plus a few ns a marker;
// - BM_Markers: markers handed to the canvas in batches as a press does, per
//   marker; BM_MarkerEllipse and BM_MarkerRule: one marker through Ellipse
//   (its stamp) and worked out from the ellipse rule pixel by pixel;
// - BM_RepaintMaximized: a full repaint of a maximized window from its image;
// - BM_Form1Press: a long press in the real main window, from GO to its end,
//   the press on its own thread and its picture shown as it is made.
//
//   build-perf/bench/window/bench_window --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one command line)
//
// A 1280 x 900 offscreen screen makes the main window's maximized client area
// the size the other benchmarks draw into (see Form1Screen below). The repaints
// of a real X server, in a private Xvfb with a window manager:
//
//   bash -c 'source scripts/xsession.sh; xs_start /tmp/xs; trap xs_stop EXIT;
//       QT_QPA_PLATFORM=xcb build-perf/bench/window/bench_window
//       --benchmark_filter="Repaint|Form1" --benchmark_repetitions=5'

#include "core/UStat.h"
#include "press/GoPress.h"
#include "press/ImageHost.h"
#include "press/PixelCanvas.h"
#include "press/Sample.h"
#include "rtl/Round.h"
#include "window/Forms.h"
#include "window/QtText.h"
#include "window/SystemMemory.h"
#include "window/UVorbel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QWindow>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int Width = 1280;
constexpr int Height = 900;

void PerPoint(benchmark::State& State, int64_t N) {
    State.counters["ns/point"] =
        benchmark::Counter(static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_Press(benchmark::State& State) {
    const auto N = static_cast<int32_t>(State.range(0));
    TQtText Text{QFont()};
    TImageHost Host(Width, Height, Text);
    TPressInput Input;
    Input.NText = std::to_string(N);
    Input.RText = "0.5";
    Input.AvailableMemory = AvailableMemory();
    for (auto _ : State) {
        TNormalRN Gen;
        Gen.Init();
        GOPress(Host, Input, Gen);
    }
    PerPoint(State, N);
}

void BM_Floor(benchmark::State& State) {
    const auto N = static_cast<int32_t>(State.range(0));
    // The press's mapping for the image; its arithmetic is written out below.
    const TMapping Map = TMapping::ForClient(Width, Height);
    const auto Xc = static_cast<Extended>(Map.Xc);
    const auto Yc = static_cast<Extended>(Map.Yc);
    const auto Scale = static_cast<Extended>(Map.Scale);
    for (auto _ : State) {
        TNormalRN Gen;
        Gen.Init();
        TSample Pts(N, std::nullopt);
        for (int32_t I = 1; I <= N; ++I) {
            TXY& P = Pts[I];
            P = MakePoint(0.5_x, Gen);
            const int64_t X = NearestInt(Scale * P.X + Xc);
            const int64_t Y = NearestInt(Yc - Scale * P.Y);
            benchmark::DoNotOptimize(X);
            benchmark::DoNotOptimize(Y);
        }
        const TSums S = Accumulate(Pts.Points());
        benchmark::DoNotOptimize(Coefficient(S, N));
        const TLine L = FitLine(S, N);
        benchmark::DoNotOptimize(ClipLine(L.A, L.B));
    }
    PerPoint(State, N);
}

// Marker centres where a press puts them: a normal sample around the middle
// of the image, so that the cost is the marker's and not the cache's.
std::vector<TPoint> Centres(std::size_t Count) {
    TNormalRN Gen;
    Gen.Init();
    const TMapping Map = TMapping::ForClient(Width, Height);
    std::vector<TPoint> Out(Count);
    for (TPoint& C : Out) {
        C.X = Map.ScreenX(Gen.Normal());
        C.Y = Map.ScreenY(Gen.Normal());
    }
    return Out;
}

struct TMarkerImage {
    TQtText Text{QFont()};
    TImageHost Host{Width, Height, Text, clWhite};
    TPixelCanvas& Canvas = Host.Canvas();
    TMarkerImage() { Canvas.Brush.Style = TBrushStyle::bsClear; }
};

// In batches of 256, as a press hands them over; the time is per marker.
void BM_Markers(benchmark::State& State) {
    TMarkerImage M;
    const std::vector<TPoint> All = Centres(256 * 64);
    constexpr std::size_t Batch = 256;
    std::size_t I = 0;
    for (auto _ : State) {
        M.Canvas.Markers(std::span<const TPoint>(All.data() + I, Batch));
        I = (I + Batch) % All.size();
    }
    State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Batch));
    State.counters["ns/marker"] = benchmark::Counter(static_cast<double>(Batch),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

template <bool Rule> void BM_OneMarker(benchmark::State& State) {
    TMarkerImage M;
    const std::vector<TPoint> All = Centres(4096);
    std::size_t I = 0;
    for (auto _ : State) {
        const TPoint C = All[I++ % All.size()];
        if constexpr (Rule)
            M.Canvas.RuleEllipse(C.X - 2, C.Y - 2, C.X + 2, C.Y + 2);
        else
            M.Canvas.Ellipse(C.X - 2, C.Y - 2, C.X + 2, C.Y + 2);
    }
}

class TBenchForm final : public TForm {};

void BM_RepaintMaximized(benchmark::State& State) {
    TBenchForm Form;
    Form.resize(Width, Height);
    Form.show();
    // A window system repaints only an exposed window.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!(Form.windowHandle() != nullptr && Form.windowHandle()->isExposed()) &&
           std::chrono::steady_clock::now() < Deadline)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (Form.windowHandle() == nullptr || !Form.windowHandle()->isExposed()) {
        State.SkipWithError("the window was never exposed");
        return;
    }
    for (auto _ : State)
        Form.RepaintNow();
    State.counters["width"] = Form.width();
    State.counters["height"] = Form.height();
}

// Counts the paint events of a window.
class TPaintCounter final : public QObject {
public:
    int64_t Paints = 0;
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint)
            ++Paints;
        return QObject::eventFilter(Watched, Event);
    }
};

// Arg: N. The real main window's press from GO to its end: the maximized
// window, the press on its own thread, the picture shown as it is made and
// at the end, and the window's thread idle in its event loop meanwhile. The
// generator starts afresh each time, so that every press draws the same
// picture.
void BM_Form1Press(benchmark::State& State) {
    const auto N = static_cast<int32_t>(State.range(0));
    TForm1 Form;
    Form.show();
    QEventLoop Loop;
    QObject::connect(&Form, &TForm1::PressEnded, &Loop, &QEventLoop::quit);
    Form.GOButton->click(); // the default press maximizes the window
    Loop.exec();
    Form.NEdit->setText(QString::number(N));
    Form.REdit->setText(QStringLiteral("0.5"));
    TPaintCounter Counter;
    Form.installEventFilter(&Counter);
    for (auto _ : State) {
        NormalRN->Init();
        Form.GOButton->click();
        Loop.exec();
    }
    Form.removeEventFilter(&Counter);
    State.counters["repaints"] =
        benchmark::Counter(static_cast<double>(Counter.Paints), benchmark::Counter::kAvgIterations);
    State.counters["width"] = Form.ClientWidth();
    State.counters["height"] = Form.ClientHeight();
    PerPoint(State, N);
}

} // namespace

BENCHMARK(BM_Floor)->Arg(10000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Press)->Arg(10000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Markers)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_OneMarker, false)->Name("BM_MarkerEllipse");
BENCHMARK_TEMPLATE(BM_OneMarker, true)->Name("BM_MarkerRule");
BENCHMARK(BM_RepaintMaximized)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Form1Press)
    ->Arg(1000000)
    ->Arg(10000000)
    ->ArgName("N")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// An offscreen screen of 1280 x 900 without window frames, so that the main
// window's maximized client area is the size the other benchmarks draw into.
void Form1Screen() {
    if (std::getenv("QT_QPA_PLATFORM") != nullptr)
        return;
    const std::string Path = "/tmp/pvorbel-bench-screen.json";
    std::ofstream(Path) << R"({"windowFrameMargins": false, "screens": [{"name": "Bench", )"
                           R"("x": 0, "y": 0, "width": 1280, "height": 900, )"
                           R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + Path).c_str(), 1);
}

int main(int argc, char* argv[]) {
    Form1Screen();
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
