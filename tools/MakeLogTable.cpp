// Prints rtl/SoftLogTable.inc, the tables of the software logarithm
// (rtl/SoftLog.cpp), from MPFR at 400 bits:
//
//   build/tools/make_log_table > rtl/SoftLogTable.inc
//
// First level, for the top 8 fraction bits i of the significand m in [1, 2):
// C1 = round(2^10 / (1 + (i + 1/2) / 256)), or twice that from i = 106 on
// (m >= 1.4140625: those values are reduced as m / 2), except that the two
// end slots use 2^10 exactly so that values near 1 reduce to themselves.
// Second level, for r1 in [j, j + 1) x 2^-16, j = -256 .. 255:
// C2 = round(2^24 / (1 + (j + 1/2) / 2^16)), 2^24 exactly for j = -1 and 0.
// T1 = -ln(C1 / 2^10) and T2 = -ln(C2 / 2^24) are rounded to multiples of
// 2^-124; ln 2 to a multiple of 2^-127. The scales are printed with the
// tables, so that the logarithm's shift counts are checked against them.

#include <gmp.h>
#include <mpfr.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr int FoldFrom = 106;
constexpr int Slot1Bits = 8;    // first level: the top 8 fraction bits of m
constexpr int Slot2Bits = 16;   // second level: r1 in steps of 2^-16
constexpr int Slot2Range = 8;   // |r1| < 2^-8
constexpr int C1Scale = 10;     // C1 in units of 2^-10
constexpr int C2Scale = 24;     // C2 in units of 2^-24
constexpr int TableScale = 124; // T1, T2 in units of 2^-124
constexpr int Ln2Scale = 127;   // ln 2 in units of 2^-127

long C1(int I) {
    constexpr long One = 1L << C1Scale;
    if (I == 0 || I == (1 << Slot1Bits) - 1)
        return One;
    const long Numerator = (I >= FoldFrom ? 2 * One : One) * (1L << (Slot1Bits + 1));
    const long Denominator = (1L << (Slot1Bits + 1)) + 2L * I + 1;
    return (2 * Numerator + Denominator) / (2 * Denominator);
}

long C2(int J) {
    constexpr long One = 1L << C2Scale;
    if (J == -1 || J == 0)
        return One;
    const long Numerator = One * (1L << (Slot2Bits + 1));
    const long Denominator = (1L << (Slot2Bits + 1)) + 2L * J + 1;
    return (2 * Numerator + Denominator) / (2 * Denominator);
}

// round(-ln(C / 2^Scale) x 2^Bits) as a two's complement 128-bit Entry(high, low).
void PrintMinusLog(long C, int Scale, int Bits, const char* Separator) {
    mpfr_t X;
    mpfr_init2(X, 400);
    mpfr_set_si(X, C, MPFR_RNDN);
    mpfr_div_2si(X, X, Scale, MPFR_RNDN);
    mpfr_log(X, X, MPFR_RNDN);
    mpfr_neg(X, X, MPFR_RNDN);
    mpfr_mul_2si(X, X, Bits, MPFR_RNDN);
    mpz_t Z;
    mpz_init(Z);
    mpfr_get_z(Z, X, MPFR_RNDN);
    mpz_t Two128;
    mpz_init(Two128);
    mpz_ui_pow_ui(Two128, 2, 128);
    if (mpz_sgn(Z) < 0)
        mpz_add(Z, Z, Two128);
    mpz_t Part;
    mpz_init(Part);
    mpz_tdiv_q_2exp(Part, Z, 64);
    const auto High = static_cast<uint64_t>(mpz_get_ui(Part));
    mpz_tdiv_r_2exp(Part, Z, 64);
    const auto Low = static_cast<uint64_t>(mpz_get_ui(Part));
    std::printf("Entry(0x%016llxu, 0x%016llxu)%s", static_cast<unsigned long long>(High),
                static_cast<unsigned long long>(Low), Separator);
    mpz_clears(Z, Two128, Part, nullptr);
    mpfr_clear(X);
}

} // namespace

int main() {
    std::printf("// Made by tools/MakeLogTable.cpp (MPFR); do not edit.\n\n");
    std::printf("constexpr int FoldFrom = %d;\n", FoldFrom);
    std::printf("constexpr int Slot1Bits = %d;\n", Slot1Bits);
    std::printf("constexpr int Slot2Bits = %d;\n", Slot2Bits);
    std::printf("constexpr int Slot2Range = %d;\n", Slot2Range);
    std::printf("constexpr int C1Scale = %d;\n", C1Scale);
    std::printf("constexpr int C2Scale = %d;\n", C2Scale);
    std::printf("constexpr int TableScale = %d;\n", TableScale);
    std::printf("constexpr int Ln2Scale = %d;\n\n", Ln2Scale);
    constexpr int Slots1 = 1 << Slot1Bits;
    constexpr int Half2 = 1 << (Slot2Bits - Slot2Range);
    std::printf("constexpr uint16_t C1[%d] = {\n", Slots1);
    for (int I = 0; I < Slots1; ++I)
        std::printf("%s%ld,%s", I % 12 == 0 ? "    " : "", C1(I), I % 12 == 11 ? "\n" : " ");
    std::printf("\n};\n\nconstexpr I128 T1[%d] = {\n", Slots1);
    for (int I = 0; I < Slots1; ++I) {
        std::printf("    ");
        PrintMinusLog(C1(I), C1Scale, TableScale, ",\n");
    }
    std::printf("};\n\nconstexpr uint32_t C2[%d] = {\n", 2 * Half2);
    for (int J = -Half2; J < Half2; ++J)
        std::printf("%s%ld,%s", (J + Half2) % 8 == 0 ? "    " : "", C2(J),
                    (J + Half2) % 8 == 7 ? "\n" : " ");
    std::printf("};\n\nconstexpr I128 T2[%d] = {\n", 2 * Half2);
    for (int J = -Half2; J < Half2; ++J) {
        std::printf("    ");
        PrintMinusLog(C2(J), C2Scale, TableScale, ",\n");
    }
    std::printf("};\n\n// ln 2 x 2^%d\nconstexpr I128 Ln2 = ", Ln2Scale);
    PrintMinusLog(1, 1, Ln2Scale, ";\n");
    return 0;
}
