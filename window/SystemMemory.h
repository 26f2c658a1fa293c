#pragma once

#include <cstdint>
#include <optional>

// The memory the system can hand out without swapping ("MemAvailable" of
// /proc/meminfo), in bytes; nothing when it cannot be read.
std::optional<uint64_t> AvailableMemory();
