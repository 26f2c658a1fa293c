// Input: one byte choosing the decimal separator, then the text.
//
// Besides robustness (only Exception may escape, with the exact message), the
// value is compared with the C library's strtold in the "C" locale, which
// also rounds correctly, for every text both grammars read completely with a
// "." separator; and the value written with 18 digits must read back.

#include "FuzzSupport.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace {

const locale_t CLocale = newlocale(LC_ALL_MASK, "C", nullptr);

// The number strtold reads from Text when it reads all of it: a text of
// digits, ".", exponent letters and signs only (no "inf", "nan" or hex).
bool ReadByCLibrary(const std::string& Text, Extended& Value, bool& Overflow) {
    size_t First = Text.find_first_not_of(' ');
    size_t Last = Text.find_last_not_of(' ');
    if (First == std::string::npos)
        return false;
    const std::string Core = Text.substr(First, Last - First + 1);
    if (Core.find_first_not_of("0123456789.eE+-") != std::string::npos)
        return false;
    char* End = nullptr;
    errno = 0;
    Value = strtold_l(Core.c_str(), &End, CLocale);
    if (End != Core.c_str() + Core.size())
        return false;
    Overflow = errno == ERANGE && std::isinf(Value);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0)
        return 0;
    const char32_t Separator = fuzz::PickSeparator(Data[0]);
    const std::string Text(reinterpret_cast<const char*>(Data + 1), Size - 1);

    Extended Reference = 0;
    bool Overflow = false;
    const bool Compare = Separator == U'.' && ReadByCLibrary(Text, Reference, Overflow);

    Extended Value = 0;
    try {
        Value = StrToFloat(Text, Separator);
    } catch (const Exception& E) {
        fuzz::CheckRejection(E, Text, "は浮動小数点数ではありません");
        fuzz::Require(!Compare || Overflow, "rejected only what overflows", Text);
        return 0;
    }
    fuzz::Require(std::isfinite(Value), "a finite value", Text);
    if (Compare) {
        fuzz::Require(!Overflow, "what overflows is rejected", Text);
        fuzz::Require(Value == Reference && std::signbit(Value) == std::signbit(Reference),
                      "the same value as strtold", Text);
    }
    fuzz::CheckRoundTrip(Value, 18, Separator);
    return 0;
}
