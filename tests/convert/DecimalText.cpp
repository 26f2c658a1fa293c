/*
 * Computes the exact decimal text of binary values for the tests. An integer is held as base-10^9
 * limbs, scaled by repeated small multiplications by 2 or 5, and printed with the point placed by
 * the power of two.
 */
#include "DecimalText.h"

#include <algorithm>
#include <vector>

namespace {

// Little-endian limbs of base 10^9.
using Limbs = std::vector<uint32_t>;
constexpr uint64_t Base = 1000000000;

void Multiply(Limbs& N, uint32_t Factor) {
    uint64_t Carry = 0;
    for (uint32_t& Limb : N) {
        // Each limb keeps its value mod 10^9; what lies above goes to the next limb or to new
        // ones.
        const uint64_t Product = uint64_t{Limb} * Factor + Carry;
        Limb = static_cast<uint32_t>(Product % Base);
        Carry = Product / Base;
    }
    while (Carry != 0) {
        N.push_back(static_cast<uint32_t>(Carry % Base));
        Carry /= Base;
    }
}

std::string ToText(const Limbs& N) {
    // The top limb is written unpadded and the others are padded to nine digits.
    std::string Text = std::to_string(N.back());
    for (size_t I = N.size() - 1; I-- > 0;) {
        const std::string Limb = std::to_string(N[I]);
        Text.append(9 - Limb.size(), '0');
        Text += Limb;
    }
    return Text;
}

Limbs FromInteger(uint64_t M) {
    Limbs N{static_cast<uint32_t>(M % Base), static_cast<uint32_t>(M / Base % Base),
            static_cast<uint32_t>(M / Base / Base)};
    while (N.size() > 1 && N.back() == 0)
        N.pop_back();
    return N;
}

void AddOne(Limbs& N) {
    for (uint32_t& Limb : N) {
        if (++Limb < Base)
            return;
        Limb = 0;
    }
    N.push_back(1);
}

// N x 2^K
std::string ExactDecimalOf(Limbs N, int K) {
    if (K >= 0) {
        for (int I = 0; I < K; ++I)
            Multiply(N, 2);
        return ToText(N);
    }
    // M / 2^-K = M x 5^-K / 10^-K
    for (int I = 0; I < -K; ++I)
        Multiply(N, 5);
    std::string Digits = ToText(N);
    const auto FractionDigits = static_cast<size_t>(-K);
    // The padding leaves one digit before the point: 5 with one fraction digit becomes "05", then
    // "0.5".
    if (Digits.size() <= FractionDigits)
        Digits.insert(0, FractionDigits - Digits.size() + 1, '0');
    Digits.insert(Digits.size() - FractionDigits, 1, '.');
    // Trailing zeros go, and then a bare point, so an integral value ends with no point.
    while (Digits.back() == '0')
        Digits.pop_back();
    if (Digits.back() == '.')
        Digits.pop_back();
    return Digits;
}

} // namespace

std::string ExactDecimal(uint64_t M, int K) {
    return ExactDecimalOf(FromInteger(M), K);
}

std::string HalfwayDecimal(uint64_t M, int K) {
    Limbs N = FromInteger(M);
    // (2M + 1) x 2^(K-1) is M x 2^K plus half of 2^K: M = 0 and K = -16445 give 2^-16446.
    Multiply(N, 2);
    AddOne(N);
    return ExactDecimalOf(N, K - 1);
}

std::string DecrementedInteger(std::string Digits) {
    size_t I = Digits.size();
    // The borrow turns trailing zeros to 9: "1000" becomes "0999", then "999".
    while (I-- > 0) {
        if (Digits[I] != '0') {
            --Digits[I];
            break;
        }
        Digits[I] = '9';
    }
    const auto First = Digits.find_first_not_of('0');
    return First == std::string::npos ? "0" : Digits.substr(First);
}
