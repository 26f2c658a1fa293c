/*
 * Copies a rectangle of 32-bit pixels row by row, streaming them out where SSE2 is available.
 */
#include "window/PixelCopy.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void StreamCopy(const QImage& From, QImage& To, QRect R) {
    for (int Y = R.top(); Y <= R.bottom(); ++Y) {
        const auto* Src = reinterpret_cast<const uint32_t*>(From.constScanLine(Y)) + R.left();
        auto* Dst = reinterpret_cast<uint32_t*>(To.scanLine(Y)) + R.left();
        int Count = R.width();
#if defined(__SSE2__)
        // Streaming stores need a 16-byte-aligned target, so single pixels are copied until Dst
        // reaches one.
        while (Count > 0 && (reinterpret_cast<uintptr_t>(Dst) & 15u) != 0) {
            *Dst++ = *Src++;
            --Count;
        }
        for (; Count >= 4; Count -= 4, Src += 4, Dst += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(Dst),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src)));
#endif
        // The last zero to three pixels, or the whole row without SSE2.
        std::memcpy(Dst, Src, static_cast<size_t>(Count) * sizeof(uint32_t));
    }
#if defined(__SSE2__)
    // Makes the weakly ordered streaming stores complete before any later store.
    _mm_sfence();
#endif
}
