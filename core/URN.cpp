#include "core/URN.h"

void TRN::Init() {
    FMul = 69069;
    FInc = 1;
    FSeed = 1;
}

void TRN::InitSeed(int32_t Seed) {
    FMul = 69069;
    FInc = 1;
    FSeed = Seed;
}

// Linear congruential step x' = 69069 x + 1 modulo 2^32, mapped to
// (x + 2^31 + 1) / (2^32 + 1) so that neither 0 nor 1 (nor 0.5) can occur.
// Known answer: from state 1 the next state is 69070 and the deviate
// 0.50001608172896875031.
Extended TRN::Uniform() {
    // The state wraps silently, as 32-bit machine arithmetic does; unsigned
    // arithmetic gives that wrap without undefined behaviour.
    const uint32_t Product = static_cast<uint32_t>(FMul) * static_cast<uint32_t>(FSeed);
    FSeed = static_cast<int32_t>(Product + static_cast<uint32_t>(FInc));
    const Extended X = static_cast<Extended>(FSeed);
    const Extended Shifted = X + 2147483649.0_x; // exact: |X| < 2^32
    return Shifted / 4294967297.0_x;
}

// The map x -> M x + C modulo 2^32 applied Steps times is again such a map,
// x -> M^Steps x + C (M^(Steps-1) + ... + M + 1): square-and-multiply on
// the pair (M, C), composing two maps as (M2, C2) after (M1, C1) =
// (M2 M1, M2 C1 + C2). Known answer: 2^32 steps give the identity (the
// generator's full period), and 3 steps from state 1 reach -1017563188.
void TRN::Skip(uint64_t Steps) {
    uint32_t StepMul = static_cast<uint32_t>(FMul);
    uint32_t StepInc = static_cast<uint32_t>(FInc);
    uint32_t Mul = 1, Inc = 0; // the map of the steps taken so far
    for (; Steps != 0; Steps >>= 1) {
        if ((Steps & 1) != 0) {
            Mul = StepMul * Mul;
            Inc = StepMul * Inc + StepInc;
        }
        StepInc = StepMul * StepInc + StepInc;
        StepMul = StepMul * StepMul;
    }
    FSeed = static_cast<int32_t>(Mul * static_cast<uint32_t>(FSeed) + Inc);
}

// Marsaglia's polar method, one deviate per accepted pair; the companion
// deviate is dropped so that every call starts from a fresh pair.
// Known answer: the first deviate after Init is 0.00035659158122898764436.
Extended TNormalRN::Normal() {
    Extended Deviate;
    while (!Attempt(Deviate)) {
    }
    return Deviate;
}

bool TNormalRN::Attempt(Extended& Deviate) {
    // 2U - 1 cancels leading digits: it must stay in Extended.
    const Extended U2 = 2.0_x * Uniform();
    const Extended U = U2 - 1.0_x;
    const Extended V2 = 2.0_x * Uniform();
    const Extended V = V2 - 1.0_x;
    const Extended UU = U * U;
    const Extended VV = V * V;
    const Extended S = UU + VV;
    if (S >= 1.0_x)
        return false;
    // 0 < S < 1 here (U = 0 would need a deviate of exactly 0.5), so neither
    // the logarithm nor the square root can fail.
    const Extended L = Ln(S);
    const Extended L2 = -2.0_x * L;
    const Extended Q = L2 / S;
    const Extended Root = Sqrt(Q);
    Deviate = U * Root;
    return true;
}
