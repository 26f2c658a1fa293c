// The wide unsigned integer's operations beyond 128 bits against MPFR,
// whose numbers hold integers of up to their precision exactly: operands of
// a few to 2400 bits, as the decimal conversions meet them, each result
// compared whole.

#include "rtl/WideUInt.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

constexpr std::size_t Words = 160; // 5120 bits
using Wide = rtl::WideUInt<Words>;
constexpr mpfr_prec_t Precision = 16384;

// An exact MPFR integer.
class Integer {
public:
    Integer() {
        mpfr_init2(FValue, Precision);
        mpfr_set_ui(FValue, 0, MPFR_RNDN);
    }
    explicit Integer(const Wide& W) : Integer() {
        for (std::size_t I = W.Size(); I-- > 0;) {
            mpfr_mul_2ui(FValue, FValue, 32, MPFR_RNDN);
            mpfr_add_ui(FValue, FValue, W.Word(I), MPFR_RNDN);
        }
    }
    Integer(const Integer&) = delete;
    Integer& operator=(const Integer&) = delete;
    ~Integer() { mpfr_clear(FValue); }
    mpfr_ptr operator*() { return FValue; }

private:
    mpfr_t FValue;
};

::testing::AssertionResult Same(const Wide& W, Integer& Expected) {
    Integer Actual(W);
    if (mpfr_equal_p(*Actual, *Expected) != 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs at " << W.BitLength() << " bits (expected "
                                         << mpfr_get_exp(*Expected) << ")";
}

Wide RandomWide(std::mt19937_64& Random, int Bits) {
    Wide W;
    for (int I = 0; I < Bits; I += 32) {
        W.ShiftLeft(32);
        W.Add(Wide(Random() & 0xFFFFFFFF));
    }
    W.SetBit(static_cast<uint64_t>(Bits - 1)); // the length asked for, at least
    return W;
}

struct Sizes {
    int ABits, BBits;
};

class WideUIntMpfrTest : public testing::TestWithParam<Sizes> {};

TEST_P(WideUIntMpfrTest, AgreesWithMpfr) {
    std::mt19937_64 Random(static_cast<uint64_t>(GetParam().ABits * 7919 + GetParam().BBits));
    for (int Round = 0; Round < 20; ++Round) {
        const Wide A = RandomWide(Random, GetParam().ABits);
        const Wide B = RandomWide(Random, GetParam().BBits);
        Integer MA(A), MB(B), Expected;

        const int Order = mpfr_cmp(*MA, *MB);
        EXPECT_EQ(Compare(A, B), Order < 0 ? -1 : (Order == 0 ? 0 : 1));

        Wide Sum = A;
        Sum.Add(B);
        mpfr_add(*Expected, *MA, *MB, MPFR_RNDN);
        EXPECT_TRUE(Same(Sum, Expected)) << "add";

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

        const auto Shift = static_cast<unsigned long>(Random() % 700);
        Wide Shifted = A;
        Shifted.ShiftLeft(Shift);
        mpfr_mul_2ui(*Expected, *MA, Shift, MPFR_RNDN);
        EXPECT_TRUE(Same(Shifted, Expected)) << "shift " << Shift;

        const auto Power = static_cast<unsigned long>(Random() % 900);
        Wide Scaled = A;
        Scaled.MulPow5(Power);
        mpfr_ui_pow_ui(*Expected, 5, Power, MPFR_RNDN);
        mpfr_mul(*Expected, *Expected, *MA, MPFR_RNDN);
        EXPECT_TRUE(Same(Scaled, Expected)) << "5^" << Power;

        // Long division, as the conversions take it: the quotient's first
        // 200 digits from Lead() on, and whether anything remains.
        rtl::BinaryDivision<Words> Division(A, B);
        Wide Quotient;
        for (int I = 0; I < 200; ++I) {
            Quotient.ShiftLeft(1);
            if (Division.NextBit())
                Quotient.Add(Wide(1));
        }
        // floor(A x 2^(199 - Lead) / B), exactly: the quotient has far fewer
        // digits than the precision, so truncating it loses only the fraction.
        const long Scale = 199 - Division.Lead();
        Integer Numerator, Denominator;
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
        mpfr_mul(*Rest, *Expected, *Denominator, MPFR_RNDN);
        EXPECT_EQ(Division.RemainderIsZero(), mpfr_equal_p(*Rest, *Numerator) != 0) << "remainder";
    }
}

const Sizes SizeTable[] = {{129, 129},   {200, 64},  {64, 200},    {1000, 999},
                           {1000, 1001}, {2400, 33}, {2400, 2400}, {333, 2047}};

INSTANTIATE_TEST_SUITE_P(Sizes, WideUIntMpfrTest, testing::ValuesIn(SizeTable),
                         [](const testing::TestParamInfo<Sizes>& I) {
                             return std::to_string(I.param.ABits) + "x" +
                                    std::to_string(I.param.BBits);
                         });

} // namespace
