#pragma once

// Unsigned integers of a fixed capacity, in constexpr code: the exact
// integers of the decimal <-> binary conversions (at compile time for the
// _x constants, at run time for StrToFloat and FloatToStrF) and of the
// press's ellipse test. Each user picks the capacity its largest value needs;
// going beyond it is a fault of that choice, which stops compilation in a
// constant expression and throws std::length_error at run time.
//
// Method: schoolbook arithmetic on 32-bit words, least significant first,
// with 64-bit intermediates, which every target has as instructions
// (WebAssembly included); no leading zero word is kept, so that the length
// is the size. Long division goes one binary digit at a time
// (BinaryDivision), as the conversions consume the quotient's digits in
// turn and stop as soon as the rounding is decided.
// Known answer: 5^27 = 7450580596923828125 = 0x6765C793FA10079D.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace rtl {

template <std::size_t Capacity> class WideUInt {
public:
    static constexpr int WordBits = 32;
    static constexpr uint64_t MaxBits = uint64_t{WordBits} * Capacity;

    constexpr WideUInt() = default;
    constexpr explicit WideUInt(uint64_t Value) {
        while (Value != 0) {
            Push(static_cast<uint32_t>(Value));
            Value >>= WordBits;
        }
    }
    // High x 2^64 + Low.
    static constexpr WideUInt FromHalves(uint64_t High, uint64_t Low) {
        WideUInt W(High);
        W.ShiftLeft(64);
        W.Add(WideUInt(Low));
        return W;
    }

    constexpr bool IsZero() const { return FSize == 0; }
    // Words in use; Word(I) is 0 from there on.
    constexpr std::size_t Size() const { return FSize; }
    constexpr uint32_t Word(std::size_t I) const { return I < FSize ? FWords[I] : 0; }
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
        FWords[At] |= uint32_t{1} << (I % WordBits);
    }

    // *this = *this x Factor + Addend
    constexpr void MulAdd(uint32_t Factor, uint32_t Addend) {
        uint64_t Carry = Addend;
        for (std::size_t I = 0; I < FSize; ++I) {
            const uint64_t Product = uint64_t{FWords[I]} * Factor + Carry;
            FWords[I] = static_cast<uint32_t>(Product);
            Carry = Product >> WordBits;
        }
        if (Carry != 0)
            Push(static_cast<uint32_t>(Carry));
        Trim();
    }

    // *this = *this x 5^Exponent
    constexpr void MulPow5(uint64_t Exponent) {
        constexpr uint32_t Pow5_13 = 1220703125; // the largest power of 5 below 2^32
        for (; Exponent >= 13; Exponent -= 13)
            MulAdd(Pow5_13, 0);
        uint32_t Factor = 1;
        for (uint64_t I = 0; I < Exponent; ++I)
            Factor *= 5;
        MulAdd(Factor, 0);
    }

    // *this = *this + B
    constexpr void Add(const WideUInt& B) {
        const std::size_t Length = FSize > B.FSize ? FSize : B.FSize;
        while (FSize < Length)
            Push(0);
        uint64_t Carry = 0;
        for (std::size_t I = 0; I < Length; ++I) {
            const uint64_t Sum = uint64_t{FWords[I]} + B.Word(I) + Carry;
            FWords[I] = static_cast<uint32_t>(Sum);
            Carry = Sum >> WordBits;
        }
        if (Carry != 0)
            Push(static_cast<uint32_t>(Carry));
    }

    // *this = *this - B, for B <= *this.
    constexpr void Sub(const WideUInt& B) {
        uint64_t Borrow = 0;
        for (std::size_t I = 0; I < FSize; ++I) {
            const uint64_t Subtrahend = uint64_t{B.Word(I)} + Borrow;
            Borrow = FWords[I] < Subtrahend ? 1 : 0;
            FWords[I] = static_cast<uint32_t>(uint64_t{FWords[I]} - Subtrahend);
            if (Borrow == 0 && I + 1 >= B.FSize)
                break;
        }
        Trim();
    }

    // *this = *this x B; the capacity must hold the two factors' words side
    // by side.
    constexpr void Mul(const WideUInt& B) {
        if (FSize == 0 || B.FSize == 0) {
            FSize = 0;
            return;
        }
        if (FSize + B.FSize > Capacity)
            Overflow();
        WideUInt Product;
        Product.FSize = FSize + B.FSize;
        for (std::size_t I = 0; I < FSize; ++I) {
            uint64_t Carry = 0;
            for (std::size_t J = 0; J < B.FSize; ++J) {
                const uint64_t T =
                    uint64_t{FWords[I]} * B.FWords[J] + Product.FWords[I + J] + Carry;
                Product.FWords[I + J] = static_cast<uint32_t>(T);
                Carry = T >> WordBits;
            }
            Product.FWords[I + B.FSize] = static_cast<uint32_t>(Carry);
        }
        Product.Trim();
        *this = Product;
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
            const uint64_t High = I >= WordShift && I - WordShift < Old ? FWords[I - WordShift] : 0;
            const uint64_t Low =
                I >= WordShift + 1 && I - WordShift - 1 < Old ? FWords[I - WordShift - 1] : 0;
            FWords[I] = static_cast<uint32_t>(((High << WordBits | Low) << BitShift) >> WordBits);
        }
        Trim();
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
    [[noreturn]] static void Overflow() {
        throw std::length_error("WideUInt: a value beyond its capacity");
    }

    constexpr void Push(uint32_t Word) {
        if (FSize == Capacity)
            Overflow();
        FWords[FSize++] = Word;
    }

    constexpr void Trim() {
        while (FSize > 0 && FWords[FSize - 1] == 0)
            --FSize;
    }

    std::array<uint32_t, Capacity> FWords{};
    std::size_t FSize = 0;
};

// Long division Num / Den one binary digit at a time. The quotient is
// 1.b1 b2 b3 ... x 2^Lead(); NextBit() yields 1, b1, b2, ... in turn, and
// RemainderIsZero() tells whether every digit not yet taken is 0.
template <std::size_t Capacity> class BinaryDivision {
public:
    // Num and Den must both be non-zero.
    constexpr BinaryDivision(const WideUInt<Capacity>& Num, const WideUInt<Capacity>& Den)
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
    WideUInt<Capacity> FRest;    // kept in [0, 2 x FDivisor)
    WideUInt<Capacity> FDivisor; // Den aligned to the leading digit of Num
    int64_t FLead = 0;
};

} // namespace rtl
