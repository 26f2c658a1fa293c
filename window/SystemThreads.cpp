/*
 * Chooses a press's thread count from PVORBEL_THREADS when it is valid, or else from the
 * processors this process may use, capped at MaxPressThreads.
 */
#include "window/SystemThreads.h"

#include <sched.h>

#include <cstdlib>
#include <thread>

std::optional<int32_t> ParseThreads(std::string_view Text) {
    // Three digits at most keep Value under 1000, well clear of overflow.
    if (Text.empty() || Text.size() > 3)
        return std::nullopt;
    int32_t Value = 0;
    for (const char C : Text) {
        if (C < '0' || C > '9')
            return std::nullopt;
        Value = Value * 10 + (C - '0');
    }
    // "300" parses but is above 256, and "0" is below 1, so both are refused.
    if (Value < 1 || Value > MaxPressThreads)
        return std::nullopt;
    return Value;
}

int32_t PressThreads() {
    if (const char* const Asked = std::getenv("PVORBEL_THREADS"))
        if (const std::optional<int32_t> Threads = ParseThreads(Asked))
            return *Threads;
    // The processors the process may run on (taskset, a container's share),
    // which may be fewer than the machine has.
    cpu_set_t Set;
    CPU_ZERO(&Set);
    int Count = 0;
    if (sched_getaffinity(0, sizeof Set, &Set) == 0)
        Count = CPU_COUNT(&Set);
    // A failed affinity query leaves 0; hardware_concurrency may give 0 too, and then the result
    // is 1.
    if (Count < 1)
        Count = static_cast<int>(std::thread::hardware_concurrency());
    if (Count < 1)
        return 1;
    return Count > MaxPressThreads ? MaxPressThreads : Count;
}
