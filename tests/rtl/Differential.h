#pragma once

// The software Extended against the x87 hardware, operation by operation, bit
// for bit: shared by the deterministic sweep (tests/rtl/DifferentialTest.cpp)
// and the fuzzer (fuzz/ExtendedFuzz.cpp). Needs long double to be the x87
// format.
//
// Operands come from 11 bytes: a shape byte and 10 bytes of an x87 image.
// The shapes steer them to where implementations go wrong: denormals and
// pseudo-denormals, results near overflow and underflow, products with few
// significant bits (exact halfway cases), a second operand next to the first
// (cancellation) or far below it (sticky bits), zeros, infinities, NaNs,
// unsupported encodings, and the ends of the integer ranges.
//
// What is compared:
//   + - * / and Sqrt on every encoding, unsupported ones included;
//   == != < <= > >=, Abs, unary -, SignBit, IsNaN, IsInf, IsFinite on every
//   encoding;
//   conversions from int32_t, int64_t and uint64_t; Round (value or error);
//   NearestInt for |x| < 2^62 - 1;
//   Frexp and Ldexp on the encodings the hardware produces (the C library's
//   frexpl and ldexpl pass unnormals through in ways no program sees);
//   FAdd, FSub, FMul, FDiv, FSqrt, FLn: the same value or the same error;
//   Ln: the special values bit for bit; finite positive values within one
//   unit in the last place of the hardware's (the fuzzer also holds it to
//   MPFR's correctly rounded value).

#include "rtl/Exception.h"
#include "rtl/Extended.h"
#include "rtl/FloatOps.h"
#include "rtl/Round.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#if !PVORBEL_LONG_DOUBLE_IS_X87
#error "the differential comparison needs the x87 long double"
#endif

namespace differential {

using Hard = long double;
using Soft = SoftExtended;

inline bool SameBits(Soft A, Hard B) {
    return SameImage(A, AsSoftExtended(B));
}

inline std::string Image(Soft X) {
    std::ostringstream Os;
    Os << X;
    return Os.str();
}

inline std::string Image(Hard X) {
    return Image(AsSoftExtended(X));
}

inline uint64_t Load64(const uint8_t* P) {
    uint64_t V = 0;
    std::memcpy(&V, P, 8);
    return V;
}

inline uint16_t Load16(const uint8_t* P) {
    uint16_t V = 0;
    std::memcpy(&V, P, 2);
    return V;
}

// The x87 encodings that are not values a program computes: unnormals,
// pseudo-infinities and pseudo-NaNs (the hardware rejects them as operands)
// and pseudo-denormals (which it accepts).
inline bool IsCanonicalEncoding(Soft X) {
    const int E = X.ExponentField();
    const bool Integer = (X.Significand() >> 63) != 0;
    return E == 0 ? !Integer : Integer;
}

inline constexpr int OperandBytes = 11;

// An operand from 11 bytes; Other is the first operand when this is the
// second, for the shapes that relate the two.
inline Soft Shape(const uint8_t* Bytes, Soft Other) {
    const uint8_t Mode = Bytes[0];
    uint64_t M = Load64(Bytes + 1);
    const uint16_t SE = Load16(Bytes + 9);
    const uint16_t Sign = SE & 0x8000;
    const uint64_t Integer = uint64_t{1} << 63;
    auto Make = [Sign](int E, uint64_t Significand) {
        return Soft::FromBits(static_cast<uint16_t>(Sign | (E & 0x7FFF)), Significand);
    };
    switch (Mode % 16) {
    case 0: // the bytes as they are, any encoding
        return Soft::FromBits(SE, M);
    case 1: // a normal number of any size
        return Make(SE & 0x7FFF ? SE & 0x7FFF : 1, M | Integer);
    case 2: // a denormal, sometimes a pseudo-denormal
        return Make(0, (SE & 0x100) != 0 ? M : M & ~Integer);
    case 3: // near overflow
        return Make(0x7FFE - (SE & 0x3F), M | Integer);
    case 4: // near underflow, just above the denormals
        return Make(1 + (SE & 0x7F), M | Integer);
    case 5: // next to the other operand: cancellation, near ties
        return Make(Other.ExponentField() - (SE & 3) + 1, Other.Significand() ^ (M & 0xFF));
    case 6: // far below the other operand: sticky bits
        return Make(Other.ExponentField() - 60 - (SE & 0xFF), M | Integer);
    case 7: // few significant bits: products and sums exactly halfway
        return Make(0x3FFF + (SE & 0xFF) - 0x80, (M | Integer) & ~((uint64_t{1} << (M & 63)) - 1));
    case 8: // a product or quotient that lands among the denormals
        return Make(0x3FFF - (Other.ExponentField() - 0x3FFF) - 16380 - (SE & 0x7F), M | Integer);
    case 9: { // special values
        constexpr uint64_t Specials[16][2] = {
            {0x0000, 0},
            {0x8000, 0},
            {0x7FFF, 0x8000000000000000},
            {0xFFFF, 0x8000000000000000},
            {0x7FFF, 0xC000000000000000},
            {0xFFFF, 0xC000000000000000},
            {0x7FFF, 0xA000000000000001},
            {0x7FFF, 0xC000000000000001},
            {0x7FFE, 0xFFFFFFFFFFFFFFFF},
            {0x0001, 0x8000000000000000},
            {0x0000, 0x0000000000000001},
            {0x0000, 0x7FFFFFFFFFFFFFFF},
            {0x0000, 0x8000000000000000}, // pseudo-denormal
            {0x3FFF, 0x4000000000000000}, // unnormal
            {0x7FFF, 0x0000000000000000}, // pseudo-infinity
            {0x3FFF, 0x8000000000000000},
        };
        const auto& S = Specials[M % 16];
        return Soft::FromBits(static_cast<uint16_t>(S[0] ^ Sign), S[1]);
    }
    case 10: { // integers near the ends of the 64-bit range, and halves
        const int E = 0x3FFF + 60 + static_cast<int>(SE & 3); // 2^60 .. 2^63
        return Make(E, (Integer | (M & 7)) ^ ((M >> 8) & 1 ? 0 : 3));
    }
    case 11: // small numbers with a fraction: Round's ties
        return Make(0x3FFF + static_cast<int>(SE % 40), (M | Integer) & ~((uint64_t{1} << 20) - 1));
    case 12: // the same value as the other operand, or its negative
        return (SE & 1) != 0 ? Other : -Other;
    default: // ordinary numbers near 1
        return Make(0x3FFF + static_cast<int>(SE & 0xF) - 8, M | Integer);
    }
}

inline constexpr int Operations = 16;
inline constexpr int LnOperation = 12; // the case of Check below that takes Ln

// Where the logarithm is a finite number other than zero: the x87 may be one
// unit off there; elsewhere it gives an exact special value.
inline bool LogIsInexact(Soft X) {
    return X > Soft(0) && !IsInf(X) && X != Soft(1);
}

inline std::string Describe(const char* Name, Soft A, Soft B, const std::string& FromSoft,
                            const std::string& FromHard) {
    return std::string(Name) + "(" + Image(A) + ", " + Image(B) + "): soft " + FromSoft +
           ", hardware " + FromHard + "\n";
}

template <typename F> std::string Outcome(F Call) {
    try {
        return Image(Call());
    } catch (const Exception& E) {
        return "error " + E.Message();
    }
}

// "" when the software form and the hardware agree on operation Op with
// these operands; else what differs. I is an integer operand.
inline std::string Check(uint8_t Op, Soft A, Soft B, int64_t I) {
    const Hard HA = AsLongDouble(A);
    const Hard HB = AsLongDouble(B);
    auto Bits = [&](const char* Name, Soft S, Hard H) -> std::string {
        return SameBits(S, H) ? "" : Describe(Name, A, B, Image(S), Image(H));
    };
    auto Flag = [&](const char* Name, bool S, bool H) -> std::string {
        return S == H ? "" : Describe(Name, A, B, S ? "true" : "false", H ? "true" : "false");
    };
    switch (Op % Operations) {
    case 0:
        return Bits("+", A + B, HA + HB);
    case 1:
        return Bits("-", A - B, HA - HB);
    case 2:
        return Bits("*", A * B, HA * HB);
    case 3:
        return Bits("/", A / B, HA / HB);
    case 4:
        return Bits("Sqrt", Sqrt(A), Sqrt(HA));
    case 5: {
        std::string Out = Flag("==", A == B, HA == HB) + Flag("!=", A != B, HA != HB) +
                          Flag("<", A < B, HA < HB) + Flag("<=", A <= B, HA <= HB) +
                          Flag(">", A > B, HA > HB) + Flag(">=", A >= B, HA >= HB);
        return Out;
    }
    case 6:
        return Bits("Abs", Abs(A), Abs(HA)) + Bits("-x", -A, -HA) +
               Flag("SignBit", SignBit(A), SignBit(HA)) + Flag("IsNaN", IsNaN(A), IsNaN(HA)) +
               Flag("IsInf", IsInf(A), IsInf(HA)) + Flag("IsFinite", IsFinite(A), IsFinite(HA));
    case 7:
        return Bits("int32_t", Soft(static_cast<int32_t>(I)),
                    static_cast<Hard>(static_cast<int32_t>(I))) +
               Bits("int64_t", Soft(I), static_cast<Hard>(I)) +
               Bits("uint64_t", Soft(static_cast<uint64_t>(I)),
                    static_cast<Hard>(static_cast<uint64_t>(I)));
    case 8: {
        const std::string S = Outcome([&] { return Soft(Round(A)); });
        const std::string H = Outcome([&] { return Soft(Round(HA)); });
        return S == H ? "" : Describe("Round", A, B, S, H);
    }
    case 9:
        if (!(Abs(HA) < 4611686018427387903.0L)) // 2^62 - 1
            return "";
        return NearestInt(A) == NearestInt(HA)
                   ? ""
                   : Describe("NearestInt", A, B, std::to_string(NearestInt(A)),
                              std::to_string(NearestInt(HA)));
    case 10: {
        if (!IsCanonicalEncoding(A))
            return "";
        int ES = 0;
        int EH = 0;
        const Soft S = Frexp(A, &ES);
        const Hard H = Frexp(HA, &EH);
        // The exponent the C library leaves for a NaN or infinity is
        // unspecified.
        if (IsFinite(A) && ES != EH)
            return Describe("Frexp exponent", A, B, std::to_string(ES), std::to_string(EH));
        return Bits("Frexp", S, H);
    }
    case 11: {
        if (!IsCanonicalEncoding(A))
            return "";
        const int N = static_cast<int>(I % 40000) + (I % 7 == 0 ? static_cast<int>(I >> 40) : 0);
        return Bits("Ldexp", Ldexp(A, N), Ldexp(HA, N));
    }
    case LnOperation: {
        const Soft L = Ln(A);
        const Hard H = Ln(HA);
        if (!LogIsInexact(A))
            return Bits("Ln", L, H);
        // Both finite and normal here; within one unit of each other.
        const Soft Next = NextAfter(L, AsSoftExtended(H));
        return SameBits(L, H) || SameBits(Next, H) ? "" : Describe("Ln", A, B, Image(L), Image(H));
    }
    case 13: {
        std::string Out;
        auto Same = [&](const char* Name, auto SoftCall, auto HardCall) {
            const std::string S = Outcome(SoftCall);
            const std::string H = Outcome(HardCall);
            if (S != H)
                Out += Describe(Name, A, B, S, H);
        };
        Same(
            "FAdd", [&] { return fpcheck::Add(A, B); }, [&] { return fpcheck::Add(HA, HB); });
        Same(
            "FSub", [&] { return fpcheck::Sub(A, B); }, [&] { return fpcheck::Sub(HA, HB); });
        Same(
            "FMul", [&] { return fpcheck::Mul(A, B); }, [&] { return fpcheck::Mul(HA, HB); });
        Same(
            "FDiv", [&] { return fpcheck::Div(A, B); }, [&] { return fpcheck::Div(HA, HB); });
        Same(
            "FSqrt", [&] { return fpcheck::SquareRoot(A); },
            [&] { return fpcheck::SquareRoot(HA); });
        return Out;
    }
    case 14: {
        // FLn: the same error, or both a value (compared above).
        auto Kind = [](auto Call) -> std::string {
            try {
                (void)Call();
                return "value";
            } catch (const Exception& E) {
                return "error " + E.Message();
            }
        };
        const std::string S = Kind([&] { return fpcheck::Logarithm(A); });
        const std::string H = Kind([&] { return fpcheck::Logarithm(HA); });
        return S == H ? "" : Describe("FLn", A, B, S, H);
    }
    default: // a chain: the rounding of one result feeding the next
        return Bits("(a*b+a)/b", (A * B + A) / B, (HA * HB + HA) / HB);
    }
}

} // namespace differential
