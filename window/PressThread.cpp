#include "window/PressThread.h"

#include <chrono>
#include <utility>

namespace {

// The window as the press's thread sees it: maximized already, a fixed client
// area, and a drawing that is shown on request.
class TThreadHost final : public TPressHost {
public:
    using Clock = std::chrono::steady_clock;

    TThreadHost(TCanvas& Canvas, int32_t Width, int32_t Height, const TPressThread::TShow& Show,
                const std::atomic<bool>& Stop)
        : FCanvas(Canvas), FWidth(Width), FHeight(Height), FShow(Show), FStop(Stop) {}

    void Maximize() override {}
    void RepaintNow() override { Show(true); }
    bool MarkersDrawn() override {
        if (Clock::now() - FLastShown >= ProgressInterval)
            Show(false);
        return !FStop.load(std::memory_order_relaxed);
    }
    int32_t ClientWidth() const override { return FWidth; }
    int32_t ClientHeight() const override { return FHeight; }
    TCanvas& Canvas() override { return FCanvas; }

private:
    void Show(bool Whole) {
        FShow(Whole);
        FLastShown = Clock::now();
    }

    TCanvas& FCanvas;
    int32_t FWidth, FHeight;
    const TPressThread::TShow& FShow;
    const std::atomic<bool>& FStop;
    Clock::time_point FLastShown;
};

} // namespace

TPressThread::TPressThread(TCanvas& Canvas, int32_t Width, int32_t Height, TPressInput Input,
                           TNormalRN& Generator, TPressRecord Record, TShow Show, TEnded Ended)
    : FCanvas(Canvas), FWidth(Width), FHeight(Height), FInput(std::move(Input)),
      FGenerator(Generator), FShow(std::move(Show)), FEnded(std::move(Ended)),
      FRecord(std::move(Record)), FJob([this](const std::atomic<bool>& Stop) { Run(Stop); }) {}

void TPressThread::Run(const std::atomic<bool>& Stop) {
    TThreadHost Host(FCanvas, FWidth, FHeight, FShow, Stop);
    // The one place a press is run for the window: whatever it needs to run
    // differently (more threads of its own, say) is passed here.
    FResult = RunGOPress(Host, FInput, FGenerator, &FRecord);
    FEnded();
}
