#include "rtl/Convert.h"

#include "rtl/Decimal.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"
#include "rtl/WideUInt.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

// The x87 extended format: 64 significand digits with an explicit integer
// digit.
constexpr int SignificandBits = 64;

[[noreturn]] void RaiseNotAnInteger(std::string_view S) {
    throw Exception("'" + std::string(S) + std::string(NotAnIntegerTail));
}

[[noreturn]] void RaiseNotAFloat(std::string_view S) {
    throw Exception("'" + std::string(S) + std::string(NotAFloatTail));
}

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

int HexDigitValue(char C) {
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    return -1;
}

std::string UnsignedToDecimal(uint64_t Value) {
    std::string Digits;
    do {
        Digits += static_cast<char>('0' + Value % 10);
        Value /= 10;
    } while (Value != 0);
    std::reverse(Digits.begin(), Digits.end());
    return Digits;
}

// A point exactly halfway between two neighbouring Extended values has at
// most 11515 significant decimal digits (the longest is an odd multiple of
// 2^-16446 below 2^-16380: 65 binary digits times 5^16446). Keeping that
// many digits and folding the rest into one non-zero "sticky" digit
// therefore never moves a text across a halfway point, and bounds the exact
// arithmetic however long the text is.
constexpr size_t MaxSignificantDigits = 11520;

// The exact integers of both conversions. StrToFloat's digits (with the
// sticky one) stay below 10^(MaxSignificantDigits + 1), and its cut-offs
// leave powers up to 5^MaxDecimalPower; long division aligns the two and
// takes one bit more. FloatToStrF's are far smaller: 64 bits times 2^11500
// or 5^4968.
constexpr int64_t MaxDecimalPower =
    static_cast<int64_t>(MaxSignificantDigits) + 1 - rtl::decimal::UnderflowMagnitude;
constexpr size_t DecimalWords = 1200;
static_assert(rtl::decimal::BitsOfTenTo(MaxSignificantDigits + 1) + 2 <= 32 * DecimalWords);
static_assert(rtl::decimal::BitsOfFiveTo(MaxDecimalPower) + 2 <= 32 * DecimalWords);
using ExactInt = rtl::WideUInt<DecimalWords>;
using Division = rtl::BinaryDivision<DecimalWords>;

// The significant digits of a decimal text as they are read, with the
// position of the decimal point relative to the first of them:
// value = 0.d1 d2 d3 ... x 10^PointPosition.
class SignificantDigits {
public:
    void Push(int Digit, bool AfterSeparator) {
        if (FDigits.empty() && Digit == 0) {
            if (AfterSeparator)
                --FPointPosition;
            return;
        }
        if (!AfterSeparator)
            ++FPointPosition;
        if (FDigits.size() < MaxSignificantDigits)
            FDigits.push_back(static_cast<char>(Digit));
        else if (Digit != 0)
            FSticky = true;
    }

    bool IsZero() const { return FDigits.empty(); }
    int64_t PointPosition() const { return FPointPosition; }

    // The digits as an integer D of Count digits and the exponent Q with
    // value = D x 10^Q, given the power of ten the exponent part adds.
    ExactInt Integer(int64_t Exponent10, int64_t& Count, int64_t& Q) const {
        std::string Digits = FDigits;
        if (FSticky)
            Digits.push_back(1);
        while (Digits.back() == 0)
            Digits.pop_back();
        Count = static_cast<int64_t>(Digits.size());
        Q = FPointPosition + Exponent10 - Count;
        ExactInt D;
        uint32_t Chunk = 0;
        uint32_t ChunkScale = 1;
        for (const char Digit : Digits) {
            Chunk = Chunk * 10 + static_cast<uint32_t>(Digit);
            ChunkScale *= 10;
            if (ChunkScale == 1000000000) {
                D.MulAdd(ChunkScale, Chunk);
                Chunk = 0;
                ChunkScale = 1;
            }
        }
        if (ChunkScale != 1)
            D.MulAdd(ChunkScale, Chunk);
        return D;
    }

private:
    std::string FDigits; // digit values 0..9, the first non-zero
    bool FSticky = false;
    int64_t FPointPosition = 0;
};

// floor(M x 2^E2 x 10^T) and whether the rest is at least one half.
// Quotient is the largest uint64_t when the result needs more than 64 bits.
struct ScaledValue {
    uint64_t Quotient;
    bool Half;
};

ScaledValue Scale(uint64_t M, int64_t E2, int64_t T) {
    ExactInt Num(M);
    ExactInt Den(1);
    const int64_t Shift = E2 + T;
    if (Shift >= 0)
        Num.ShiftLeft(static_cast<uint64_t>(Shift));
    else
        Den.ShiftLeft(static_cast<uint64_t>(-Shift));
    if (T >= 0)
        Num.MulPow5(static_cast<uint64_t>(T));
    else
        Den.MulPow5(static_cast<uint64_t>(-T));
    Division Digits(Num, Den);
    if (Digits.Lead() >= 64)
        return {std::numeric_limits<uint64_t>::max(), false};
    uint64_t Quotient = 0;
    for (int64_t Position = Digits.Lead(); Position >= 0; --Position)
        Quotient = (Quotient << 1) | (Digits.NextBit() ? 1U : 0U);
    const bool Half = Digits.Lead() >= -1 && Digits.NextBit();
    return {Quotient, Half};
}

constexpr uint64_t PowerOf10(int N) {
    uint64_t P = 1;
    for (int I = 0; I < N; ++I)
        P *= 10;
    return P;
}

} // namespace

int32_t StrToInt(std::string_view S) {
    const size_t End = S.size();
    size_t I = 0;
    while (I < End && S[I] == ' ')
        ++I;
    bool Negative = false;
    if (I < End && (S[I] == '+' || S[I] == '-')) {
        Negative = S[I] == '-';
        ++I;
    }
    bool Hex = false;
    if (I < End && (S[I] == '$' || S[I] == 'x' || S[I] == 'X')) {
        Hex = true;
        ++I;
    } else if (End - I >= 2 && S[I] == '0' && (S[I + 1] == 'x' || S[I + 1] == 'X')) {
        Hex = true;
        I += 2;
    }
    if (I == End)
        RaiseNotAnInteger(S);

    // Stops growing once past 32 bits, so any number of digits is safe.
    constexpr uint64_t Limit = 0xFFFFFFFF;
    uint64_t Magnitude = 0;
    for (; I < End; ++I) {
        const int Digit = Hex ? HexDigitValue(S[I]) : (IsDigit(S[I]) ? S[I] - '0' : -1);
        if (Digit < 0)
            RaiseNotAnInteger(S);
        if (Magnitude <= Limit)
            Magnitude = Magnitude * (Hex ? 16U : 10U) + static_cast<uint64_t>(Digit);
    }

    if (Hex) {
        if (Magnitude > Limit)
            RaiseNotAnInteger(S);
        auto Pattern = static_cast<uint32_t>(Magnitude);
        if (Negative)
            Pattern = 0U - Pattern;
        return static_cast<int32_t>(Pattern);
    }
    if (Magnitude > (Negative ? uint64_t{2147483648} : uint64_t{2147483647}))
        RaiseNotAnInteger(S);
    const auto Value = static_cast<int64_t>(Magnitude);
    return static_cast<int32_t>(Negative ? -Value : Value);
}

Extended StrToFloat(std::string_view S, char32_t DecimalSeparator) {
    const std::string Separator = EncodeUtf8(DecimalSeparator);
    size_t I = 0;
    size_t End = S.size();
    while (I < End && S[I] == ' ')
        ++I;
    while (End > I && S[End - 1] == ' ')
        --End;
    const std::string_view Text = S.substr(0, End);

    bool Negative = false;
    if (I < End && (Text[I] == '+' || Text[I] == '-')) {
        Negative = Text[I] == '-';
        ++I;
    }

    SignificantDigits Digits;
    bool SawDigit = false;
    bool SawSeparator = false;
    while (I < End) {
        if (IsDigit(Text[I])) {
            SawDigit = true;
            Digits.Push(Text[I] - '0', SawSeparator);
            ++I;
        } else if (!SawSeparator && Text.substr(I).starts_with(Separator)) {
            SawSeparator = true;
            I += Separator.size();
        } else {
            break;
        }
    }
    if (!SawDigit && !SawSeparator)
        RaiseNotAFloat(S);

    // Saturates far beyond any exponent that can still give a finite non-zero value.
    constexpr int64_t ExponentLimit = 1000000000000;
    int64_t Exponent10 = 0;
    if (I < End && (Text[I] == 'E' || Text[I] == 'e')) {
        ++I;
        bool NegativeExponent = false;
        if (I < End && (Text[I] == '+' || Text[I] == '-')) {
            NegativeExponent = Text[I] == '-';
            ++I;
        }
        for (; I < End && IsDigit(Text[I]); ++I) {
            if (Exponent10 < ExponentLimit)
                Exponent10 = Exponent10 * 10 + (Text[I] - '0');
        }
        if (NegativeExponent)
            Exponent10 = -Exponent10;
    }
    if (I != End)
        RaiseNotAFloat(S);

    if (Digits.IsZero())
        return Negative ? -0.0_x : 0.0_x;
    int64_t Count = 0;
    int64_t Q = 0;
    const ExactInt D = Digits.Integer(Exponent10, Count, Q);
    const SoftExtended Value = rtl::decimal::DecimalToExtended(Negative, D, Count, Q);
    if (Value.Classify() == rtl::soft::Kind::Infinity)
        RaiseNotAFloat(S);
    return ExtendedFromBits(Value.SignExponent(), Value.Significand());
}

// Method: the value is m x 2^e exactly; with k the power of ten below it,
// floor(|value| x 10^(17-k)) in exact integer arithmetic gives its first 18
// digits, the most an Extended is ever shown with, and the rest rounds them.
// Those 18 digits are then rounded to P. Both roundings take a half away from
// zero, so a value within 10^-18 of a P-digit half counts as the half: the
// Extended nearest 0.999995 (0.99999499999999999998689...) shows as "1" at
// P = 5, as the general format has always shown it. The power k is estimated
// from e; when it is one too low, the 19th digit decides the rounding.
// Known answer: 12344.5 at P = 5 gives "12345", 0.999995_x at P = 5 gives "1".
std::string FloatToStrF(Extended Value, int Precision, char32_t DecimalSeparator) {
    if (IsNaN(Value))
        return "NAN";
    if (IsInf(Value))
        return Value < 0 ? "-INF" : "INF";
    if (Value == 0)
        return "0";
    // Precisions beyond the supported 1..18 are taken as the nearest supported one.
    constexpr int MaxDigits = 18;
    const int P = std::clamp(Precision, 1, MaxDigits);

    int BinaryExponent = 0;
    // The significand of the fraction in [1/2, 1), read off its x87 image, is
    // the value's significand normalised (a denormal's too).
    const Extended Fraction = Frexp(Abs(Value), &BinaryExponent);
    const uint64_t M = X87Significand(Fraction);
    const int64_t E2 = BinaryExponent - SignificandBits;

    // 10^K <= |value| < 10^(K+1). From 2^(B-1) <= |value| < 2^B, K is
    // floor((B-1) log10 2) or one more; log10 2 to 15 digits keeps that
    // estimate exact over the whole exponent range.
    const int64_t Log2Floor = BinaryExponent - 1;
    constexpr int64_t Log10Of2 = 301029995663981; // x 10^-15
    constexpr int64_t Scale15 = 1000000000000000;
    int64_t K = Log2Floor * Log10Of2 / Scale15;
    if (Log2Floor * Log10Of2 % Scale15 < 0)
        --K;
    // Aiming at 18 digits with K possibly one too low gives 18 or 19; the
    // correction is a safeguard only.
    constexpr uint64_t Low = PowerOf10(MaxDigits - 1);
    constexpr uint64_t High = PowerOf10(MaxDigits);
    ScaledValue Scaled{};
    for (;;) {
        Scaled = Scale(M, E2, MaxDigits - 1 - K);
        if (Scaled.Quotient < Low)
            --K;
        else if (Scaled.Quotient >= 10 * High)
            ++K;
        else
            break;
    }
    uint64_t Rounded = Scaled.Quotient;
    bool Half = Scaled.Half;
    if (Rounded >= High) { // a 19th digit: a half or more when it is 5 or more
        Half = Rounded % 10 >= 5;
        Rounded /= 10;
        ++K;
    }
    if (Half)
        ++Rounded;
    if (Rounded == High) {
        Rounded = Low;
        ++K;
    }

    if (P < MaxDigits) {
        const uint64_t Unit = PowerOf10(MaxDigits - P);
        const uint64_t Rest = Rounded % Unit;
        Rounded /= Unit;
        if (Rest >= Unit / 2)
            ++Rounded;
        if (Rounded == PowerOf10(P)) {
            Rounded = PowerOf10(P - 1);
            ++K;
        }
    }

    std::string Digits = UnsignedToDecimal(Rounded);
    while (Digits.size() > 1 && Digits.back() == '0')
        Digits.pop_back();
    const auto Count = static_cast<int64_t>(Digits.size());
    const std::string Separator = EncodeUtf8(DecimalSeparator);
    const int64_t E = K + 1; // value = 0.d1 d2 ... x 10^E

    std::string Out;
    if (SignBit(Value))
        Out += '-';
    if (E >= -3 && E <= P) {
        if (E > 0) {
            const auto IntegerDigits = static_cast<size_t>(std::min(E, Count));
            Out.append(Digits, 0, IntegerDigits);
            if (Count < E) {
                Out.append(static_cast<size_t>(E - Count), '0');
            } else if (Count > E) {
                Out += Separator;
                Out.append(Digits, IntegerDigits);
            }
        } else {
            Out += '0';
            Out += Separator;
            Out.append(static_cast<size_t>(-E), '0');
            Out += Digits;
        }
    } else {
        Out += Digits[0];
        if (Count > 1) {
            Out += Separator;
            Out.append(Digits, 1);
        }
        Out += 'E';
        const int64_t Exponent = E - 1;
        if (Exponent < 0)
            Out += '-';
        Out += UnsignedToDecimal(static_cast<uint64_t>(Exponent < 0 ? -Exponent : Exponent));
    }
    return Out;
}
