#pragma once

// The sample array of one press: N + 1 zeroed points, element 0 unused.

#include "core/UStat.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class TSample {
public:
    // Raises RangeErrorMessage when N + 1 is negative or does not fit in 32
    // bits, and OutOfMemoryMessage when the array needs more than Available
    // bytes (the front end's figure of free memory) or the allocation fails:
    // deciding before allocating keeps the system from killing the program
    // for a huge N.
    TSample(int32_t N, std::optional<uint64_t> Available);

    // Elements 1..N (none when N < 1).
    std::span<const TXY> Points() const;
    TXY& operator[](int32_t I) { return FData.get()[I]; }
    const TXY& operator[](int32_t I) const { return FData.get()[I]; }
    uint64_t Count() const { return FCount; }

    // Has the system make the memory of points First..Last (cut to the
    // array) present, as the zeros it holds, so that their first writes
    // cost no page faults. It writes nothing: any thread may call it while
    // others write any points. False where the system cannot (the writes
    // then fault as they would have).
    bool Prepare(int64_t First, int64_t Last) const;

private:
    struct TFree {
        void operator()(TXY* P) const noexcept;
    };
    std::unique_ptr<TXY, TFree> FData;
    uint64_t FCount = 0;
};
