#pragma once

#include "rtl/Extended.h"

#include <cstdint>

// 32-bit linear congruential generator of uniform deviates in (0, 1).
class TRN {
public:
    TRN() = default;
    virtual ~TRN() = default;
    TRN(const TRN&) = default;
    TRN& operator=(const TRN&) = default;

    virtual void Init();
    virtual void InitSeed(int32_t Seed);
    Extended Uniform();
    // Moves the state Steps steps on at once, exactly as Steps calls of
    // Uniform would, in O(log Steps): whoever holds a copy of the generator
    // can start anywhere further down its stream.
    void Skip(uint64_t Steps);

protected:
    int32_t FMul = 0;
    int32_t FInc = 0;
    int32_t FSeed = 0;
};

// Standard normal deviates by the polar method.
class TNormalRN : public TRN {
public:
    Extended Normal();
    // One attempt of Normal: always two uniform deviates; true with the
    // deviate in Deviate when the pair is accepted, false (Deviate untouched)
    // when it is not. Normal is these attempts until one is accepted, so an
    // attempt depends on nothing but the two uniforms it takes.
    bool Attempt(Extended& Deviate);
};
