// Time of one normal deviate and of one point of a sample (R = 0.5: two
// deviates and the arithmetic that joins them), as the browser edition's
// WebAssembly runs them, with a checksum of every result's bits. The
// software form must give the same checksums in WebAssembly as natively (and
// before and after a change to it); the x87's differ wherever its logarithm
// is one unit off the correctly rounded one.
//
//   bash bench/wasm/normal-speed.sh [COUNT [ROUNDS]]      (10^6, 5)
//
// builds this with em++ -O3 and runs it in node, then natively with the
// software form and with the x87 long double. Prints the medians of ROUNDS
// rounds; asserts nothing.

#include "core/URN.h"
#include "core/UStat.h"
#include "rtl/Extended.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

uint64_t Mix(uint64_t Hash, Extended X) {
    Hash = (Hash ^ X87Significand(X)) * 0x100000001B3;
    return (Hash ^ X87SignExponent(X)) * 0x100000001B3;
}

template <typename F> double NanosecondsPer(long Count, uint64_t& Hash, F Step) {
    const auto Start = std::chrono::steady_clock::now();
    for (long I = 0; I < Count; ++I)
        Hash = Step(Hash);
    const auto Stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(Stop - Start).count() /
           static_cast<double>(Count);
}

double Median(std::vector<double> V) {
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
}

} // namespace

int main(int Argc, char** Argv) {
    const long Count = Argc > 1 ? std::atol(Argv[1]) : 1000000;
    const int Rounds = Argc > 2 ? std::atoi(Argv[2]) : 5;
    std::vector<double> Normal, Point;
    uint64_t NormalHash = 0, PointHash = 0;
    for (int Round = 0; Round < Rounds; ++Round) {
        // Every round from the same seed: the checksums must not change.
        TNormalRN Gen;
        Gen.Init();
        NormalHash = 0xCBF29CE484222325;
        Normal.push_back(
            NanosecondsPer(Count, NormalHash, [&Gen](uint64_t H) { return Mix(H, Gen.Normal()); }));
        Gen.Init();
        PointHash = 0xCBF29CE484222325;
        Point.push_back(NanosecondsPer(Count, PointHash, [&Gen](uint64_t H) {
            const TXY P = MakePoint(0.5_x, Gen);
            return Mix(Mix(H, P.X), P.Y);
        }));
    }
    std::printf("%s: Normal %.1f ns, point %.1f ns (medians of %d rounds of %ld)\n",
                PVORBEL_EXTENDED_IS_SOFT ? "soft" : "x87", Median(Normal), Median(Point), Rounds,
                Count);
    std::printf("checksums: Normal %016" PRIx64 ", point %016" PRIx64 "\n", NormalHash, PointHash);
    return 0;
}
