// Input: the text.
//
// Besides robustness (only Exception may escape, with the exact message), the
// result is checked against a plain restatement of the grammar: leading
// spaces, a sign, decimal digits in range or a hexadecimal prefix with a
// 32-bit pattern, nothing else.

#include "FuzzSupport.h"

#include <cerrno>
#include <optional>

namespace {

// Returns the value StrToInt must give, or nullopt where it must raise; an empty or all-space text
// gives nullopt.
std::optional<int32_t> Expected(std::string_view Text) {
    const size_t First = Text.find_first_not_of(' ');
    if (First == std::string_view::npos)
        return std::nullopt;
    std::string_view Rest = Text.substr(First);
    bool Negative = false;
    if (Rest.front() == '+' || Rest.front() == '-') {
        Negative = Rest.front() == '-';
        Rest.remove_prefix(1);
    }
    int Base = 10;
    // At most one prefix is taken, "0x" before "x", so "-$1f" is read but "$-1f" is not.
    for (const std::string_view Prefix : {"$", "0x", "0X", "x", "X"}) {
        if (Rest.starts_with(Prefix)) {
            Base = 16;
            Rest.remove_prefix(Prefix.size());
            break;
        }
    }
    const char* Allowed = Base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    if (Rest.empty() || Rest.find_first_not_of(Allowed) != std::string_view::npos)
        return std::nullopt;
    // Leading zeros do not count towards the length limit: "-000" gives 0 and "0000000000012"
    // gives 12.
    const size_t Significant = Rest.find_first_not_of('0');
    if (Significant == std::string_view::npos)
        return 0;
    Rest.remove_prefix(Significant);
    // Eleven or more significant digits are out of range in either base; ten at most also keeps
    // strtoull below 2^40.
    if (Rest.size() > 10)
        return std::nullopt;
    const uint64_t Magnitude = std::strtoull(std::string(Rest).c_str(), nullptr, Base);
    if (Base == 16) {
        if (Magnitude > 0xFFFFFFFF)
            return std::nullopt;
        const auto Pattern = static_cast<uint32_t>(Magnitude);
        // A hexadecimal text is a bit pattern, so "$FFFFFFFF" gives -1, and "-$1" wraps to
        // 0xFFFFFFFF, also -1.
        return static_cast<int32_t>(Negative ? 0U - Pattern : Pattern);
    }
    if (Magnitude > (Negative ? 2147483648U : 2147483647U))
        return std::nullopt;
    // Widened to 64 bits so that negating 2147483648 cannot overflow before the cast.
    return static_cast<int32_t>(Negative ? -static_cast<int64_t>(Magnitude)
                                         : static_cast<int64_t>(Magnitude));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    const std::optional<int32_t> Want = Expected(Text);
    try {
        const int32_t Value = StrToInt(Text);
        // The has_value check comes first, so *Want is never read when it is empty.
        fuzz::Require(Want.has_value(), "accepted only a valid integer", Text);
        fuzz::Require(Value == *Want, "the value of the digits", Text);
    } catch (const Exception& E) {
        fuzz::CheckRejection(E, Text, "は整数ではありません");
        fuzz::Require(!Want.has_value(), "rejected only an invalid integer", Text);
    }
    return 0;
}
