#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

// Base class of every error the program raises; the message is UTF-8 text
// shown to the user as it stands.
class Exception : public std::exception {
public:
    explicit Exception(std::string Message) : FMessage(std::move(Message)) {}

    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// The run-time library's own messages.
inline constexpr std::string_view InvalidOpMessage = "不正な浮動小数点数演算命令";
inline constexpr std::string_view ZeroDivideMessage = "0 による浮動小数点数除算";
inline constexpr std::string_view OverflowMessage = "浮動小数点数演算のオーバーフロー";
inline constexpr std::string_view RangeErrorMessage = "範囲チェックエラー";
inline constexpr std::string_view OutOfMemoryMessage = "メモリが足りません";

[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseZeroDivide();
[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseRangeError();
[[noreturn]] void RaiseOutOfMemory();
