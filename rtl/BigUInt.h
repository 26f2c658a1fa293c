#pragma once

// Unsigned integers of any size, with just the operations the exact
// decimal <-> binary conversions need. Internal to the run-time library.

#include <cstdint>
#include <vector>

namespace rtl::detail {

class BigUInt {
public:
    BigUInt() = default;
    explicit BigUInt(uint64_t Value);

    bool IsZero() const { return FWords.empty(); }
    // Number of binary digits (0 for zero).
    uint64_t BitLength() const;

    // *this = *this * Factor + Addend
    void MulAdd(uint32_t Factor, uint32_t Addend);
    // *this = *this * 5^Exponent
    void MulPow5(uint64_t Exponent);
    // *this = *this * 2^Bits
    void ShiftLeft(uint64_t Bits);
    // *this = *this - Other; Other must not be larger than *this.
    void Sub(const BigUInt& Other);

    // -1, 0 or 1 as A is below, equal to or above B.
    friend int Compare(const BigUInt& A, const BigUInt& B);

private:
    void Trim();

    std::vector<uint32_t> FWords; // least significant first, no leading zero words
};

// Long division Num / Den one binary digit at a time. The quotient is
// 1.b1 b2 b3 ... x 2^Lead(); NextBit() yields 1, b1, b2, ... in turn, and
// RemainderIsZero() tells whether every digit not yet taken is 0.
class BinaryDivision {
public:
    // Num and Den must both be non-zero.
    BinaryDivision(BigUInt Num, BigUInt Den);

    int64_t Lead() const { return FLead; }
    bool NextBit();
    bool RemainderIsZero() const { return FRest.IsZero(); }

private:
    BigUInt FRest;    // kept in [0, 2 * FDivisor)
    BigUInt FDivisor; // Den aligned to the leading digit of Num
    int64_t FLead = 0;
};

} // namespace rtl::detail
