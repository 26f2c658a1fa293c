#pragma once

// One GO press on a thread of its own, so that the window's thread stays free
// to paint, take the user's input and close while a long press draws. The
// press reaches the window only through the three things it is handed: a
// canvas, the generator, and the two calls below.

#include "core/URN.h"
#include "press/GoPress.h"
#include "window/JobThread.h"

#include <atomic>
#include <cstdint>
#include <functional>

class TPressThread {
public:
    // Asks for the press's drawing to be shown: called on the press's thread
    // as the press begins and before the line is fitted (Whole: the whole
    // window is to be repainted, its controls too), and every
    // ProgressInterval while the markers are drawn (the picture only).
    using TShow = std::function<void(bool Whole)>;
    // Called on the press's thread, last: the press has ended, and Result
    // can be read once the thread is joined.
    using TEnded = std::function<void()>;

    // Starts the press on a new thread, with a client area of Width x Height
    // (the window is maximized already). Canvas and Generator are the press's
    // until its thread has ended.
    TPressThread(TCanvas& Canvas, int32_t Width, int32_t Height, TPressInput Input,
                 TNormalRN& Generator, TPressRecord Record, TShow Show, TEnded Ended);
    // Destroying it stops the press and waits for its thread.

    // Asks the press to stop at its next progress report, with nothing more
    // drawn, and returns once its thread has ended (Ended has been called).
    void Stop() { FJob.Stop(); }
    // Returns once the thread has ended.
    void Join() { FJob.Join(); }
    // How the press ended, and what it recorded as it went; read them only
    // after Join or Stop.
    const TPressResult& Result() const { return FResult; }
    TPressRecord& Record() { return FRecord; }

private:
    void Run(const std::atomic<bool>& Stop);

    TCanvas& FCanvas;
    int32_t FWidth, FHeight;
    TPressInput FInput;
    TNormalRN& FGenerator;
    TShow FShow;
    TEnded FEnded;
    TPressResult FResult;
    TPressRecord FRecord;
    TJobThread FJob; // last: it starts once everything above is in place
};
