// The wide unsigned integer's operations beyond 128 bits against MPFR,
// whose numbers hold integers of up to their precision exactly: operands of
// a few to 2400 bits, as the decimal conversions and the logarithm's slow
// evaluation meet them, in 32-bit and in 64-bit words, each result compared
// whole.

#include "rtl/WideUInt.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

// 5120 bits hold every intermediate result: 2400-bit products come to 4800 bits, a 2400-bit
// operand shifted by up to 699 bits stays under 3100, and one times 5^899 (about 2090 bits) stays
// under 4500.
constexpr std::size_t Bits = 5120;
using Wide32 = rtl::WideUInt<Bits / 32>;
using Wide64 = rtl::WideUInt<Bits / 64, uint64_t>;
// The precision is far above Bits, so every integer the wide types can hold, and every product or
// power of two below, is exact in MPFR.
constexpr mpfr_prec_t Precision = 16384;

// An exact MPFR integer.
class Integer {
public:
    Integer() {
        mpfr_init2(FValue, Precision);
        mpfr_set_ui(FValue, 0, MPFR_RNDN);
    }
    // Horner's scheme from the top word down, value = value x 2^WordBits + word, exact at this
    // precision; for 32-bit words 1 (top) and 3 it gives 1 x 2^32 + 3.
    template <typename Wide> explicit Integer(const Wide& W) : Integer() {
        for (std::size_t I = W.Size(); I-- > 0;) {
            mpfr_mul_2ui(FValue, FValue, Wide::WordBits, MPFR_RNDN);
            mpfr_add_ui(FValue, FValue, W.Word(I), MPFR_RNDN);
        }
    }
    // Copying is deleted because the destructor clears the mpfr_t, and a copy would clear it
    // twice.
    Integer(const Integer&) = delete;
    Integer& operator=(const Integer&) = delete;
    ~Integer() { mpfr_clear(FValue); }
    mpfr_ptr operator*() { return FValue; }

private:
    mpfr_t FValue;
};

// On a mismatch it reports W's bit length beside Expected's exponent, which for a positive integer
// is its bit length.
template <typename Wide>::testing::AssertionResult Same(const Wide& W, Integer& Expected) {
    Integer Actual(W);
    if (mpfr_equal_p(*Actual, *Expected) != 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs at " << W.BitLength() << " bits (expected "
                                         << mpfr_get_exp(*Expected) << ")";
}

// Fills ceil(Length / 32) random 32-bit chunks and then sets bit Length - 1. The result has at
// least Length bits and can reach the next multiple of 32: for 33, two chunks give 33 to 64 bits.
template <typename Wide> Wide RandomWide(std::mt19937_64& Random, int Length) {
    Wide W;
    for (int I = 0; I < Length; I += 32) {
        W.ShiftLeft(32);
        W.Add(Wide(Random() & 0xFFFFFFFF));
    }
    W.SetBit(static_cast<uint64_t>(Length - 1)); // the length asked for, at least
    return W;
}

// floor(V / 2^Shift), exactly.
void ShiftDown(Integer& V, unsigned long Shift) {
    // Dividing by a power of two is exact, so the floor that follows is the only rounding, and the
    // rounding modes have no effect.
    mpfr_div_2ui(*V, *V, Shift, MPFR_RNDN);
    mpfr_rint_floor(*V, *V, MPFR_RNDN);
}

struct Sizes {
    int ABits, BBits;
};

template <typename Wide> void AgreesWithMpfr(const Sizes& Size) {
    using WordType = decltype(Wide().Word(0));
    constexpr std::size_t Words = Bits / Wide::WordBits;
    // The seed depends only on the sizes, so a failing case repeats on every run.
    std::mt19937_64 Random(static_cast<uint64_t>(Size.ABits * 7919 + Size.BBits));
    for (int Round = 0; Round < 20; ++Round) {
        const Wide A = RandomWide<Wide>(Random, Size.ABits);
        const Wide B = RandomWide<Wide>(Random, Size.BBits);
        Integer MA(A), MB(B), Expected;

        const int Order = mpfr_cmp(*MA, *MB);
        EXPECT_EQ(Compare(A, B), Order < 0 ? -1 : (Order == 0 ? 0 : 1));

        Wide Sum = A;
        Sum.Add(B);
        mpfr_add(*Expected, *MA, *MB, MPFR_RNDN);
        EXPECT_TRUE(Same(Sum, Expected)) << "add";

        // Sub is only tried when A >= B, since the type is unsigned.
        if (Order >= 0) {
            Wide Difference = A;
            Difference.Sub(B);
            mpfr_sub(*Expected, *MA, *MB, MPFR_RNDN);
            EXPECT_TRUE(Same(Difference, Expected)) << "sub";
        }

        const auto Factor = static_cast<uint32_t>(Random());
        const auto Addend = static_cast<uint32_t>(Random());
        Wide MulAdd = A;
        MulAdd.MulAdd(Factor, Addend);
        mpfr_mul_ui(*Expected, *MA, Factor, MPFR_RNDN);
        mpfr_add_ui(*Expected, *Expected, Addend, MPFR_RNDN);
        EXPECT_TRUE(Same(MulAdd, Expected)) << "mul by word";

        Wide Product = A;
        Product.Mul(B);
        mpfr_mul(*Expected, *MA, *MB, MPFR_RNDN);
        EXPECT_TRUE(Same(Product, Expected)) << "mul";
        // Product writes into a type twice as wide and must equal Mul's result.
        EXPECT_TRUE(Same(rtl::WideUInt<2 * Words, WordType>::Product(A, B), Expected)) << "product";

        const auto Shift = static_cast<unsigned long>(Random() % 700);
        Wide Shifted = A;
        Shifted.ShiftLeft(Shift);
        mpfr_mul_2ui(*Expected, *MA, Shift, MPFR_RNDN);
        EXPECT_TRUE(Same(Shifted, Expected)) << "shift " << Shift;

        // Down can exceed A's length, and then the expected result is 0.
        const auto Down = static_cast<unsigned long>(Random() % 2500);
        Wide Kept = A;
        Kept.ShiftRight(Down);
        mpfr_set(*Expected, *MA, MPFR_RNDN);
        ShiftDown(Expected, Down);
        EXPECT_TRUE(Same(Kept, Expected)) << "shift right " << Down;
        // With a sticky bit, set when what was shifted out is not 0: of A
        // and of A x 2^Up, whose low words are 0, cut at and beside Up.
        const auto Up = static_cast<unsigned long>(Random() % 600);
        // With Scale = Up the low Up bits are zero, so a cut at Up loses nothing, while Up + 1 and
        // Up + 33 lose bits of A itself.
        for (const unsigned long Cut : {Down, Up, Up + 1, Up + 33}) {
            for (const unsigned long Scale : {0UL, Up}) {
                Wide Jammed = A;
                Jammed.ShiftLeft(Scale);
                Jammed.ShiftRightJam(Cut);
                Integer Value;
                mpfr_mul_2ui(*Value, *MA, Scale, MPFR_RNDN);
                mpfr_set(*Expected, *Value, MPFR_RNDN);
                ShiftDown(Expected, Cut);
                Integer Back;
                mpfr_mul_2ui(*Back, *Expected, Cut, MPFR_RNDN);
                // When something was cut off, the low bit is forced to 1, by adding 1 only when
                // the floor is even. For 9 cut by 2, floor 2 and 8 != 9 give 3; for 13, floor 3 is
                // already odd and stays 3.
                if (mpfr_equal_p(*Back, *Value) == 0) {
                    mpfr_div_2ui(*Back, *Expected, 1, MPFR_RNDN);
                    if (mpfr_integer_p(*Back) != 0)
                        mpfr_add_ui(*Expected, *Expected, 1, MPFR_RNDN);
                }
                EXPECT_TRUE(Same(Jammed, Expected))
                    << "x 2^" << Scale << ", shift right jam " << Cut;
            }
        }

        auto Divisor = static_cast<WordType>(Random());
        // A zero draw becomes 1, keeping the division defined.
        Divisor = Divisor != 0 ? Divisor : 1;
        Wide Short = A;
        const WordType Remainder = Short.DivWord(Divisor);
        // Rounding toward zero never drops below the floor, because the floor is itself exact at
        // this precision; truncating then gives exactly floor(A / Divisor).
        mpfr_div_ui(*Expected, *MA, Divisor, MPFR_RNDZ);
        mpfr_rint_trunc(*Expected, *Expected, MPFR_RNDZ);
        EXPECT_TRUE(Same(Short, Expected)) << "divide by a word";
        // The remainder is A - q x Divisor, which must equal DivWord's return value.
        mpfr_mul_ui(*Expected, *Expected, Divisor, MPFR_RNDN);
        mpfr_sub(*Expected, *MA, *Expected, MPFR_RNDN);
        EXPECT_EQ(mpfr_cmp_ui(*Expected, Remainder), 0) << "remainder of a word";

        const auto Power = static_cast<unsigned long>(Random() % 900);
        Wide Scaled = A;
        Scaled.MulPow5(Power);
        mpfr_ui_pow_ui(*Expected, 5, Power, MPFR_RNDN);
        mpfr_mul(*Expected, *Expected, *MA, MPFR_RNDN);
        EXPECT_TRUE(Same(Scaled, Expected)) << "5^" << Power;

        // Long division, as the conversions take it: the quotient's first
        // 200 digits from Lead() on, and whether anything remains.
        rtl::BinaryDivision<Words, WordType> Division(A, B);
        Wide Quotient;
        // Bits are taken most significant first, so after 200 steps Quotient holds the digits with
        // weights 2^Lead down to 2^(Lead - 199).
        for (int I = 0; I < 200; ++I) {
            Quotient.ShiftLeft(1);
            if (Division.NextBit())
                Quotient.Add(Wide(1));
        }
        // floor(A x 2^(199 - Lead) / B), exactly: the quotient has far fewer
        // digits than the precision, so truncating it loses only the fraction.
        const long Scale = 199 - Division.Lead();
        Integer Numerator, Denominator;
        // When Scale is negative the power of two moves onto the denominator, so both sides stay
        // exact integers.
        if (Scale >= 0) {
            mpfr_mul_2si(*Numerator, *MA, Scale, MPFR_RNDN);
            mpfr_set(*Denominator, *MB, MPFR_RNDN);
        } else {
            mpfr_set(*Numerator, *MA, MPFR_RNDN);
            mpfr_mul_2si(*Denominator, *MB, -Scale, MPFR_RNDN);
        }
        mpfr_div(*Expected, *Numerator, *Denominator, MPFR_RNDZ);
        mpfr_rint_trunc(*Expected, *Expected, MPFR_RNDZ);
        EXPECT_TRUE(Same(Quotient, Expected)) << "quotient";
        Integer Rest;
        // Rest equals Numerator exactly when the 200 digits leave no remainder, and
        // RemainderIsZero must say the same.
        mpfr_mul(*Rest, *Expected, *Denominator, MPFR_RNDN);
        EXPECT_EQ(Division.RemainderIsZero(), mpfr_equal_p(*Rest, *Numerator) != 0) << "remainder";
    }
}

class WideUIntMpfrTest : public testing::TestWithParam<Sizes> {};

TEST_P(WideUIntMpfrTest, AgreesWithMpfrIn32BitWords) {
    AgreesWithMpfr<Wide32>(GetParam());
}

TEST_P(WideUIntMpfrTest, AgreesWithMpfrIn64BitWords) {
    AgreesWithMpfr<Wide64>(GetParam());
}

// 129 bits is just past 128. Lengths near each other, such as 1000 against 999 or 1001, make every
// order of A and B likely, and 2400 bits reach the longest operands.
const Sizes SizeTable[] = {{129, 129},   {200, 64},  {64, 200},    {1000, 999},
                           {1000, 1001}, {2400, 33}, {2400, 2400}, {333, 2047}};

INSTANTIATE_TEST_SUITE_P(Sizes, WideUIntMpfrTest, testing::ValuesIn(SizeTable),
                         [](const testing::TestParamInfo<Sizes>& I) {
                             // Names the case after the two lengths, as in 129x129.
                             return std::to_string(I.param.ABits) + "x" +
                                    std::to_string(I.param.BBits);
                         });

} // namespace
