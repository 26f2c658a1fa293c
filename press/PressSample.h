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

#include <cstdint>
#include <exception>
#include <vector>

// Makes points 1..N of Pts (none for N < 1) and draws their markers with
// Host's canvas (a 1-pixel pen and a clear brush, as set), reporting progress
// every MarkerStride markers; Sums gets the five sums over the points, as
// Accumulate forms them. Threads > 1 lets as many helper threads make the
// deviates meanwhile (fewer for a small sample). Stopped: the host asked to
// stop, nothing more is drawn. Raises where a marker's mapping fails.
TPressEnd MakeSample(TPressHost& Host, TSample& Pts, int32_t N, Extended R, const TMapping& Map,
                     TNormalRN& Generator, int32_t Threads, TSums& Sums);

// A stretch of the generator's stream: the deviates of StretchAttempts
// attempts of the polar method, stretch K starting 2 K StretchAttempts
// uniforms after the state it is made from.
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

// Makes stretch K of the stream that Start is at, stopping once it holds Cap
// deviates.
void MakeStretch(const TNormalRN& Start, uint64_t K, uint64_t Cap, TStretch& Stretch);
