#include "web/WebStretches.h"

#include "core/URN.h"
#include "rtl/Extended.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <memory>

// How the stretches travel.
//
// A helper worker makes stretch K of the press's stream with MakeStretch in
// its own module, from the generator's state at the press's start (its seed:
// the multiplier and increment are always those of Init) and the cap the
// press worker gives it; it copies the deviates, their bytes exactly as its
// module holds them (the software Extended, the same in every module of this
// build), and their Ends into two ArrayBuffers and posts them as
// transferables, which move between workers without a copy and need nothing
// of the page or its host. The press worker copies them into this module
// and the press takes them as the desktop press takes its helper threads'.
//
// A SharedArrayBuffer would spare that copy, but a page may have one only
// when it is cross-origin isolated, that is when its host sends the COOP and
// COEP headers: the site is a static site for any host, so it passes pieces
// and needs no such headers. The copy is some 300 kB a stretch, against the
// thousands of logarithms that made it.
//
// The press waits for a stretch without leaving its place in the C++ code:
// PVorbelTakeStretch is an asynchronous import (ASYNCIFY, applied only to
// the functions between the press's export and this import, web/CMakeLists),
// so that the worker's event loop runs, and the helpers' answers come in,
// while the press's stack is put aside. A press with one worker never gets
// here, and pays nothing for it.

namespace {

// A stretch here is four times the helper threads' (StretchAttempts): each
// one costs two messages, a request and an answer, and a message between
// workers costs a few tenths of a millisecond of both workers' time, where
// handing a stretch to a thread costs microseconds. With the shorter
// stretches, sending those messages took some 15% of the workers' time in a
// press of 10^6 points on 2 cores, and the processors' time for the press
// fell from about 2.0 to 1.6-1.8 s with the longer ones. They leave a press
// of fewer than some 6,000 points to one helper, which is over in
// milliseconds anyway, and keep a helper's buffers at about a megabyte.
constexpr uint32_t WebStretchAttempts = 4 * StretchAttempts;

// The press worker's stretches for the press under way (site/stretches.js).
// clang-format off
EM_JS(int, PVorbelOpenStretches, (int32_t Seed, double Needed, int32_t Helpers), {
    return Module.stretches.open(Seed, Needed, Helpers) ? 1 : 0;
});
// The stretch's deviates and Ends copied to Deviates and Ends, room for
// Capacity of each: their count, or -1 when no helper has made it (the
// press then makes it itself). Returns at once when the stretch is in,
// else once it is.
EM_JS(int, PVorbelTakeStretch,
      (double K, void* Deviates, uint32_t* Ends, int Capacity, int ExtendedBytes), {
    return Asyncify.handleSleep((wakeUp) => {
        Module.stretches.take(K, (stretch) => {
            const count = stretch === null ? -1 : stretch.count;
            if (count < 0 || count > Capacity || stretch.deviates.byteLength < count * ExtendedBytes ||
                stretch.ends.byteLength < count * 4) {
                wakeUp(-1);
                return;
            }
            HEAPU8.set(new Uint8Array(stretch.deviates, 0, count * ExtendedBytes), Deviates);
            HEAPU8.set(new Uint8Array(stretch.ends, 0, count * 4), Ends);
            wakeUp(count);
        });
    });
});
EM_JS(void, PVorbelReleaseStretch, (double K, double Used), {
    Module.stretches.release(K, Used);
});
EM_JS(void, PVorbelCloseStretches, (), {
    Module.stretches.close();
});
// clang-format on

// The generator's state: its seed beside the constants that Init and
// InitSeed always set.
int32_t SeedOf(const TNormalRN& Generator) {
    struct TState : TNormalRN {
        explicit TState(const TNormalRN& From) : TNormalRN(From) {}
        int32_t Seed() const { return FSeed; }
    };
    return TState(Generator).Seed();
}

class TWebStretches final : public TStretchSource {
public:
    TWebStretches(const TNormalRN& Start, uint64_t Needed) : FStart(Start), FNeeded(Needed) {}

    // The helpers drop whatever they still make for this press: it has
    // ended, completed, stopped or failed.
    ~TWebStretches() override { PVorbelCloseStretches(); }

    const TStretch& Take(uint64_t K) override {
        FStretch.Deviates.resize(WebStretchAttempts);
        FStretch.Ends.resize(WebStretchAttempts);
        FStretch.Error = nullptr;
        const int Count = PVorbelTakeStretch(
            static_cast<double>(K), FStretch.Deviates.data(), FStretch.Ends.data(),
            static_cast<int>(WebStretchAttempts), sizeof(Extended));
        if (Count >= 0 && static_cast<uint64_t>(Count) <= WebStretchAttempts) {
            FStretch.Deviates.resize(static_cast<std::size_t>(Count));
            FStretch.Ends.resize(static_cast<std::size_t>(Count));
        } else {
            // Every stretch before K has been used: the cap is what is
            // still missing.
            MakeStretch(FStart, K, WebStretchAttempts, FNeeded - FUsed, FStretch);
        }
        return FStretch;
    }

    void Release(uint64_t K, std::size_t Used) override {
        FUsed += Used;
        PVorbelReleaseStretch(static_cast<double>(K), static_cast<double>(Used));
    }

private:
    const TNormalRN FStart;
    const uint64_t FNeeded;
    uint64_t FUsed = 0;
    TStretch FStretch;
};

class TWebStretchMaker final : public TStretchMaker {
public:
    TWebStretchMaker() : TStretchMaker(WebStretchAttempts) {}

    std::unique_ptr<TStretchSource> Open(const TNormalRN& Start, uint64_t Needed,
                                         int32_t Helpers) override {
        if (PVorbelOpenStretches(SeedOf(Start), static_cast<double>(Needed), Helpers) == 0)
            return nullptr;
        return std::make_unique<TWebStretches>(Start, Needed);
    }
};

// A helper's stretch, made anew for each request.
TStretch HelperStretch;

} // namespace

TStretchMaker& WebStretchMaker() {
    static TWebStretchMaker Maker;
    return Maker;
}

extern "C" {

// In a helper worker: makes stretch K of the stream whose state is Seed,
// stopping at Cap deviates. Their count, PVorbelStretchDeviates() and
// PVorbelStretchEnds() where they are, PVorbelExtendedBytes() each
// deviate's size, PVorbelStretchCapacity() the most a stretch holds; -1
// when making it raised an error (the press then makes it itself, and
// raises the error where one worker would).
EMSCRIPTEN_KEEPALIVE int32_t PVorbelMakeStretch(int32_t Seed, double K, double Cap) {
    TNormalRN Start;
    Start.InitSeed(Seed);
    MakeStretch(Start, static_cast<uint64_t>(K), WebStretchAttempts, static_cast<uint64_t>(Cap),
                HelperStretch);
    if (HelperStretch.Error)
        return -1;
    return static_cast<int32_t>(HelperStretch.Deviates.size());
}
EMSCRIPTEN_KEEPALIVE const Extended* PVorbelStretchDeviates() {
    return HelperStretch.Deviates.data();
}
EMSCRIPTEN_KEEPALIVE const uint32_t* PVorbelStretchEnds() {
    return HelperStretch.Ends.data();
}
EMSCRIPTEN_KEEPALIVE int32_t PVorbelExtendedBytes() {
    return static_cast<int32_t>(sizeof(Extended));
}
EMSCRIPTEN_KEEPALIVE int32_t PVorbelStretchCapacity() {
    return static_cast<int32_t>(WebStretchAttempts);
}

} // extern "C"
