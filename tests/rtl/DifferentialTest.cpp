#include "rtl/Extended.h"

#if PVORBEL_LONG_DOUBLE_IS_X87
#include "tests/rtl/Differential.h"
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

#if PVORBEL_LONG_DOUBLE_IS_X87

using differential::Check;
using differential::Operations;
using differential::Soft;

// Every operation on every pair of these: the edges of each class and the
// encodings the hardware rejects.
const Soft Edges[] = {
    Soft::FromBits(0x0000, 0),                  // +0
    Soft::FromBits(0x8000, 0),                  // -0
    Soft::FromBits(0x0000, 1),                  // smallest denormal
    Soft::FromBits(0x8000, 3),                  // -3 denormal units
    Soft::FromBits(0x0000, 0x7FFFFFFFFFFFFFFF), // largest denormal
    Soft::FromBits(0x0000, 0x8000000000000001), // pseudo-denormal
    Soft::FromBits(0x0001, 0x8000000000000000), // smallest normal
    Soft::FromBits(0x3FFF, 0x8000000000000000), // 1
    Soft::FromBits(0xBFFF, 0xC000000000000000), // -1.5
    Soft::FromBits(0x3FFE, 0xFFFFFFFFFFFFFFFF), // 1 - 2^-64
    Soft::FromBits(0x3FFF, 0x8000000000000001), // 1 + 2^-63
    Soft::FromBits(0x3FFD, 0xAAAAAAAAAAAAAAAB), // 1/3
    Soft::FromBits(0x403E, 0x8000000000000000), // 2^63
    Soft::FromBits(0xC03E, 0x8000000000000000), // -2^63
    Soft::FromBits(0x403D, 0xFFFFFFFFFFFFFFFF), // 2^63 - 1/2
    Soft::FromBits(0x7FFE, 0xFFFFFFFFFFFFFFFF), // largest
    Soft::FromBits(0xFFFE, 0x8000000000000000), // -2^16383
    Soft::FromBits(0x7FFF, 0x8000000000000000), // +inf
    Soft::FromBits(0xFFFF, 0x8000000000000000), // -inf
    Soft::FromBits(0x7FFF, 0xC000000000000000), // quiet NaN
    Soft::FromBits(0xFFFF, 0xC000000000000000), // the default NaN
    Soft::FromBits(0x7FFF, 0xC000000000000005), // quiet NaN, other payload
    Soft::FromBits(0xFFFF, 0xC000000000000005), // the same, negative
    Soft::FromBits(0x7FFF, 0x8000000000000001), // signalling NaN
    Soft::FromBits(0xFFFF, 0xA000000000000000), // signalling NaN, larger payload
    Soft::FromBits(0x3FFF, 0x4000000000000000), // unnormal
    Soft::FromBits(0x3FFF, 0x0000000000000000), // pseudo-zero
    Soft::FromBits(0x7FFF, 0x0000000000000000), // pseudo-infinity
    Soft::FromBits(0x7FFF, 0x4000000000000000), // pseudo-NaN
};

TEST(DifferentialTest, EveryOperationOnEveryPairOfEdges) {
    std::string Failures;
    for (const Soft A : Edges)
        for (const Soft B : Edges)
            for (int Op = 0; Op < Operations; ++Op)
                Failures += Check(static_cast<uint8_t>(Op), A, B, static_cast<int64_t>(Op) * 77777);
    EXPECT_EQ(Failures, "");
}

// The fuzzer's comparison over a fixed pseudo-random stream of its inputs.
TEST(DifferentialTest, ShapedRandomOperands) {
    std::mt19937_64 Random(20240601);
    uint8_t Bytes[2 * differential::OperandBytes];
    std::string Failures;
    int Count = 0;
    for (int I = 0; I < 400000 && Count < 20; ++I) {
        for (uint8_t& B : Bytes)
            B = static_cast<uint8_t>(Random());
        const Soft A = differential::Shape(Bytes, Soft(0));
        const Soft B = differential::Shape(Bytes + differential::OperandBytes, A);
        const auto Integer = static_cast<int64_t>(Random());
        const std::string F = Check(static_cast<uint8_t>(I), A, B, Integer);
        if (!F.empty()) {
            Failures += F;
            ++Count;
        }
    }
    EXPECT_EQ(Failures, "");
}

#else

TEST(DifferentialTest, NeedsTheX87) {
    GTEST_SKIP() << "long double is not the x87 format here: nothing to compare with";
}

#endif

} // namespace
