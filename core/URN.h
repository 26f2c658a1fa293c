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

protected:
    int32_t FMul = 0;
    int32_t FInc = 0;
    int32_t FSeed = 0;
};

// Standard normal deviates by the polar method.
class TNormalRN : public TRN {
public:
    Extended Normal();
};
