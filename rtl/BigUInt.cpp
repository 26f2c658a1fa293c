/*
 * Unsigned integers of any size are kept as 32-bit words, least significant first, and Trim
 * removes zero words at the top after each step; Compare depends on that, since it orders by word
 * count first. BinaryDivision builds on them. Its constructor lines up the leading digits of
 * numerator and divisor so the first quotient bit is 1. Each NextBit then compares, maybe
 * subtracts, and doubles the remainder.
 */
#include "rtl/BigUInt.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <utility>

namespace rtl::detail {

BigUInt::BigUInt(uint64_t Value) {
    // Zero leaves the vector empty, which IsZero and BitLength treat as zero.
    while (Value != 0) {
        FWords.push_back(static_cast<uint32_t>(Value));
        Value >>= 32;
    }
}

uint64_t BigUInt::BitLength() const {
    if (FWords.empty())
        return 0;
    // Example: words {5, 1} give 32 * 1 + bit_width(1) = 33.
    return 32 * (FWords.size() - 1) + static_cast<uint64_t>(std::bit_width(FWords.back()));
}

void BigUInt::MulAdd(uint32_t Factor, uint32_t Addend) {
    uint64_t Carry = Addend;
    for (uint32_t& Word : FWords) {
        const uint64_t Product = static_cast<uint64_t>(Word) * Factor + Carry;
        Word = static_cast<uint32_t>(Product);
        Carry = Product >> 32;
    }
    // The carry stays below 2^32, since (2^32 - 1)^2 + (2^32 - 1) < 2^64.
    if (Carry != 0)
        FWords.push_back(static_cast<uint32_t>(Carry));
    // Needed when Factor is 0: every word becomes zero.
    Trim();
}

void BigUInt::MulPow5(uint64_t Exponent) {
    // 5^13 is the largest power of 5 that fits in 32 bits.
    constexpr uint32_t Pow5[14] = {1,       5,        25,        125,       625,
                                   3125,    15625,    78125,     390625,    1953125,
                                   9765625, 48828125, 244140625, 1220703125};
    // Example: Exponent 27 multiplies by 5^13 twice, then by 5^1.
    while (Exponent >= 13) {
        MulAdd(Pow5[13], 0);
        Exponent -= 13;
    }
    if (Exponent != 0)
        MulAdd(Pow5[Exponent], 0);
}

void BigUInt::ShiftLeft(uint64_t Bits) {
    if (FWords.empty() || Bits == 0)
        return;
    const auto WordShift = static_cast<size_t>(Bits / 32);
    const auto BitShift = static_cast<unsigned>(Bits % 32);
    // A word shift by 32 is undefined in C++, so whole-word shifts skip this loop.
    if (BitShift != 0) {
        uint32_t Carry = 0;
        for (uint32_t& Word : FWords) {
            const uint32_t Out = Word >> (32 - BitShift);
            Word = (Word << BitShift) | Carry;
            Carry = Out;
        }
        if (Carry != 0)
            FWords.push_back(Carry);
    }
    FWords.insert(FWords.begin(), WordShift, 0);
}

void BigUInt::Sub(const BigUInt& Other) {
    assert(Compare(*this, Other) >= 0);
    uint32_t Borrow = 0;
    for (size_t I = 0; I < FWords.size(); ++I) {
        const uint64_t Subtrahend =
            static_cast<uint64_t>(I < Other.FWords.size() ? Other.FWords[I] : 0) + Borrow;
        const uint64_t Minuend = FWords[I];
        Borrow = Minuend < Subtrahend ? 1 : 0;
        FWords[I] = static_cast<uint32_t>(Minuend - Subtrahend);
        // With no borrow past Other's last word, the higher words are already right.
        if (Borrow == 0 && I + 1 >= Other.FWords.size())
            break;
    }
    Trim();
}

int Compare(const BigUInt& A, const BigUInt& B) {
    if (A.FWords.size() != B.FWords.size())
        return A.FWords.size() < B.FWords.size() ? -1 : 1;
    for (size_t I = A.FWords.size(); I-- > 0;) {
        if (A.FWords[I] != B.FWords[I])
            return A.FWords[I] < B.FWords[I] ? -1 : 1;
    }
    return 0;
}

void BigUInt::Trim() {
    while (!FWords.empty() && FWords.back() == 0)
        FWords.pop_back();
}

BinaryDivision::BinaryDivision(BigUInt Num, BigUInt Den)
    : FRest(std::move(Num)), FDivisor(std::move(Den)) {
    assert(!FRest.IsZero() && !FDivisor.IsZero());
    const auto NumBits = static_cast<int64_t>(FRest.BitLength());
    const auto DenBits = static_cast<int64_t>(FDivisor.BitLength());
    // Example: Num 6 (3 bits) and Den 2 (2 bits) give Lead 1 and a divisor of 4. NextBit then
    // yields 1 and 1, which is 1.1 x 2^1 = 3.
    FLead = NumBits - DenBits;
    if (FLead > 0)
        FDivisor.ShiftLeft(static_cast<uint64_t>(FLead));
    else if (FLead < 0)
        FRest.ShiftLeft(static_cast<uint64_t>(-FLead));
    // Same bit length: the quotient lies in (1/2, 2); make it [1, 2).
    if (Compare(FRest, FDivisor) < 0) {
        // Example: Num 5 and Den 7 give Rest 10 and Lead -1, so the quotient 10/7 lies in [1, 2).
        FRest.ShiftLeft(1);
        --FLead;
    }
}

bool BinaryDivision::NextBit() {
    // Since Rest < 2 * FDivisor, one subtraction brings it below FDivisor, and doubling keeps the
    // bound.
    const bool Bit = Compare(FRest, FDivisor) >= 0;
    if (Bit)
        FRest.Sub(FDivisor);
    FRest.ShiftLeft(1);
    return Bit;
}

} // namespace rtl::detail
