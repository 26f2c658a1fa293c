// Input: an operation byte, two operands of 11 bytes each (a shape byte and
// an x87 image, tests/rtl/Differential.h) and 8 bytes of an integer.
//
// The software Extended must give what the x87 gives, bit for bit, for every
// operation and every operand, and raise the same errors in the checked
// operations; its logarithm must also be MPFR's correctly rounded one.

#include "tests/rtl/Differential.h"

#include <mpfr.h>

#include <cstdio>
#include <cstdlib>

namespace {

void CheckLogAgainstMpfr(differential::Soft X) {
    if (!differential::LogIsInexact(X))
        return;
    mpfr_t In, Out;
    mpfr_init2(In, 64);
    mpfr_init2(Out, 64);
    mpfr_set_ld(In, AsLongDouble(X), MPFR_RNDN);
    mpfr_log(Out, In, MPFR_RNDN);
    const long double Expected = mpfr_get_ld(Out, MPFR_RNDN);
    mpfr_clears(In, Out, nullptr);
    if (!differential::SameBits(Ln(X), Expected)) {
        std::fprintf(stderr, "Ln(%s) = %s, MPFR %s\n", differential::Image(X).c_str(),
                     differential::Image(Ln(X)).c_str(), differential::Image(Expected).c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    constexpr size_t Need = 1 + 2 * differential::OperandBytes + 8;
    if (Size < Need)
        return 0;
    const differential::Soft A = differential::Shape(Data + 1, differential::Soft(0));
    const differential::Soft B = differential::Shape(Data + 1 + differential::OperandBytes, A);
    int64_t I = 0;
    std::memcpy(&I, Data + 1 + 2 * differential::OperandBytes, 8);
    const std::string Difference = differential::Check(Data[0], A, B, I);
    if (!Difference.empty()) {
        std::fprintf(stderr, "%s", Difference.c_str());
        std::abort();
    }
    if (Data[0] % differential::Operations == differential::LnOperation)
        CheckLogAgainstMpfr(A);
    return 0;
}
