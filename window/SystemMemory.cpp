/*
 * Reads the memory available without swapping from /proc/meminfo, in bytes.
 */
#include "window/SystemMemory.h"

#include <fstream>
#include <string>

std::optional<uint64_t> AvailableMemory() {
    std::ifstream In("/proc/meminfo");
    std::string Key;
    uint64_t Value = 0;
    std::string Unit;
    // Each line gives a key, a value in kB and then its rest; kB times 1024 gives bytes.
    while (In >> Key >> Value) {
        std::getline(In, Unit);
        if (Key == "MemAvailable:")
            return Value * 1024;
    }
    return std::nullopt;
}
