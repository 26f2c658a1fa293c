// The wide unsigned integer's operations against unsigned __int128, operand
// pairs chosen at the word and carry boundaries, each result compared word
// for word up to the capacity (every word above the length must be 0), in
// 32-bit words and in 64-bit ones. Beyond 128 bits, MPFR holds the same
// operations (WideUIntMpfrTest.cpp).

#include "rtl/WideUInt.h"
#include "rtl/SoftWide.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <stdexcept>

namespace {

using rtl::soft::U128;
using Wide32 = rtl::WideUInt<8>;
using Wide64 = rtl::WideUInt<4, uint64_t>;

int LeadingZeros(U128 V) {
    const uint64_t High = rtl::soft::HighWord(V);
    return High != 0 ? std::countl_zero(High) : 64 + std::countl_zero(rtl::soft::LowWord(V));
}

template <typename Wide> Wide ToWide(U128 V) {
    return Wide::FromHalves(rtl::soft::HighWord(V), rtl::soft::LowWord(V));
}

// Every word up to the capacity: the value's, then zeros.
template <typename Wide>::testing::AssertionResult Is(const Wide& W, U128 Expected) {
    constexpr int Bits = Wide::WordBits;
    for (std::size_t I = 0; I < Wide::MaxBits / Bits; ++I) {
        const U128 Part = I * Bits < 128 ? Expected >> (I * Bits) : 0;
        const auto Word = static_cast<decltype(W.Word(0))>(Part);
        if (W.Word(I) != Word)
            return ::testing::AssertionFailure()
                   << std::hex << "word " << I << " is " << uint64_t{W.Word(I)} << ", not "
                   << uint64_t{Word} << " (" << rtl::soft::HighWord(Expected) << ":"
                   << rtl::soft::LowWord(Expected) << ")";
    }
    const std::size_t Length =
        Expected == 0 ? 0
                      : (128 - static_cast<std::size_t>(LeadingZeros(Expected)) + Bits - 1) / Bits;
    if (W.Size() != Length)
        return ::testing::AssertionFailure() << "size " << W.Size() << ", not " << Length;
    return ::testing::AssertionSuccess();
}

struct Pair {
    uint64_t AHigh, ALow, BHigh, BLow;
};

void PrintTo(const Pair& P, std::ostream* Os) {
    *Os << std::hex << P.AHigh << ":" << P.ALow << ", " << P.BHigh << ":" << P.BLow;
}

template <typename Wide> void AgreesWithUnsigned128(U128 A, U128 B) {
    using WordType = decltype(Wide().Word(0));
    const Wide WA = ToWide<Wide>(A), WB = ToWide<Wide>(B);
    EXPECT_TRUE(Is(WA, A)) << "from halves";

    EXPECT_EQ(WA.IsZero(), A == 0);
    EXPECT_EQ(WA.BitLength(), A == 0 ? 0U : 128U - static_cast<unsigned>(LeadingZeros(A)));
    EXPECT_EQ(Compare(WA, WB), A < B ? -1 : (A == B ? 0 : 1));
    for (const int Bit : {0, 31, 32, 63, 64, 127})
        EXPECT_EQ(WA.Bit(static_cast<uint64_t>(Bit)), ((A >> Bit) & 1) != 0) << Bit;

    const U128 Max = ~U128{0};
    if (A <= Max - B) {
        Wide Sum = WA;
        Sum.Add(WB);
        EXPECT_TRUE(Is(Sum, A + B)) << "add";
    }
    if (A >= B) {
        Wide Difference = WA;
        Difference.Sub(WB);
        EXPECT_TRUE(Is(Difference, A - B)) << "sub";
    }
    const auto Factor = static_cast<uint32_t>(B);
    const auto Addend = static_cast<uint32_t>(B >> 32);
    if (Factor == 0 || A <= (Max - Addend) / Factor) {
        Wide Product = WA;
        Product.MulAdd(Factor, Addend);
        EXPECT_TRUE(Is(Product, A * Factor + Addend)) << "mul by word";
    }
    if (A == 0 || B <= Max / A) {
        Wide Product = WA;
        Product.Mul(WB);
        EXPECT_TRUE(Is(Product, A * B)) << "mul";
        // The fixed-size product, of factors of half the capacity.
        using Half = rtl::WideUInt<Wide::MaxBits / Wide::WordBits / 2, WordType>;
        EXPECT_TRUE(Is(Wide::Product(ToWide<Half>(A), ToWide<Half>(B)), A * B)) << "product";
    }
    // And of factors that fill their capacities, which the last carry of
    // each row then reaches.
    if ((A >> 64) == 0 && (B >> 64) == 0) {
        using Tight = rtl::WideUInt<64 / Wide::WordBits, WordType>;
        EXPECT_TRUE(Is(Wide::Product(ToWide<Tight>(A), ToWide<Tight>(B)), A * B))
            << "tight product";
    }
    if (A == 0 || A <= Max / A) {
        Wide Square = WA;
        Square.Mul(Square);
        EXPECT_TRUE(Is(Square, A * A)) << "square";
    }
    for (const int Shift : {1, 5, 31, 32, 33, 64, 95}) {
        if (A == 0 || LeadingZeros(A) >= Shift) {
            Wide Shifted = WA;
            Shifted.ShiftLeft(static_cast<uint64_t>(Shift));
            EXPECT_TRUE(Is(Shifted, A << Shift)) << "shift " << Shift;
        }
    }
    for (const int Shift : {0, 1, 5, 31, 32, 33, 63, 64, 65, 95, 127, 128, 200}) {
        const U128 Kept = Shift < 128 ? A >> Shift : 0;
        const bool Lost = Shift < 128 ? (Kept << Shift) != A : A != 0;
        Wide Shifted = WA;
        Shifted.ShiftRight(static_cast<uint64_t>(Shift));
        EXPECT_TRUE(Is(Shifted, Kept)) << "shift right " << Shift;
        Wide Jammed = WA;
        Jammed.ShiftRightJam(static_cast<uint64_t>(Shift));
        EXPECT_TRUE(Is(Jammed, Kept | (Lost ? 1 : 0))) << "shift right jam " << Shift;
    }
    const auto Divisor = static_cast<WordType>(B) != 0 ? static_cast<WordType>(B) : WordType{7};
    Wide Short = WA;
    EXPECT_EQ(Short.DivWord(Divisor), A % Divisor) << "remainder of " << uint64_t{Divisor};
    EXPECT_TRUE(Is(Short, A / Divisor)) << "divide by " << uint64_t{Divisor};
    // Long division: Lead() and the quotient's digits give floor(A / B) and
    // the remainder's zero test, taken down to the units.
    if (A != 0 && B != 0 && A >= B) {
        rtl::BinaryDivision<Wide::MaxBits / Wide::WordBits, WordType> Division(WA, WB);
        U128 Quotient = 0;
        for (int64_t Position = Division.Lead(); Position >= 0; --Position)
            Quotient = (Quotient << 1) | (Division.NextBit() ? 1U : 0U);
        EXPECT_EQ(Quotient, A / B) << "divide";
        EXPECT_EQ(Division.RemainderIsZero(), A % B == 0) << "remainder";
    }
}

class WideUIntTest : public testing::TestWithParam<Pair> {
protected:
    U128 A() const { return rtl::soft::Wide(GetParam().AHigh, GetParam().ALow); }
    U128 B() const { return rtl::soft::Wide(GetParam().BHigh, GetParam().BLow); }
};

TEST_P(WideUIntTest, AgreesWithUnsigned128In32BitWords) {
    AgreesWithUnsigned128<Wide32>(A(), B());
}

TEST_P(WideUIntTest, AgreesWithUnsigned128In64BitWords) {
    AgreesWithUnsigned128<Wide64>(A(), B());
}

constexpr uint64_t M = ~uint64_t{0};
constexpr uint64_t W = 0xFFFFFFFF;

// Carries and borrows across every word boundary, leading words of zero,
// one word, single bits, and products that just fit.
const Pair Pairs[] = {
    {0, 0, 0, 0},
    {0, 1, 0, 1},
    {0, W, 0, 1},
    {0, M, 0, 1},
    {M, M, 0, 1},
    {1, 0, 0, 1},
    {0, uint64_t{1} << 32, 0, 1},
    {0x8000000000000000, 0, 0, M},
    {W, M, 1, 0},
    {0, M, 0, M},
    {0, W, 0, W},
    {0x123456789ABCDEF0, 0x0FEDCBA987654321, 0, 0x1234567},
    {0, 0x9E3779B97F4A7C15, 0, 0xC2B2AE3D27D4EB4F},
    {0xDEADBEEF, 0xFEEDFACECAFEBABE, 0, 0x100000001},
    {0, 7450580596923828125, 0, 1220703125},
    {0x6765C793FA10079D, 0x3F1D3C4E7B2A5F10, 0x6765C793FA10079D, 0x3F1D3C4E7B2A5F0F},
    {1, 1, 1, 1},
    {0, 0, 0, 5},
    {M, M, 0, 0},
    {0, 0xFFFFFFFF00000000, 0, 0xFFFFFFFF},
};

INSTANTIATE_TEST_SUITE_P(Boundaries, WideUIntTest, testing::ValuesIn(Pairs));

// 5^27 and 5^55 by MulPow5, and the capacity's limit: a value that needs a word more
// than there are is refused, not cut.
TEST(WideUIntLimits, PowerOfFiveAndCapacity) {
    Wide32 P(1);
    P.MulPow5(27);
    EXPECT_TRUE(Is(P, 7450580596923828125U));
    Wide64 Q(1);
    Q.MulPow5(55);
    EXPECT_TRUE(Is(Q, rtl::soft::Wide(0xD0CF4B50CFE20765, 0xFFF4B4E3F741CF6D)));
    rtl::WideUInt<2> Small(M);
    EXPECT_THROW(Small.ShiftLeft(1), std::length_error);
    rtl::WideUInt<2> Top(1);
    Top.ShiftLeft(63);
    EXPECT_EQ(Top.BitLength(), 64U);
    EXPECT_THROW(Top.MulAdd(2, 0), std::length_error);
    EXPECT_TRUE(Is(rtl::WideUInt<3>::FromHalves(W, M), rtl::soft::Wide(W, M)));
    EXPECT_THROW(rtl::WideUInt<3>::FromHalves(W + 1, 0), std::length_error);
}

} // namespace
