#pragma once

// The sample of a press: its N points made from the generator into the sample
// array, each point's marker drawn as it comes, by the press's own thread
// alone or with helper threads. Whatever the number of threads, the points are
// the same to the last bit, the markers are drawn by the press's thread in the
// same order through the same canvas calls, the host hears of the same
// progress, and the generator is left in the same state.

#include "core/URN.h"
#include "press/GoPress.h"
#include "press/Sample.h"
#include "rtl/Extended.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

// A stretch of the generator's stream: the deviates of Attempts attempts of
// the polar method, stretch K starting 2 K Attempts uniforms after the state
// it is made from. Any length gives the same sample; the length only sets how
// much work goes from one thread to another at a time. Helper threads take
// StretchAttempts, where handing a stretch over costs a lock and a wake-up.
inline constexpr uint32_t StretchAttempts = 4096;

struct TStretch {
    // The accepted deviates in order, at most the cap it was made with.
    std::vector<Extended> Deviates;
    // Ends[J]: the attempts made up to and including the one that gave
    // Deviates[J], counted from the stretch's start.
    std::vector<uint32_t> Ends;
    // What stopped the stretch early, after Deviates (never expected: an
    // attempt raises nothing).
    std::exception_ptr Error;
};

// Makes stretch K, of Attempts attempts, of the stream that Start is at,
// stopping once it holds Cap deviates.
void MakeStretch(const TNormalRN& Start, uint64_t K, uint32_t Attempts, uint64_t Cap,
                 TStretch& Stretch);

// Where the press's thread gets the stretches of its sample from, while
// others make them: helper threads on the desktop, helper workers in the
// browser.
class TStretchSource {
public:
    TStretchSource() = default;
    TStretchSource(const TStretchSource&) = delete;
    TStretchSource& operator=(const TStretchSource&) = delete;
    virtual ~TStretchSource() = default;

    // Stretch K, once made, capped at no fewer deviates than were still
    // missing when the stretches released before it had been used.
    // Stretches are taken in order from 0, each released before the next is
    // taken.
    virtual const TStretch& Take(uint64_t K) = 0;
    // The press's thread is done with stretch K, having used Used of its
    // deviates.
    virtual void Release(uint64_t K, std::size_t Used) = 0;
};

// Opens a source of stretches for each press that wants one: a front end's
// own way of making them.
class TStretchMaker {
public:
    // Its stretches are of Attempts attempts (at least 1).
    explicit TStretchMaker(uint32_t Attempts) : FAttempts(Attempts) {}
    TStretchMaker(const TStretchMaker&) = delete;
    TStretchMaker& operator=(const TStretchMaker&) = delete;
    virtual ~TStretchMaker() = default;

    // The stretches of Start's stream for a sample of Needed deviates, made
    // by up to Helpers others; null when there is nobody to make them (the
    // press's thread then makes the sample alone).
    virtual std::unique_ptr<TStretchSource> Open(const TNormalRN& Start, uint64_t Needed,
                                                 int32_t Helpers) = 0;

    uint32_t Attempts() const { return FAttempts; }

private:
    const uint32_t FAttempts;
};

// Makes points 1..N of Pts (none for N < 1) and draws their markers with
// Host's canvas (a 1-pixel pen and a clear brush, as set), reporting progress
// every MarkerStride markers; Sums gets the five sums over the points, as
// Accumulate forms them. Threads > 1 lets as many helpers make the deviates
// meanwhile (fewer for a small sample): Maker's, or without one helper
// threads. Stopped: the host asked to stop, nothing more is drawn. Raises
// where a marker's mapping fails.
TPressEnd MakeSample(TPressHost& Host, TSample& Pts, int32_t N, Extended R, const TMapping& Map,
                     TNormalRN& Generator, int32_t Threads, TSums& Sums,
                     TStretchMaker* Maker = nullptr);
