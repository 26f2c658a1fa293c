#pragma once

#include "rtl/Extended.h"

#include <array>
#include <cassert>

constexpr int MatDim = 10;

// A MatDim x MatDim matrix of Extended, stored row by row, both indices
// running from 1. Value-initialised to zeros.
class TMatrix {
public:
    Extended& operator()(int I, int J) {
        assert(I >= 1 && I <= MatDim && J >= 1 && J <= MatDim);
        return FData[Index(I, J)];
    }
    Extended operator()(int I, int J) const {
        assert(I >= 1 && I <= MatDim && J >= 1 && J <= MatDim);
        return FData[Index(I, J)];
    }

private:
    static constexpr std::size_t Index(int I, int J) {
        return static_cast<std::size_t>((I - 1) * MatDim + (J - 1));
    }
    std::array<Extended, MatDim * MatDim> FData{};
};
