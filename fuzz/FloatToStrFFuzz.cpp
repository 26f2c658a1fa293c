// Input: ten bytes of an x87 extended value (little-endian significand, then
// sign and exponent), one byte for the precision, one for the separator.
//
// Besides robustness, the text is compared with one built from the C
// library's exact decimal expansion of the value (printf with enough digits
// that none is rounded), rounded to 18 and then P digits with halves away
// from zero, and laid out by the general format's rules. The value written
// with 18 and with P digits must read back.

#include "FuzzSupport.h"

#include <climits>
#include <cstring>
#include <vector>

namespace {

Extended FromBytes(const uint8_t* Data) {
    uint64_t Significand = 0;
    std::memcpy(&Significand, Data, 8);
    uint16_t SignExponent = 0;
    std::memcpy(&SignExponent, Data + 8, 2);
    // Only the encodings the hardware produces: the explicit integer bit is
    // set exactly when the exponent field is not zero.
    if ((SignExponent & 0x7FFF) == 0)
        Significand &= ~(uint64_t{1} << 63);
    else
        Significand |= uint64_t{1} << 63;
    unsigned char Bytes[sizeof(Extended)] = {};
    std::memcpy(Bytes, &Significand, 8);
    std::memcpy(Bytes + 8, &SignExponent, 2);
    Extended X = 0;
    std::memcpy(&X, Bytes, sizeof X);
    return X;
}

// Rounds the decimal digits to Count digits, a half away from zero; a carry
// out of the first digit raises Exponent.
void RoundDigits(std::string& Digits, size_t Count, int& Exponent) {
    if (Digits.size() <= Count)
        return;
    const bool Up = Digits[Count] >= '5';
    Digits.resize(Count);
    if (!Up)
        return;
    size_t I = Count;
    while (I > 0 && Digits[I - 1] == '9')
        Digits[--I] = '0';
    if (I == 0) {
        Digits.insert(Digits.begin(), '1');
        Digits.pop_back();
        ++Exponent;
    } else {
        ++Digits[I - 1];
    }
}

// |X| as printf's "d.ddd...e+x" with Precision digits after the point.
std::string PrintedDigits(Extended X, int Precision) {
    std::vector<char> Buffer(static_cast<size_t>(Precision) + 32);
    std::snprintf(Buffer.data(), Buffer.size(), "%.*Le", Precision, std::fabs(X));
    return Buffer.data();
}

std::string Expected(Extended X, int Precision, char32_t Separator) {
    if (std::isnan(X))
        return "NAN";
    if (std::isinf(X))
        return X < 0 ? "-INF" : "INF";
    if (X == 0)
        return "0";
    const int P = Precision < 1 ? 1 : (Precision > 18 ? 18 : Precision);
    // The rounding needs only the first 19 digits as they stand, unrounded.
    // printf rounds the last digit it shows: with 25 digits, a carry that
    // reaches the 19th leaves the six after it all "0", and only then are
    // all the exact digits needed. m x 2^e has at most 20 + 0.7 (-e)
    // significant digits for e < 0, and 20 + 0.302 e for e >= 0.
    const std::string Short = PrintedDigits(X, 24); // d.ddd: digits 20..25 at 20..25
    const bool Exact = Short.compare(20, 6, "000000") != 0;
    int BinaryExponent = 0;
    std::frexp(X, &BinaryExponent);
    const int E = BinaryExponent - 64;
    const std::string Printed =
        Exact ? Short : PrintedDigits(X, E < 0 ? 21 + (-E) * 7 / 10 : 21 + E * 302 / 1000);
    const size_t ExponentAt = Printed.find('e');
    std::string Digits = Printed.substr(0, 1) + Printed.substr(2, ExponentAt - 2);
    int Exponent = std::atoi(Printed.c_str() + ExponentAt + 1) + 1; // 0.d1 d2 ... x 10^Exponent
    RoundDigits(Digits, 18, Exponent);
    RoundDigits(Digits, static_cast<size_t>(P), Exponent);
    while (Digits.size() > 1 && Digits.back() == '0')
        Digits.pop_back();

    const std::string SepOnly = fuzz::Utf8(Separator);
    std::string Out = X < 0 ? "-" : "";
    const auto Count = static_cast<int>(Digits.size());
    if (Exponent >= -3 && Exponent <= P) {
        if (Exponent <= 0) {
            Out += "0" + SepOnly + std::string(static_cast<size_t>(-Exponent), '0') + Digits;
        } else if (Count <= Exponent) {
            Out += Digits + std::string(static_cast<size_t>(Exponent - Count), '0');
        } else {
            Out += Digits.substr(0, static_cast<size_t>(Exponent)) + SepOnly +
                   Digits.substr(static_cast<size_t>(Exponent));
        }
    } else {
        Out += Digits.substr(0, 1);
        if (Count > 1)
            Out += SepOnly + Digits.substr(1);
        Out += "E" + std::to_string(Exponent - 1);
    }
    return Out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 12)
        return 0;
    const Extended X = FromBytes(Data);
    // Mostly 1..18, sometimes outside to exercise the clamping.
    constexpr int Outside[16] = {0,  -1, -2,  -18,  -1000, INT_MIN, 19,          20,
                                 21, 36, 100, 1000, 65536, INT_MAX, INT_MAX - 1, 0};
    const int Precision = Data[10] < 240 ? Data[10] % 18 + 1 : Outside[Data[10] - 240];
    const char32_t Separator = fuzz::PickSeparator(Data[11]);

    const std::string Text = FloatToStrF(X, Precision, Separator);
    fuzz::Require(Text == Expected(X, Precision, Separator), "the exact digits, laid out",
                  Text + " vs " + Expected(X, Precision, Separator));
    fuzz::CheckRoundTrip(X, 18, Separator);
    fuzz::CheckRoundTrip(X, Precision < 1 ? 1 : (Precision > 18 ? 18 : Precision), Separator);
    return 0;
}
