// The natural logarithm of the software Extended, correctly rounded (to
// nearest even, 64-bit significand) for every positive finite input,
// denormals included.
//
// Method (Ziv's strategy): a fast evaluation to about 2^-100 relative, and an
// error bound; when the value minus the bound and the value plus the bound
// round to the same Extended, that is the correctly rounded logarithm (ln x
// is never exactly halfway between two Extended values: it is transcendental
// for x != 1). Otherwise a slow evaluation with 256 and then more bits
// decides in the same way. That happens about once in 2^35 inputs, and for
// x a few units in the last place from 1: there ln(1 + e) = e - e^2/2 + ...
// lies within e^3/3 of a halfway point, which the fast evaluation cannot
// resolve (measured: 3217 of 10^6 inputs of tools/LogVsMpfr.cpp's mix, a
// quarter of which lies near 1 by design; every one within 2^-24 of 1).
//
// Fast evaluation: x = m 2^k, m in [1, 2). Two table factors c1 (11 bits)
// and c2 (25 bits) bring y = m c1 c2 (halved when m >= 1.4140625) within
// 2^-16 of 1, exactly, so
//   ln x = (k + f) ln 2 - ln c1 - ln c2 + ln(1 + r),  r = y - 1, f = 0 or 1,
// with -ln c1 and -ln c2 from the tables (rtl/SoftLogTable.inc, made with
// MPFR by tools/MakeLogTable.cpp) and ln(1 + r) = r (1 - r/2 + r^2/3 - ...)
// to eight terms, in 128-bit fixed point. Near 1 both factors are 1 and the
// result is r times the series, relative to r however small it is.
// Slow evaluation: ln x = (k + f) ln 2 + 2 atanh(z), z = (y - 1) / (y + 1)
// with y = m or m / 2 in [0.707, 1.414], |z| < 0.172, ln 2 = 2 atanh(1/3),
// the series summed in fixed point with 64-bit words.
//
// Known answer: ln(1 + 2^-20) = 0xFFFFF80000555551 x 2^-84, where the
// hardware's fyl2x gives ...552; the third normal deviate after Init ends in
// ...0003 with it, not ...0004.

#include "rtl/SoftLog.h"
#include "rtl/WideUInt.h"

#include <algorithm>
#include <cstdint>

namespace rtl::soft {

namespace {

// A table entry: the two's complement 128-bit integer High x 2^64 + Low.
constexpr I128 Entry(uint64_t High, uint64_t Low) {
    return static_cast<I128>(Wide(High, Low));
}

#include "rtl/SoftLogTable.inc"

// The fast evaluation's products, A x B for A < 2^96 and B < 2^128 (every
// product here has such a factor): in 64-bit words where the processor
// multiplies them, in 32-bit words where a 64-bit product is itself four
// 32-bit ones (SoftWide.h), which then leaves out the partial products of
// A's top word, always 0. Inlined, so that the shifts below are by
// constants and the words never go through memory.
#if PVORBEL_SOFT_WIDE_IN_STEPS
using ProductWord = uint32_t;
#else
using ProductWord = uint64_t;
#endif
constexpr std::size_t ProductWordBits = 8 * sizeof(ProductWord);
using FactorA = WideUInt<(96 + ProductWordBits - 1) / ProductWordBits, ProductWord>;
using FactorB = WideUInt<128 / ProductWordBits, ProductWord>;
using WideProduct = WideUInt<(96 + 128 + ProductWordBits - 1) / ProductWordBits, ProductWord>;

[[gnu::always_inline]] inline WideProduct Multiply(U128 A, U128 B) {
    return WideProduct::Product(FactorA::FromHalves(HighWord(A), LowWord(A)),
                                FactorB::FromHalves(HighWord(B), LowWord(B)));
}

// The upper (from bit 128) or the lower 128 bits of a product.
[[gnu::always_inline]] inline U128 HalfOf(const WideProduct& P, bool Upper) {
    constexpr std::size_t Words = 128 / ProductWordBits;
    const std::size_t First = Upper ? Words : 0;
    U128 V = 0;
    for (std::size_t I = Words; I-- > 0;)
        V = V << ProductWordBits | P.Word(First + I);
    return V;
}

// floor(A x B / 2^Shift) for A < 2^96 and 0 < Shift < 256, which must fit
// 128 bits.
[[gnu::always_inline]] inline U128 MultiplyShift(U128 A, U128 B, int Shift) {
    const WideProduct P = Multiply(A, B);
    if (Shift >= 128)
        return ShiftRight(HalfOf(P, true), Shift - 128);
    return ShiftLeft(HalfOf(P, true), 128 - Shift) | ShiftRight(HalfOf(P, false), Shift);
}

U128 Magnitude(I128 V) {
    return V < 0 ? 0 - static_cast<U128>(V) : static_cast<U128>(V);
}

// A positive value S x 2^(Exponent - 127), S with bit 127 set, as the
// Extended nearest to it.
SoftExtended Rounded(bool Negative, int32_t Exponent, U128 S) {
    return RoundPack(Negative, Exponent + Bias, S);
}

// The Extended nearest to (S +- Error) x 2^(Exponent - 127) when both ends
// round alike; false otherwise.
bool RoundWithin(bool Negative, int32_t Exponent, U128 S, U128 Error, SoftExtended& Out) {
    // S has bit 127 set and Error is far below it, so neither end leaves
    // the 128 bits; an end that falls below bit 127 only loses a bit that
    // the 64-bit rounding does not look at.
    if (S > ~U128{0} - Error)
        return false;
    const U128 Low = S - Error;
    const U128 High = S + Error;
    const int Shift = LeadingZeros(Low);
    const SoftExtended A = Rounded(Negative, Exponent - Shift, ShiftLeft(Low, Shift));
    const SoftExtended B = Rounded(Negative, Exponent, High);
    if (!SameImage(A, B))
        return false;
    Out = A;
    return true;
}

// Signed fixed-point value V x 2^-Scale as sign, normalised magnitude and
// exponent.
bool RoundFixed(I128 V, int Scale, int ErrorBits, SoftExtended& Out) {
    const bool Negative = V < 0;
    const U128 M = Magnitude(V);
    const int Shift = LeadingZeros(M);
    // The bound is 2^ErrorBits units of 2^-Scale.
    const int ErrorShift = ErrorBits + Shift;
    if (ErrorShift >= 100) // too close to zero for this scale: not decided here
        return false;
    return RoundWithin(Negative, 127 - Shift - Scale, ShiftLeft(M, Shift), ShiftLeft(1, ErrorShift),
                       Out);
}

// The fast evaluation's fixed point: a quantity "at scale S" is the integer
// V standing for V x 2^-S. Each scale follows from the ones it is made of,
// and every shift below is the difference of two of them.
constexpr int MScale = 63;                          // the significand m in [1, 2)
constexpr int Y1Scale = MScale + C1Scale + 1;       // y1 = m c1 (/ 2), widened by 1 when not folded
constexpr int Y2Scale = Y1Scale + C2Scale;          // y2 = y1 c2, exact
constexpr int SeriesScale = TableScale;             // the series Q, the tables, ln(1 + r2)
constexpr int ProductScale = Y2Scale + SeriesScale; // r2 Q, exact
constexpr int SumScale = 112;                       // N ln 2 + the rest, when N != 0
// The series' tail in 64-bit words: its coefficients, r2, r2^2 and r2^3.
constexpr int TailScale = 64;
constexpr int R2TailScale = 79;
constexpr int SquareTailScale = 94;
constexpr int CubeScale = 112;
static_assert(Y1Scale == 74 && Y2Scale == 98 && ProductScale == 222);
// |r1| < 2^-Slot2Range indexes C2 from its slot of width 2^-Slot2Bits.
constexpr int Slot2Shift = Y1Scale - Slot2Bits;
constexpr int Slot2Offset = 1 << (Slot2Bits - Slot2Range);
static_assert(2 * Slot2Offset == sizeof C2 / sizeof C2[0]);
static_assert(1 << Slot1Bits == sizeof C1 / sizeof C1[0]);
// |r2| < 2^-16: y1 fits 75 bits, so y1 c2 fits 128; r2 fits MultiplyShift's
// 96-bit factor, and the tail's r2 and r2^2 are below 2^63.
static_assert(Y1Scale + 1 + C2Scale + 1 <= 128);
static_assert(Y2Scale - 16 <= 96 && R2TailScale - 16 <= 63 && SquareTailScale - 32 <= 63);
// ln(1 + r2) at the series' scale, cut from the product.
constexpr int ProductCut = ProductScale - SeriesScale;
static_assert(ProductCut == Y2Scale && ProductCut < 128);

// Q's error (below): |error| < 2^-QErrorBits.
constexpr int QErrorBits = 110;
// Allowances of the three roundings, as powers of two of the unit of the
// value handed over. Near 1: S's relative error is Q's plus under 2^-127 of
// the cut, so 2^-107 (2^20 units of S's last bit, S >= 2^127) is more than
// twice it. With the tables, in quarter units of 2^-124: each table entry
// is within 2, the series' product r2 Q within 1 (2^-110 |r2|, |r2| <
// 2^-16), its cut within 4: 9 < 32 = 2^3 units. With N ln 2, in quarter
// units of 2^-112: ln 2 to half a unit of 2^-127, times |N| <= 16445 (the
// smallest denormal), gives under 2; the two cuts 4 each; the tables' and
// series' 9 quarters of 2^-124 under 1 after the shift: 11 < 32.
constexpr int IdentityErrorShift = 20;
constexpr int TableErrorBits = 3;
static_assert(127 - IdentityErrorShift + 1 <= QErrorBits);
static_assert(2 + 2 + 1 + 4 < 4 << TableErrorBits);
static_assert(16445 < 1 << (Ln2Scale - SumScale) && 2 + 4 + 4 + 1 < 4 << TableErrorBits);

// Inlined into CappedLog, its one caller: as a call of its own it cost
// about 4% of a logarithm.
[[gnu::always_inline]] inline bool FastLn(int32_t K, uint64_t M, SoftExtended& Out) {
    const int I = static_cast<int>((M >> (MScale - Slot1Bits)) & ((1 << Slot1Bits) - 1));
    const bool Fold = I >= FoldFrom;
    const int32_t N = K + (Fold ? 1 : 0);

    // y1 = m c1 (/ 2), exactly; r1 = y1 - 1.
    const U128 Y1 = ShiftLeft(MulWideHalf(M, C1[I]), Fold ? 0 : 1);
    const I128 R1 = static_cast<I128>(Y1) - (static_cast<I128>(1) << Y1Scale);
    // |r1| < 2^-8: the slot of its top 16 fraction bits, from -256 to 255.
    const int J = static_cast<int>(R1 >> Slot2Shift) + Slot2Offset;
    // y2 = y1 c2, r2 = y2 - 1, |r2| < 2^-16.
    const U128 Y2 = MulWideHalf(LowWord(Y1), C2[J]) + Wide(HighWord(Y1) * C2[J], 0);
    const I128 R2 = static_cast<I128>(Y2) - (static_cast<I128>(1) << Y2Scale);

    // The series Q = ln(1 + r2) / r2 = 1 - r2/2 + r2^2/3 - r2^3/4 + ...;
    // terms from r2^8/9 on are below 2^-130.
    const U128 AbsR2 = Magnitude(R2);
    const U128 Square = MultiplyShift(AbsR2, AbsR2, 2 * Y2Scale - SeriesScale);
    constexpr U128 OneThird = ~U128{0} / 3;
    const U128 Third = MultiplyShift(Square, OneThird, 128);
    // The rest, below 2^-48, in 64-bit arithmetic: r2^3 (-1/4 + r2/5 -
    // r2^2/6 + r2^3/7 - r2^4/8).
    const auto R79 = static_cast<int64_t>(R2 >> (Y2Scale - R2TailScale));
    auto Step = [R79](int64_t Sum, int64_t Coefficient) {
        return Coefficient + static_cast<int64_t>(MulWideSigned(R79, Sum) >> R2TailScale);
    };
    constexpr int64_t Unit = int64_t{1} << (TailScale - 2); // 1/4
    int64_t Inner = -(Unit / 2);                            // -1/8
    Inner = Step(Inner, static_cast<int64_t>(4 * static_cast<U128>(Unit) / 7));
    Inner = Step(Inner, -static_cast<int64_t>(4 * static_cast<U128>(Unit) / 6));
    Inner = Step(Inner, static_cast<int64_t>(4 * static_cast<U128>(Unit) / 5));
    Inner = Step(Inner, -Unit);
    const auto Square94 = static_cast<int64_t>(Square >> (SeriesScale - SquareTailScale));
    const I128 Cube112 =
        MulWideSigned(Square94, R79) >> (SquareTailScale + R2TailScale - CubeScale);
    const I128 Rest = MulSigned(Cube112, Inner) >> (CubeScale + TailScale - SeriesScale);
    const I128 Q = (static_cast<I128>(1) << SeriesScale) -
                   (static_cast<I128>(R2) << (SeriesScale - Y2Scale - 1)) +
                   static_cast<I128>(Third) + Rest;
    // |error of Q| < 2^-110 (QErrorBits): the 64-bit part is good to 2^-64
    // of r2^3.

    // ln(1 + r2) = r2 Q, the product exact before it is cut.
    const WideProduct P = Multiply(AbsR2, static_cast<U128>(Q));
    const bool Identity = N == 0 && T1[I] == 0 && T2[J] == 0;
    if (Identity) {
        // x within 2^-16 of 1: the logarithm is r2 Q itself, relative to r2.
        if (R2 == 0) {
            Out = Zero(false);
            return true;
        }
        const U128 PHigh = HalfOf(P, true), PLow = HalfOf(P, false);
        const int Lead = PHigh != 0 ? LeadingZeros(PHigh) : 128 + LeadingZeros(PLow);
        const U128 S = Lead == 0
                           ? PHigh
                           : (Lead < 128 ? ShiftLeft(PHigh, Lead) | ShiftRight(PLow, 128 - Lead)
                                         : ShiftLeft(PLow, Lead - 128));
        return RoundWithin(R2 < 0, 255 - Lead - ProductScale, S, U128{1} << IdentityErrorShift,
                           Out);
    }
    const auto AbsLog1p = static_cast<I128>((HalfOf(P, true) << (128 - ProductCut)) |
                                            (HalfOf(P, false) >> ProductCut));
    const I128 Log1p = R2 < 0 ? -AbsLog1p : AbsLog1p;
    const I128 Tables = T1[I] + T2[J];
    if (N == 0) // |ln x| > 2^-17 here: one of the factors is not 1
        return RoundFixed(Tables + Log1p, SeriesScale, TableErrorBits, Out);
    // |ln x| > 0.34: N ln 2 exact before its last cut.
    const U128 AbsNLn2 = MultiplyShift(static_cast<U128>(N < 0 ? -N : N), static_cast<U128>(Ln2),
                                       Ln2Scale - SumScale);
    const I128 NLn2 = N < 0 ? -static_cast<I128>(AbsNLn2) : static_cast<I128>(AbsNLn2);
    return RoundFixed(NLn2 + ((Tables + Log1p) >> (SeriesScale - SumScale)), SumScale,
                      TableErrorBits, Out);
}

// The slow evaluation's numbers, in unsigned fixed point: an integer V stands
// for V x 2^-Fraction, Fraction = 64 (Count - 1) for SlowLog's Count words of
// 64 bits. Every value here is below 2^14 (|E| ln 2 at most), and the
// factors of a product, z and its powers, are below 1: the product before
// its cut has at most twice the largest fraction's bits.
using SlowFixed = WideUInt<2 * SlowCountLast, uint64_t>;

// A = A x B, cut (rounded down) to the same fixed point.
void MultiplyCut(SlowFixed& A, const SlowFixed& B, uint64_t Fraction) {
    A.Mul(B);
    A.ShiftRight(Fraction);
}

// Num / Den for 0 <= Num < Den < 2^127, cut to the fixed point.
SlowFixed DivideFraction(U128 Num, U128 Den, uint64_t Fraction) {
    SlowFixed Q;
    for (uint64_t Bit = Fraction; Bit-- > 0;) {
        Num <<= 1;
        if (Num >= Den) {
            Num -= Den;
            Q.SetBit(Bit);
        }
    }
    return Q;
}

// atanh(z) = z + z^3/3 + z^5/5 + ..., for 0 <= z < 1/2, with u = 2^-Fraction
// the unit of the fixed point; every step cuts (rounds down). Its error,
// term by term:
// - z from the division: within 1 u, which moves atanh by at most
//   1/(1 - z^2) < 4/3 u;
// - z^2 cut: 1 u; each power z^(2k-1) = cut(z^(2k-3) z^2) then carries
//   e_k <= e_(k-1) z^2 + z^(2k-3) u + u < e_(k-1)/4 + 3/2 u, so below 2 u;
// - each term cut(power / (2k - 1)): within 2/3 u + 1 u < 2 u;
// - the series stops at the first term that comes out 0: that term is below
//   1 u + 2/3 u, and the terms not taken, falling by z^2 < 1/4, below 3 u.
// Hence |error| < 4/3 + 2 Terms + 3 < 2 Terms + 5 units (AtanhErrorUnits).
constexpr uint64_t AtanhErrorUnits(uint64_t Terms) {
    return 2 * Terms + 5;
}

SlowFixed Atanh(const SlowFixed& Z, uint64_t Fraction, size_t& Terms) {
    SlowFixed Sum = Z;
    SlowFixed Power = Z;
    SlowFixed Z2 = Z;
    MultiplyCut(Z2, Z, Fraction);
    SlowFixed Term;
    for (uint64_t K = 3;; K += 2) {
        MultiplyCut(Power, Z2, Fraction);
        Term = Power;
        Term.DivWord(K);
        if (Term.IsZero())
            break;
        Sum.Add(Term);
        ++Terms;
    }
    return Sum;
}

// The Extended nearest to V x 2^-Fraction.
SoftExtended Nearest(SlowFixed V, uint64_t Fraction) {
    if (V.IsZero())
        return Zero(false);
    // The leading 128 bits, with a sticky bit for anything set below them;
    // the first weighs 2^(Length - 1 - Fraction).
    const uint64_t Length = V.BitLength();
    if (Length > 128)
        V.ShiftRightJam(Length - 128);
    else
        V.ShiftLeft(128 - Length);
    const U128 S = Wide(V.Word(1), V.Word(0));
    return Rounded(
        false,
        static_cast<int32_t>(static_cast<int64_t>(Length) - 1 - static_cast<int64_t>(Fraction)), S);
}

// The value A (non-negative, with the given error in units of 2^-Fraction)
// rounded: Out is A's own rounding, and the result tells whether both ends
// of the error interval round alike, which makes Out the correctly rounded
// value.
bool RoundWithin(bool Negative, const SlowFixed& A, uint64_t Fraction, uint64_t ErrorUnits,
                 SoftExtended& Out) {
    const SoftExtended Centre = Nearest(A, Fraction);
    Out = Negative ? -Centre : Centre;
    const SlowFixed Error(ErrorUnits);
    if (Compare(A, Error) <= 0)
        return false;
    SlowFixed Low = A;
    Low.Sub(Error);
    SlowFixed High = A;
    High.Add(Error);
    return SameImage(Nearest(Low, Fraction), Nearest(High, Fraction));
}

// The allowance for 2 atanh(z) (and for ln 2 = 2 atanh(1/3), once per unit
// of |E| in E ln 2), in units of the fixed point: four times the bound of
// twice the series, 2 (2 Terms + 5). Both are linear in Terms.
constexpr uint64_t LogAllowance(uint64_t Terms) {
    return 2 * 8 * (Terms + 4);
}
static_assert(LogAllowance(1) - LogAllowance(0) >=
              4 * 2 * (AtanhErrorUnits(1) - AtanhErrorUnits(0)));
static_assert(LogAllowance(0) >= 4 * 2 * AtanhErrorUnits(0));

// ln x = E ln 2 + 2 atanh(z) with N words of 64 bits (the first the integer
// part, N >= 2). Out is always the rounding of the value computed; true when
// the allowance proves it correctly rounded.
bool SlowLn(int32_t K, uint64_t M, size_t N, SoftExtended& Out) {
    const uint64_t Fraction = 64 * (N - 1);
    // y = m or m / 2 in [0.707, 1.414]: z = (y - 1) / (y + 1) from integers.
    const bool Fold =
        static_cast<int>((M >> (MScale - Slot1Bits)) & ((1 << Slot1Bits) - 1)) >= FoldFrom;
    const int32_t E = K + (Fold ? 1 : 0);
    const U128 One = U128{1} << (Fold ? 64 : 63);
    const bool Below = M < One;
    const U128 Num = Below ? One - M : M - One;
    const U128 Den = M + One;
    size_t Terms = 0;
    SlowFixed Log = Atanh(DivideFraction(Num, Den, Fraction), Fraction, Terms);
    Log.ShiftLeft(1); // 2 atanh(z), exactly
    uint64_t Error = LogAllowance(Terms);
    bool Negative = Below;
    if (E != 0) {
        size_t Ln2Terms = 0;
        SlowFixed Multiple = Atanh(DivideFraction(1, 3, Fraction), Fraction, Ln2Terms);
        Multiple.ShiftLeft(1); // ln 2
        const uint64_t Ln2Error = LogAllowance(Ln2Terms);
        const auto AbsE = static_cast<uint64_t>(E < 0 ? -static_cast<int64_t>(E) : E);
        Multiple.MulAdd(AbsE, 0); // |E| ln 2, exact beyond the error of ln 2 itself
        Error += AbsE * Ln2Error;
        // E ln 2 and 2 atanh(z) have the same sign or |E ln 2| is the larger.
        const bool NegativeE = E < 0;
        if (NegativeE == Negative) {
            Multiple.Add(Log);
        } else {
            Multiple.Sub(Log);
        }
        Log = Multiple;
        Negative = NegativeE;
    }
    return RoundWithin(Negative, Log, Fraction, Error, Out);
}

} // namespace

bool SlowLog(SoftExtended X, size_t Count, SoftExtended& Out) {
    const Unpacked U = Unpack(X);
    return SlowLn(U.Exponent - Bias, U.Significand, Count, Out);
}

LogResult CappedLog(SoftExtended X, size_t LastCount) {
    const Unpacked U = Unpack(X);
    const int32_t Power = U.Exponent - Bias;
    LogResult Result{Zero(false), true};
    if (FastLn(Power, U.Significand, Result.Value))
        return Result;
    for (size_t Count = std::clamp(SlowCountFirst, size_t{2}, std::max(LastCount, size_t{2}));;
         Count = 2 * Count - 1) {
        Result.Decided = SlowLn(Power, U.Significand, Count, Result.Value);
        if (Result.Decided || Count >= LastCount)
            return Result;
    }
}

} // namespace rtl::soft

SoftExtended Ln(SoftExtended X) {
    using namespace rtl::soft;
    // As the C library's logl gives them on the x87: ln(+-0) = -infinity;
    // below zero a positive quiet NaN, not the default NaN.
    if (const std::optional<SoftExtended> Special =
            SpecialOperand(X, Infinity(true), std::numeric_limits<SoftExtended>::quiet_NaN()))
        return *Special;
    const Unpacked U = Unpack(X);
    const int32_t Power = U.Exponent - Bias;
    if (Power == 0 && U.Significand == IntegerBit)
        return Zero(false);
    return CappedLog(X, SlowCountLast).Value;
}
