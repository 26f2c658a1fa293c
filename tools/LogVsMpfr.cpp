// The software logarithm against MPFR's correctly rounded one, bit for bit,
// and the hardware's (the C library's logl, fyl2x) beside it:
//
//   build/tools/log_vs_mpfr [COUNT [SEED [THREADS]]]
//
// Inputs cycle through four kinds: random encodings over the whole positive
// finite range (exponent field uniform, denormals included), values near 1
// (1 +- a few units in the last place, and 1 + 2^-j times a random
// fraction), the s = u^2 + v^2 of the generator's polar method from a random
// seed, and exact powers of two with neighbours. Every 64th input also goes
// through the slow evaluation alone at 256 bits, which the fast path leaves
// to about one input in 2^35. Prints the counts and exits non-zero on any
// mismatch.

#include "rtl/Extended.h"
#include "rtl/SoftLog.h"

#include <mpfr.h>

#include <atomic>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

namespace {

static_assert(PVORBEL_LONG_DOUBLE_IS_X87, "needs the x87 long double");

// Distance in units in the last place between two finite values of the same
// sign and nearby exponents.
uint64_t UnitsApart(SoftExtended A, SoftExtended B) {
    const auto Key = [](SoftExtended X) {
        return (static_cast<uint64_t>(X.SignExponent() & 0x7FFF) << 63) +
               (X.Significand() & ~(uint64_t{1} << 63));
    };
    const uint64_t KA = Key(A), KB = Key(B);
    return KA > KB ? KA - KB : KB - KA;
}

class Inputs {
public:
    explicit Inputs(uint64_t Seed) : FRandom(Seed), FState(static_cast<uint32_t>(Seed)) {}

    SoftExtended Next(uint64_t Index) {
        switch (Index % 4) {
        case 0: { // any positive finite encoding
            const auto Field = static_cast<uint16_t>(FRandom() % 0x7FFF);
            uint64_t M = FRandom();
            M = Field == 0 ? M >> (FRandom() % 64) & ~(uint64_t{1} << 63) : M | uint64_t{1} << 63;
            if (M == 0)
                M = 1;
            return SoftExtended::FromBits(Field, M);
        }
        case 1: { // near 1
            const uint64_t Kind = FRandom() % 3;
            if (Kind == 0) { // 1 + k ulp or 1 - k ulp (below 1 the ulp is half)
                const uint64_t K = 1 + FRandom() % 1000;
                return FRandom() % 2 == 0 ? SoftExtended::FromBits(0x3FFF, (uint64_t{1} << 63) + K)
                                          : SoftExtended::FromBits(0x3FFE, ~uint64_t{0} - K + 1);
            }
            const int J = 1 + static_cast<int>(FRandom() % 63);
            const SoftExtended Small = Ldexp(SoftExtended(FRandom() >> 1), -63 - J);
            return Kind == 1 ? SoftExtended(1) + Small : SoftExtended(1) - Small;
        }
        case 2: { // the generator's s
            SoftExtended S = 0;
            do {
                const SoftExtended U = Two * Uniform() - SoftExtended(1);
                const SoftExtended V = Two * Uniform() - SoftExtended(1);
                S = U * U + V * V;
            } while (S >= SoftExtended(1));
            return S;
        }
        default: { // powers of two and their neighbours
            const int Power = static_cast<int>(FRandom() % 32829) - 16445;
            const SoftExtended P = Ldexp(SoftExtended(1), Power);
            const uint64_t Side = FRandom() % 3;
            return Side == 0 ? P : NextAfter(P, Side == 1 ? SoftExtended(0) : SoftExtended(3));
        }
        }
    }

private:
    SoftExtended Uniform() {
        FState = 69069u * FState + 1u;
        return (SoftExtended(static_cast<int32_t>(FState)) + SoftExtended(2147483649)) /
               SoftExtended(4294967297);
    }

    static inline const SoftExtended Two = SoftExtended(2);
    std::mt19937_64 FRandom;
    uint32_t FState;
};

struct Counts {
    std::atomic<uint64_t> Inputs{0}, Mismatches{0}, HardwareOff{0}, HardwareFar{0}, Slow{0},
        SlowMismatches{0}, SlowUndecided{0};
};

void Run(uint64_t First, uint64_t Count, uint64_t Seed, Counts& C) {
    mpfr_t X, Y;
    mpfr_init2(X, 64);
    mpfr_init2(Y, 64);
    Inputs In(Seed);
    uint64_t Mismatches = 0, Off = 0, Far = 0, Slow = 0, SlowBad = 0, Undecided = 0;
    for (uint64_t I = First; I < First + Count; ++I) {
        const SoftExtended Value = In.Next(I);
        if (!(Value > SoftExtended(0)) || Value == SoftExtended(1))
            continue;
        mpfr_set_ld(X, AsLongDouble(Value), MPFR_RNDN);
        mpfr_log(Y, X, MPFR_RNDN);
        const SoftExtended Reference = AsSoftExtended(mpfr_get_ld(Y, MPFR_RNDN));
        const SoftExtended Soft = Ln(Value);
        if (!SameImage(Soft, Reference)) {
            if (++Mismatches <= 10)
                std::printf("mismatch: ln %04x %016" PRIx64 " gives %04x %016" PRIx64
                            ", MPFR %04x %016" PRIx64 "\n",
                            Value.SignExponent(), Value.Significand(), Soft.SignExponent(),
                            Soft.Significand(), Reference.SignExponent(), Reference.Significand());
        }
        const SoftExtended Hardware = AsSoftExtended(Ln(AsLongDouble(Value)));
        if (!SameImage(Hardware, Reference)) {
            ++Off;
            if (UnitsApart(Hardware, Reference) > 1)
                ++Far;
        }
        if (I % 64 == 0) {
            ++Slow;
            SoftExtended Out;
            if (!rtl::soft::SlowLog(Value, 5, Out))
                ++Undecided;
            else if (!SameImage(Out, Reference) && ++SlowBad <= 10)
                std::printf("slow mismatch: ln %04x %016" PRIx64 "\n", Value.SignExponent(),
                            Value.Significand());
        }
    }
    C.Inputs += Count;
    C.Mismatches += Mismatches;
    C.HardwareOff += Off;
    C.HardwareFar += Far;
    C.Slow += Slow;
    C.SlowMismatches += SlowBad;
    C.SlowUndecided += Undecided;
    mpfr_clears(X, Y, nullptr);
    mpfr_free_cache(); // the constants MPFR keeps for this thread
}

} // namespace

int main(int Argc, char** Argv) {
    const uint64_t Count = Argc > 1 ? std::strtoull(Argv[1], nullptr, 10) : 1000000;
    const uint64_t Seed = Argc > 2 ? std::strtoull(Argv[2], nullptr, 10) : 1;
    const unsigned Threads = Argc > 3 ? static_cast<unsigned>(std::atoi(Argv[3])) : 1;
    Counts C;
    std::vector<std::thread> Workers;
    const uint64_t Share = Count / Threads;
    for (unsigned T = 0; T < Threads; ++T) {
        const uint64_t N = T + 1 == Threads ? Count - Share * T : Share;
        Workers.emplace_back(Run, Share * T, N, Seed * 1000 + T, std::ref(C));
    }
    for (std::thread& W : Workers)
        W.join();
    std::printf(
        "%" PRIu64 " inputs: %" PRIu64 " differ from MPFR; the hardware's logl differs in "
        "%" PRIu64 " (%.2f%%), by more than one unit in %" PRIu64 "; slow path alone: %" PRIu64
        " inputs, %" PRIu64 " differ, %" PRIu64 " undecided at 256 bits\n",
        C.Inputs.load(), C.Mismatches.load(), C.HardwareOff.load(),
        100.0 * static_cast<double>(C.HardwareOff.load()) / static_cast<double>(C.Inputs.load()),
        C.HardwareFar.load(), C.Slow.load(), C.SlowMismatches.load(), C.SlowUndecided.load());
    return C.Mismatches == 0 && C.SlowMismatches == 0 ? 0 : 1;
}
