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

// Marsaglia's polar method, one deviate per accepted pair; the companion
// deviate is dropped so that every call starts from a fresh pair.
// Known answer: the first deviate after Init is 0.00035659158122898764436.
Extended TNormalRN::Normal() {
    Extended U, S;
    do {
        // 2U - 1 cancels leading digits: it must stay in Extended.
        const Extended U2 = 2.0_x * Uniform();
        U = U2 - 1.0_x;
        const Extended V2 = 2.0_x * Uniform();
        const Extended V = V2 - 1.0_x;
        const Extended UU = U * U;
        const Extended VV = V * V;
        S = UU + VV;
    } while (S >= 1.0_x);
    // 0 < S < 1 here (U = 0 would need a deviate of exactly 0.5), so neither
    // the logarithm nor the square root can fail.
    const Extended L = Ln(S);
    const Extended L2 = -2.0_x * L;
    const Extended Q = L2 / S;
    const Extended Root = Sqrt(Q);
    return U * Root;
}
