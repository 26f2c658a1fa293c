#include "press/PressSample.h"

#include "core/UStat.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>

// Why several threads make exactly the sample one thread makes.
//
// The generator is x -> 69069 x + 1 modulo 2^32, so its state any number of
// steps on is an affine map of its state now, worked out in O(log steps)
// (TRN::Skip): a thread can start anywhere in the stream from a copy of the
// generator as the press found it.
//
// Normal is a run of attempts, each taking exactly two uniforms and accepted
// or rejected on those two alone (TNormalRN::Attempt). From the press's start
// the attempts therefore begin at every even offset of the stream, whatever
// was accepted: the attempts of a stretch that begins at an even offset are
// the very attempts the single thread makes there, and its accepted ones are
// the single thread's deviates there, in the same order. Stretches of any
// one length laid end to end, taken in order, give the single thread's
// sequence of deviates, with each deviate's uniform count from the
// start (TStretch::Ends).
//
// A point is one deviate, or two in a row when |R| < 1; the press's thread
// pairs the deviates as they come in order, so that a pair may span two
// stretches, and makes each point with the same operations as MakePoint
// (TCorrelation). It then draws the point's marker at once and reports
// progress every MarkerStride markers, exactly as alone; the canvas and the
// host are never touched by another thread. It also adds each stretch's
// points to the sums once it is through them, in point order, with the very
// operations of Accumulate's pass over the finished array (AddToSums): the
// same sums, formed while the helpers work instead of after them.
//
// The generator ends where the single thread leaves it: skipped from its
// state at the start by the uniforms up to the last deviate used. Deviates
// that the helpers made beyond it are dropped: the cost of a few stretches.
//
// No helper can cut a needed deviate: a stretch is capped at the deviates
// still missing when it was begun, and whatever the press's thread has used
// by then came from earlier stretches.

namespace {

// Markers are handed to the canvas this many at a time; a divisor of
// MarkerStride, so that a progress report follows a whole batch.
constexpr int32_t MarkerBatch = 256;
static_assert(MarkerStride % MarkerBatch == 0);

// Points whose memory a helper makes present at a time: 2 MiB of them where
// a point takes 32 bytes, one large page.
constexpr int64_t PrepareChunk = 65536;

// Stretches in hand per helper: one being made, others waiting for the
// press's thread, so that a helper rarely waits for it.
constexpr std::size_t SlotsPerHelper = 3;

// The markers of the points in order: each drawn before anything else can
// look at the picture, a batch going to the canvas before a progress report
// and before the checked mapping, the only thing here that can raise an
// error.
class TMarkerRun {
public:
    TMarkerRun(TPressHost& Host, const TMapping& Map)
        : FHost(Host), FCanvas(Host.Canvas()), FMap(Map) {}

    // Point I has been made; false: the host asks to stop.
    bool Add(int32_t I, const TXY& P) {
        if (!FMap.MarkerCentre(P, FCentres[FCount])) {
            Flush();
            FCentres[FCount] = {FMap.ScreenX(P.X), FMap.ScreenY(P.Y)};
        }
        ++FCount;
        if (I % MarkerBatch == 0) {
            Flush();
            if (I % MarkerStride == 0 && !FHost.MarkersDrawn())
                return false;
        }
        return true;
    }

    void Flush() {
        if (FCount > 0)
            FCanvas.Markers(std::span<const TPoint>(FCentres.data(), FCount));
        FCount = 0;
    }

private:
    TPressHost& FHost;
    TCanvas& FCanvas;
    const TMapping& FMap;
    std::array<TPoint, MarkerBatch> FCentres;
    std::size_t FCount = 0;
};

TPressEnd MakeSampleAlone(TPressHost& Host, TSample& Pts, int32_t N, Extended R,
                          const TMapping& Map, TNormalRN& Generator, TSums& Sums) {
    TMarkerRun Run(Host, Map);
    for (int32_t I = 1; I <= N; ++I) {
        TXY& P = Pts[I];
        P = MakePoint(R, Generator);
        if (!Run.Add(I, P))
            return TPressEnd::Stopped;
    }
    Run.Flush();
    Sums = Accumulate(Pts.Points());
    return TPressEnd::Completed;
}

// Helper threads making stretches 0, 1, 2 ... of the stream ahead of the
// press's thread, which takes them in order. Each stretch has a slot of a
// ring, stretch K slot K mod Slots; a helper begins stretch K once the press's
// thread has released stretch K - Slots. So the stretches in hand stay a few
// per helper, whatever N, and their vectors are reused.
class TStretchPipeline final : public TStretchSource {
public:
    // Makes stretches of Start's stream until stopped; none need hold more
    // than Needed deviates in all, PerPoint of them a point of Pts.
    TStretchPipeline(const TNormalRN& Start, uint64_t Needed, int32_t Helpers, const TSample& Pts,
                     uint64_t PerPoint)
        : FStart(Start), FNeeded(Needed), FPts(Pts),
          FPoints(static_cast<int64_t>(Needed / PerPoint)),
          FPointsPerStretch(static_cast<int64_t>(StretchAttempts / PerPoint)),
          FSlots(static_cast<std::size_t>(Helpers) * SlotsPerHelper) {
        for (TSlot& Slot : FSlots) {
            Slot.Stretch.Deviates.reserve(StretchAttempts);
            Slot.Stretch.Ends.reserve(StretchAttempts);
        }
        FHelpers.reserve(static_cast<std::size_t>(Helpers));
        try {
            for (int32_t H = 0; H < Helpers; ++H)
                FHelpers.emplace_back([this] { Help(); });
        } catch (const std::system_error&) {
            // Fewer helpers than asked for still make every stretch; none at
            // all is for the caller to see (Helpers()).
        }
    }

    ~TStretchPipeline() override {
        {
            const std::lock_guard Lock(FMutex);
            FStop = true;
        }
        FFree.notify_all();
        for (std::thread& H : FHelpers)
            H.join();
    }

    std::size_t Helpers() const { return FHelpers.size(); }

    const TStretch& Take(uint64_t K) override {
        TSlot& Slot = SlotOf(K);
        std::unique_lock Lock(FMutex);
        FReady.wait(Lock, [&Slot, K] { return Slot.Made && Slot.Index == K; });
        return Slot.Stretch;
    }

    void Release(uint64_t K, std::size_t Used) override {
        TSlot& Slot = SlotOf(K);
        {
            const std::lock_guard Lock(FMutex);
            Slot.Made = false;
            FReleased = K + 1;
            FUsed += Used;
        }
        FFree.notify_all();
    }

private:
    struct TSlot {
        TStretch Stretch;
        uint64_t Index = 0;
        bool Made = false;
    };

    TSlot& SlotOf(uint64_t K) { return FSlots[static_cast<std::size_t>(K % FSlots.size())]; }

    void Help() {
        for (;;) {
            uint64_t K = 0;
            uint64_t Cap = 0;
            {
                std::unique_lock Lock(FMutex);
                // Stretch FNext's slot is free once stretch FNext - Slots
                // has been released.
                FFree.wait(Lock, [this] { return FStop || FNext < FReleased + FSlots.size(); });
                if (FStop)
                    return;
                K = FNext++;
                Cap = FNeeded - FUsed;
            }
            Prepare(K);
            TSlot& Slot = SlotOf(K);
            MakeStretch(FStart, K, StretchAttempts, Cap, Slot.Stretch);
            {
                const std::lock_guard Lock(FMutex);
                Slot.Index = K;
                Slot.Made = true;
            }
            FReady.notify_one();
        }
    }

    // The first write of each page of the sample array is a page fault, which
    // would all fall on the press's thread; the helpers make the pages
    // present ahead of it instead, a chunk at a time, as far as the points
    // that stretches up to K + 1 can reach (each holds at most
    // FPointsPerStretch) and a chunk beyond.
    void Prepare(uint64_t K) {
        if (!FPreparing.load(std::memory_order_relaxed))
            return;
        const int64_t Want =
            std::min(FPoints, static_cast<int64_t>(K + 2) * FPointsPerStretch + PrepareChunk);
        int64_t Done = FPrepared.load(std::memory_order_relaxed);
        while (Done < Want) {
            const int64_t Next = std::min(Done + PrepareChunk, FPoints);
            if (FPrepared.compare_exchange_weak(Done, Next, std::memory_order_relaxed)) {
                if (!FPts.Prepare(Done + 1, Next))
                    FPreparing.store(false, std::memory_order_relaxed);
                Done = Next;
            }
        }
    }

    const TNormalRN FStart;
    const uint64_t FNeeded;
    const TSample& FPts;
    const int64_t FPoints;
    const int64_t FPointsPerStretch;
    std::atomic<int64_t> FPrepared{0}; // points 1..FPrepared are present, or being made so
    std::atomic<bool> FPreparing{true};
    std::vector<TSlot> FSlots;
    std::mutex FMutex;
    std::condition_variable FReady; // a stretch has been made
    std::condition_variable FFree;  // a slot has been released, or stop
    uint64_t FNext = 0;             // the next stretch a helper begins
    uint64_t FReleased = 0;         // stretches released so far
    uint64_t FUsed = 0;             // deviates used in them
    bool FStop = false;
    std::vector<std::thread> FHelpers; // last: they start once everything above is in place
};

// The press's thread's part of a sample made in stretches: the points of
// the deviates in order, each pair of a point possibly spanning two
// stretches, their markers and their sums.
class TStretchRun {
public:
    TStretchRun(TPressHost& Host, TSample& Pts, int32_t N, const TCorrelation& Correlation,
                const TMapping& Map, uint32_t Attempts)
        : FRun(Host, Map), FPts(Pts), FN(N), FCorrelation(Correlation), FAttempts(Attempts) {}

    int32_t Points() const { return FI; }
    // The uniforms from the press's start up to the last deviate used.
    uint64_t Uniforms() const { return FUniforms; }
    const TSums& Sums() const { return FSums; }

    // Makes points of the deviates of Stretch, stretch K, up to the last
    // point; Used: the deviates used. False: the host asks to stop.
    //
    // A function of its own, and a call per stretch, so that this loop is
    // compiled as plain code where the browser's build instruments the
    // functions in which a press waits for its next stretch (ASYNCIFY).
    [[gnu::noinline]] bool Use(const TStretch& Stretch, uint64_t K, std::size_t& Used) {
        const int32_t Before = FI;
        bool GoOn = true;
        std::size_t J = 0;
        for (; J < Stretch.Deviates.size() && FI < FN && GoOn; ++J) {
            FUniforms = 2 * (K * FAttempts + Stretch.Ends[J]);
            const Extended Deviate = Stretch.Deviates[J];
            if (FCorrelation.Partners() && !FHaveX) {
                FX = Deviate;
                FHaveX = true;
                continue;
            }
            FHaveX = false;
            ++FI;
            TXY& P = FPts[FI];
            P = FCorrelation.Partners() ? FCorrelation.Point(FX, Deviate)
                                        : FCorrelation.Point(Deviate, 0.0_x);
            GoOn = FRun.Add(FI, P);
        }
        Used = J;
        if (!GoOn)
            return false;
        AddToSums(FSums, FPts.Points().subspan(static_cast<std::size_t>(Before),
                                               static_cast<std::size_t>(FI - Before)));
        return true;
    }

    void Flush() { FRun.Flush(); }

private:
    TMarkerRun FRun;
    TSample& FPts;
    const int32_t FN;
    const TCorrelation& FCorrelation;
    const uint32_t FAttempts; // a stretch's
    TSums FSums{0.0_x, 0.0_x, 0.0_x, 0.0_x, 0.0_x};
    uint64_t FUniforms = 0;
    int32_t FI = 0;      // points made
    Extended FX = 0.0_x; // a point's first deviate, waiting for its second
    bool FHaveX = false;
};

// The press's thread taking Source's stretches, of Attempts attempts, in
// order. The generator is left after the last deviate used, however the
// sample ends.
TPressEnd MakeSampleFrom(TStretchSource& Source, uint32_t Attempts, TPressHost& Host, TSample& Pts,
                         int32_t N, const TCorrelation& Correlation, const TMapping& Map,
                         TNormalRN& Generator, TSums& Sums) {
    TStretchRun Run(Host, Pts, N, Correlation, Map, Attempts);
    const auto LeaveGenerator = [&Generator, &Run] { Generator.Skip(Run.Uniforms()); };
    for (uint64_t K = 0; Run.Points() < N; ++K) {
        const TStretch& Stretch = Source.Take(K);
        std::size_t Used = 0;
        bool GoOn = false;
        try {
            GoOn = Run.Use(Stretch, K, Used);
        } catch (...) {
            LeaveGenerator();
            throw;
        }
        if (!GoOn) {
            LeaveGenerator();
            return TPressEnd::Stopped;
        }
        if (Stretch.Error && Run.Points() < N)
            std::rethrow_exception(Stretch.Error);
        Source.Release(K, Used);
    }
    Run.Flush();
    LeaveGenerator();
    Sums = Run.Sums();
    return TPressEnd::Completed;
}

} // namespace

void MakeStretch(const TNormalRN& Start, uint64_t K, uint32_t Attempts, uint64_t Cap,
                 TStretch& Stretch) {
    Stretch.Deviates.clear();
    Stretch.Ends.clear();
    Stretch.Error = nullptr;
    TNormalRN Generator = Start;
    Generator.Skip(2 * K * Attempts);
    try {
        Extended Deviate;
        for (uint32_t A = 1; A <= Attempts && Stretch.Deviates.size() < Cap; ++A)
            if (Generator.Attempt(Deviate)) {
                Stretch.Deviates.push_back(Deviate);
                Stretch.Ends.push_back(A);
            }
    } catch (...) {
        Stretch.Error = std::current_exception();
    }
}

TPressEnd MakeSample(TPressHost& Host, TSample& Pts, int32_t N, Extended R, const TMapping& Map,
                     TNormalRN& Generator, int32_t Threads, TSums& Sums, TStretchMaker* Maker) {
    const TCorrelation Correlation(R);
    const uint64_t PerPoint = Correlation.Partners() ? 2 : 1;
    const uint64_t Needed = N > 0 ? static_cast<uint64_t>(N) * PerPoint : 0;
    // About three in four attempts are accepted (pi / 4): a helper more than
    // there are stretches to make would only make surplus.
    const uint32_t Attempts = Maker ? Maker->Attempts() : StretchAttempts;
    const uint64_t Stretches = Needed / std::max<uint64_t>(uint64_t{Attempts} * 3 / 4, 1) + 1;
    const auto Helpers = static_cast<int32_t>(
        std::min<uint64_t>(static_cast<uint64_t>(std::max(Threads, 1)), Stretches));
    if (Threads <= 1 || Needed == 0)
        return MakeSampleAlone(Host, Pts, N, R, Map, Generator, Sums);

    if (Maker) {
        const std::unique_ptr<TStretchSource> Source = Maker->Open(Generator, Needed, Helpers);
        if (!Source)
            return MakeSampleAlone(Host, Pts, N, R, Map, Generator, Sums);
        return MakeSampleFrom(*Source, Attempts, Host, Pts, N, Correlation, Map, Generator, Sums);
    }
    TStretchPipeline Pipeline(Generator, Needed, Helpers, Pts, PerPoint);
    if (Pipeline.Helpers() == 0)
        return MakeSampleAlone(Host, Pts, N, R, Map, Generator, Sums);
    return MakeSampleFrom(Pipeline, StretchAttempts, Host, Pts, N, Correlation, Map, Generator,
                          Sums);
}
