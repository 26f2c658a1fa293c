#pragma once

// Unsigned integers of a fixed capacity, in constexpr code: the exact
// integers of the decimal <-> binary conversions (at compile time for the
// _x constants, at run time for StrToFloat and FloatToStrF), of the press's
// ellipse test, and of the software logarithm (the fast evaluation's
// products of 128-bit values, the slow evaluation's fixed point). Each user
// picks the capacity its largest value needs; going beyond it is a fault of
// that choice, which stops compilation in a constant expression and throws
// std::length_error at run time.
//
// Method: schoolbook arithmetic on words, least significant first, with
// intermediates of twice their width: 32-bit words by default, with 64-bit
// intermediates, which every target has as instructions (WebAssembly
// included), or 64-bit words, their products from SoftWide.h's MulWide (an
// instruction on x86-64 and aarch64). No leading zero word is counted, so
// that the length is the size, and every word from the length up to the
// capacity is 0, which lets Product take all of its factors' words without
// looking at their lengths: at the logarithm's small capacities, always
// inlined, it compiles to the partial products alone, with neither a loop
// nor a test. Long division goes one binary digit at a time
// (BinaryDivision), as the conversions consume the quotient's digits in
// turn and stop as soon as the rounding is decided.
// Known answer: 5^27 = 7450580596923828125 = 0x6765C793FA10079D.

#include "rtl/SoftWide.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <type_traits>

namespace rtl {

template <std::size_t Capacity, typename WordType = uint32_t> class WideUInt {
    static_assert(std::is_same_v<WordType, uint32_t> || std::is_same_v<WordType, uint64_t>);
    using DoubleWord = std::conditional_t<sizeof(WordType) == 4, uint64_t, soft::U128>;

public:
    static constexpr int WordBits = 8 * sizeof(WordType);
    static constexpr uint64_t MaxBits = uint64_t{WordBits} * Capacity;

    constexpr WideUInt() = default;
    constexpr explicit WideUInt(uint64_t Value) {
        while (Value != 0) {
            Push(static_cast<WordType>(Value));
            if constexpr (WordBits == 64)
                Value = 0;
            else
                Value >>= WordBits;
        }
    }
    // High x 2^64 + Low.
    [[gnu::always_inline]] static constexpr WideUInt FromHalves(uint64_t High, uint64_t Low) {
        constexpr std::size_t PerHalf = 64 / WordBits;
        WideUInt W;
        for (std::size_t I = 0; I < 2 * PerHalf; ++I) {
            const uint64_t Half = I < PerHalf ? Low : High;
            const auto Part = static_cast<WordType>(Half >> (I % PerHalf * WordBits));
            if (I < Capacity)
                W.FWords[I] = Part;
            else if (Part != 0)
                Overflow();
        }
        W.FSize = 2 * PerHalf < Capacity ? 2 * PerHalf : Capacity;
        W.Trim();
        return W;
    }

    // The whole product A x B, in a capacity that holds their two capacities
    // side by side: every pair of words up to the capacities, the zero words
    // above the lengths included.
    template <std::size_t CapacityA, std::size_t CapacityB>
    [[gnu::always_inline]] static constexpr WideUInt
    Product(const WideUInt<CapacityA, WordType>& A, const WideUInt<CapacityB, WordType>& B) {
        static_assert(CapacityA + CapacityB <= Capacity);
        WideUInt P;
        for (std::size_t I = 0; I < CapacityA; ++I) {
            DoubleWord Carry = 0;
            for (std::size_t J = 0; J < CapacityB; ++J) {
                const DoubleWord T = Multiply(A.FWords[I], B.FWords[J]) + P.FWords[I + J] + Carry;
                P.FWords[I + J] = static_cast<WordType>(T);
                Carry = T >> WordBits;
            }
            P.FWords[I + CapacityB] = static_cast<WordType>(Carry);
        }
        P.FSize = CapacityA + CapacityB;
        P.Trim();
        return P;
    }

    constexpr bool IsZero() const { return FSize == 0; }
    // Words in use; Word(I) is 0 from there on.
    constexpr std::size_t Size() const { return FSize; }
    constexpr WordType Word(std::size_t I) const { return I < Capacity ? FWords[I] : 0; }
    // Number of binary digits (0 for zero).
    constexpr uint64_t BitLength() const {
        if (FSize == 0)
            return 0;
        return uint64_t{WordBits} * (FSize - 1) +
               static_cast<uint64_t>(std::bit_width(FWords[FSize - 1]));
    }
    // Binary digit I (of weight 2^I).
    constexpr bool Bit(uint64_t I) const {
        return ((Word(static_cast<std::size_t>(I / WordBits)) >> (I % WordBits)) & 1) != 0;
    }
    constexpr void SetBit(uint64_t I) {
        const auto At = static_cast<std::size_t>(I / WordBits);
        while (FSize <= At)
            Push(0);
        FWords[At] |= WordType{1} << (I % WordBits);
    }

    // *this = *this x Factor + Addend
    constexpr void MulAdd(WordType Factor, WordType Addend) {
        DoubleWord Carry = Addend;
        for (std::size_t I = 0; I < FSize; ++I) {
            const DoubleWord Product = Multiply(FWords[I], Factor) + Carry;
            FWords[I] = static_cast<WordType>(Product);
            Carry = Product >> WordBits;
        }
        if (Carry != 0)
            Push(static_cast<WordType>(Carry));
        Trim();
    }

    // *this = *this x 5^Exponent
    constexpr void MulPow5(uint64_t Exponent) {
        // The largest power of 5 in a word: 5^13 or 5^27.
        constexpr uint64_t Step = WordBits == 32 ? 13 : 27;
        WordType Power = 1;
        for (uint64_t I = 0; I < Step; ++I)
            Power *= 5;
        for (; Exponent >= Step; Exponent -= Step)
            MulAdd(Power, 0);
        WordType Factor = 1;
        for (uint64_t I = 0; I < Exponent; ++I)
            Factor *= 5;
        MulAdd(Factor, 0);
    }

    // *this = *this + B
    constexpr void Add(const WideUInt& B) {
        const std::size_t Length = FSize > B.FSize ? FSize : B.FSize;
        while (FSize < Length)
            Push(0);
        DoubleWord Carry = 0;
        for (std::size_t I = 0; I < Length; ++I) {
            const DoubleWord Sum = DoubleWord{FWords[I]} + B.Word(I) + Carry;
            FWords[I] = static_cast<WordType>(Sum);
            Carry = Sum >> WordBits;
        }
        if (Carry != 0)
            Push(static_cast<WordType>(Carry));
    }

    // *this = *this - B, for B <= *this.
    constexpr void Sub(const WideUInt& B) {
        DoubleWord Borrow = 0;
        for (std::size_t I = 0; I < FSize; ++I) {
            const DoubleWord Subtrahend = DoubleWord{B.Word(I)} + Borrow;
            Borrow = FWords[I] < Subtrahend ? 1 : 0;
            FWords[I] = static_cast<WordType>(DoubleWord{FWords[I]} - Subtrahend);
            if (Borrow == 0 && I + 1 >= B.FSize)
                break;
        }
        Trim();
    }

    // *this = *this x B; the capacity must hold the two factors' words side
    // by side.
    constexpr void Mul(const WideUInt& B) {
        if (this == &B) {
            const WideUInt Copy = B;
            Mul(Copy);
            return;
        }
        if (FSize == 0 || B.FSize == 0) {
            *this = WideUInt();
            return;
        }
        if (FSize + B.FSize > Capacity)
            Overflow();
        // In place, from the top word down: word I is taken out and its
        // product with B added from position I up, where only words already
        // taken out have left their sums.
        const std::size_t Length = FSize + B.FSize;
        for (std::size_t I = FSize; I-- > 0;) {
            const WordType Factor = FWords[I];
            FWords[I] = 0;
            DoubleWord Carry = 0;
            for (std::size_t J = 0; J < B.FSize; ++J) {
                const DoubleWord T = Multiply(Factor, B.FWords[J]) + FWords[I + J] + Carry;
                FWords[I + J] = static_cast<WordType>(T);
                Carry = T >> WordBits;
            }
            for (std::size_t K = I + B.FSize; Carry != 0; ++K) {
                const DoubleWord T = DoubleWord{FWords[K]} + Carry;
                FWords[K] = static_cast<WordType>(T);
                Carry = T >> WordBits;
            }
        }
        FSize = Length;
        Trim();
    }

    // *this = *this x 2^Bits
    constexpr void ShiftLeft(uint64_t Bits) {
        if (FSize == 0 || Bits == 0)
            return;
        if (BitLength() + Bits > MaxBits)
            Overflow();
        const auto WordShift = static_cast<std::size_t>(Bits / WordBits);
        const auto BitShift = static_cast<int>(Bits % WordBits);
        const std::size_t Old = FSize;
        // Word I of the result takes words I - WordShift and the one below;
        // from the top down, nothing is overwritten before it is read. A
        // top word beyond the capacity would be 0 (BitLength checked).
        const std::size_t New = Old + WordShift + 1;
        FSize = New < Capacity ? New : Capacity;
        for (std::size_t I = FSize; I-- > 0;) {
            const DoubleWord High =
                I >= WordShift && I - WordShift < Old ? FWords[I - WordShift] : 0;
            const DoubleWord Low =
                I >= WordShift + 1 && I - WordShift - 1 < Old ? FWords[I - WordShift - 1] : 0;
            FWords[I] = static_cast<WordType>(((High << WordBits | Low) << BitShift) >> WordBits);
        }
        Trim();
    }

    // *this = floor(*this / 2^Bits)
    constexpr void ShiftRight(uint64_t Bits) {
        const uint64_t Length = BitLength();
        const std::size_t Old = FSize;
        if (Bits >= Length) {
            FSize = 0;
        } else {
            const auto WordShift = static_cast<std::size_t>(Bits / WordBits);
            const auto BitShift = static_cast<int>(Bits % WordBits);
            // Word I of the result takes words I + WordShift and the one
            // above; from the bottom up, nothing is overwritten before it is
            // read.
            FSize = Old - WordShift;
            for (std::size_t I = 0; I < FSize; ++I) {
                const DoubleWord Low = FWords[I + WordShift];
                const DoubleWord High = I + WordShift + 1 < Old ? FWords[I + WordShift + 1] : 0;
                FWords[I] = static_cast<WordType>((High << WordBits | Low) >> BitShift);
            }
        }
        for (std::size_t I = FSize; I < Old; ++I)
            FWords[I] = 0;
        Trim();
    }

    // The same, with bit 0 set when any bit shifted out was (a sticky bit,
    // for rounding what is kept).
    constexpr void ShiftRightJam(uint64_t Bits) {
        const auto WordShift = static_cast<std::size_t>(Bits / WordBits);
        bool Lost = (Word(WordShift) & ((WordType{1} << (Bits % WordBits)) - 1)) != 0;
        for (std::size_t I = 0; I < WordShift && I < FSize && !Lost; ++I)
            Lost = FWords[I] != 0;
        ShiftRight(Bits);
        if (Lost)
            SetBit(0);
    }

    // *this = floor(*this / Divisor), for Divisor > 0; gives the remainder.
    constexpr WordType DivWord(WordType Divisor) {
        DoubleWord Rest = 0;
        for (std::size_t I = FSize; I-- > 0;) {
            const DoubleWord T = Rest << WordBits | FWords[I];
            FWords[I] = static_cast<WordType>(T / Divisor);
            Rest = T % Divisor;
        }
        Trim();
        return static_cast<WordType>(Rest);
    }

    // -1, 0 or 1 as A is below, equal to or above B.
    friend constexpr int Compare(const WideUInt& A, const WideUInt& B) {
        if (A.FSize != B.FSize)
            return A.FSize < B.FSize ? -1 : 1;
        for (std::size_t I = A.FSize; I-- > 0;)
            if (A.FWords[I] != B.FWords[I])
                return A.FWords[I] < B.FWords[I] ? -1 : 1;
        return 0;
    }

private:
    template <std::size_t, typename> friend class WideUInt;

    static constexpr DoubleWord Multiply(WordType A, WordType B) {
        if constexpr (WordBits == 32)
            return DoubleWord{A} * B;
        else
            return soft::MulWide(A, B);
    }

    [[noreturn]] static void Overflow() {
        throw std::length_error("WideUInt: a value beyond its capacity");
    }

    constexpr void Push(WordType Word) {
        if (FSize == Capacity)
            Overflow();
        FWords[FSize++] = Word;
    }

    constexpr void Trim() {
        while (FSize > 0 && FWords[FSize - 1] == 0)
            --FSize;
    }

    std::array<WordType, Capacity> FWords{}; // 0 from FSize on
    std::size_t FSize = 0;
};

// Long division Num / Den one binary digit at a time. The quotient is
// 1.b1 b2 b3 ... x 2^Lead(); NextBit() yields 1, b1, b2, ... in turn, and
// RemainderIsZero() tells whether every digit not yet taken is 0.
template <std::size_t Capacity, typename WordType = uint32_t> class BinaryDivision {
public:
    // Num and Den must both be non-zero.
    constexpr BinaryDivision(const WideUInt<Capacity, WordType>& Num,
                             const WideUInt<Capacity, WordType>& Den)
        : FRest(Num), FDivisor(Den) {
        const auto NumBits = static_cast<int64_t>(FRest.BitLength());
        const auto DenBits = static_cast<int64_t>(FDivisor.BitLength());
        FLead = NumBits - DenBits;
        if (FLead > 0)
            FDivisor.ShiftLeft(static_cast<uint64_t>(FLead));
        else if (FLead < 0)
            FRest.ShiftLeft(static_cast<uint64_t>(-FLead));
        // Same bit length: the quotient lies in (1/2, 2); make it [1, 2).
        if (Compare(FRest, FDivisor) < 0) {
            FRest.ShiftLeft(1);
            --FLead;
        }
    }

    constexpr int64_t Lead() const { return FLead; }
    constexpr bool NextBit() {
        const bool Bit = Compare(FRest, FDivisor) >= 0;
        if (Bit)
            FRest.Sub(FDivisor);
        FRest.ShiftLeft(1);
        return Bit;
    }
    constexpr bool RemainderIsZero() const { return FRest.IsZero(); }

private:
    WideUInt<Capacity, WordType> FRest;    // kept in [0, 2 x FDivisor)
    WideUInt<Capacity, WordType> FDivisor; // Den aligned to the leading digit of Num
    int64_t FLead = 0;
};

} // namespace rtl
