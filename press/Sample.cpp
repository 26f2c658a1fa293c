#include "press/Sample.h"

#include "rtl/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

void TSample::TFree::operator()(TXY* P) const noexcept {
    std::free(P);
}

TSample::TSample(int32_t N, std::optional<uint64_t> Available) {
    const int64_t Count = int64_t{N} + 1;
    if (Count < 0 || Count > INT32_MAX)
        RaiseRangeError();
    FCount = static_cast<uint64_t>(Count);
    if (FCount == 0)
        return;
    const uint64_t Bytes = FCount * sizeof(TXY);
    if (Available && Bytes > *Available)
        RaiseOutOfMemory();
    // Where memory is addressed with 32 bits (WebAssembly), no array beyond
    // them can exist.
    if (Bytes > SIZE_MAX)
        RaiseOutOfMemory();
    // calloc hands out fresh zero pages for a large array without touching
    // them; the points are then written once, by the press.
    FData.reset(static_cast<TXY*>(std::calloc(static_cast<std::size_t>(FCount), sizeof(TXY))));
    if (!FData)
        RaiseOutOfMemory();
}

std::span<const TXY> TSample::Points() const {
    if (FCount < 2)
        return {};
    return {FData.get() + 1, static_cast<std::size_t>(FCount - 1)};
}
