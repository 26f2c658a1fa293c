#include "press/Sample.h"

#include "rtl/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// The press writes every page of a large sample once, and each first write
// of a small page costs a fault of its own: in a virtual machine that is the
// larger part of a press's time beside the arithmetic, and it falls on the
// one thread that writes the points. Large pages, where the system gives
// them on request, need one fault for 512 small ones. Nothing changes in
// the memory the sample takes but its last, partly used large page.
void AskForLargePages([[maybe_unused]] void* Start, [[maybe_unused]] std::size_t Bytes) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t Large = std::size_t{2} << 20;
    if (Bytes < 2 * Large)
        return;
    const auto First = reinterpret_cast<uintptr_t>(Start);
    const uintptr_t Page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t Begin = (First + Page - 1) / Page * Page;
    const uintptr_t End = (First + Bytes) / Page * Page;
    // Advice only: where it is refused, the small pages serve as before.
    (void)madvise(reinterpret_cast<void*>(Begin), End - Begin, MADV_HUGEPAGE);
#endif
}

} // namespace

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
    AskForLargePages(FData.get(), static_cast<std::size_t>(Bytes));
}

bool TSample::Prepare([[maybe_unused]] int64_t First, [[maybe_unused]] int64_t Last) const {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_POPULATE_WRITE)
    const auto Count = static_cast<int64_t>(FCount);
    First = First < 0 ? 0 : First;
    Last = Last >= Count ? Count - 1 : Last;
    if (First > Last)
        return true;
    const uintptr_t Page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto Base = reinterpret_cast<uintptr_t>(FData.get());
    // Whole pages only: a page shared with points outside the range is left
    // to its first write.
    const uintptr_t Begin =
        (Base + static_cast<uintptr_t>(First) * sizeof(TXY) + Page - 1) / Page * Page;
    const uintptr_t End = (Base + static_cast<uintptr_t>(Last + 1) * sizeof(TXY)) / Page * Page;
    if (Begin >= End)
        return true;
    return madvise(reinterpret_cast<void*>(Begin), End - Begin, MADV_POPULATE_WRITE) == 0;
#else
    return false;
#endif
}

std::span<const TXY> TSample::Points() const {
    if (FCount < 2)
        return {};
    return {FData.get() + 1, static_cast<std::size_t>(FCount - 1)};
}
