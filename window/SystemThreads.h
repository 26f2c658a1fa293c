#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The most threads a press is given, whatever is asked for.
inline constexpr int32_t MaxPressThreads = 256;

// The threads a press makes its sample with: PVORBEL_THREADS when it holds
// one (1: the press's own thread alone), otherwise as many as the processors
// this process may run on.
int32_t PressThreads();

// A thread count as PVORBEL_THREADS gives it: a whole number from 1 to
// MaxPressThreads in decimal digits and nothing else; nothing otherwise.
std::optional<int32_t> ParseThreads(std::string_view Text);
