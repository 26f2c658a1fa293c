// Time per operation of the software Extended beside the x87 hardware's:
// + - * / Sqrt and Ln over 1024 independent operands each (throughput, not
// latency), ordinary values near 1 and, for Ln, the s = u^2 + v^2 of the
// generator's polar method.
//
//   build/bench/core/bench_extended --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one command line)

#include "rtl/Extended.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>

namespace {

// Each timed iteration applies the operation to all Count operands, and the ns_per_op counter
// divides the time by this number.
constexpr std::size_t Count = 1024;

// Builds a value from the 16-bit sign-and-exponent field and the 64-bit significand of the 80-bit
// format, through SoftExtended's own constructor or the long double helper, chosen at compile
// time.
template <typename T> T FromBits(uint16_t SignExponent, uint64_t Significand) {
    if constexpr (std::is_same_v<T, SoftExtended>) {
        return SoftExtended::FromBits(SignExponent, Significand);
    } else {
        return LongDoubleFromBits(SignExponent, Significand);
    }
}

// Operands in [1/2, 2), and s values in (0, 1) as the generator makes them.
template <typename T> struct Operands {
    std::array<T, Count> A, B, S;
    Operands() {
        std::mt19937_64 Random(42);
        for (std::size_t I = 0; I < Count; ++I) {
            // Biased exponent 0x3FFE or 0x3FFF with the explicit integer bit 63 set gives a
            // normalized value in [1/2, 1) or [1, 2); the fixed seed makes every run draw the same
            // sequence.
            A[I] = FromBits<T>(static_cast<uint16_t>(0x3FFE + Random() % 2), Random() | 1ULL << 63);
            B[I] = FromBits<T>(static_cast<uint16_t>(0x3FFE + Random() % 2), Random() | 1ULL << 63);
        }
        uint32_t State = 1;
        // Steps a 32-bit linear congruential state, which wraps mod 2^32, reads it as signed and
        // maps it into the open interval (0, 1): int32 -2147483648 gives 1/4294967297 and
        // 2147483647 gives 4294967296/4294967297.
        auto Uniform = [&State] {
            State = 69069u * State + 1u;
            return (T(static_cast<int32_t>(State)) + T(2147483649)) / T(4294967297);
        };
        for (std::size_t I = 0; I < Count; ++I) {
            T U, V, Sum;
            // Polar-method rejection: a pair is kept only when u^2 + v^2 < 1, so each S is in [0,
            // 1).
            do {
                U = T(2) * Uniform() - T(1);
                V = T(2) * Uniform() - T(1);
                Sum = U * U + V * V;
            } while (Sum >= T(1));
            S[I] = Sum;
        }
    }
};

template <typename T, typename Op> void Run(benchmark::State& State, Op F) {
    // Static, so the operands are built once for each instantiation of Run, on its first call and
    // before its timed loop.
    static const Operands<T> In;
    std::array<T, Count> Out;
    for (auto _ : State) {
        for (std::size_t I = 0; I < Count; ++I)
            Out[I] = F(In, I);
        // Together with ClobberMemory this keeps the stores to Out, so the compiler cannot drop
        // the loop.
        benchmark::DoNotOptimize(Out.data());
        benchmark::ClobberMemory();
    }
    State.counters["ns_per_op"] = benchmark::Counter(static_cast<double>(Count),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

template <typename T> void BM_Add(benchmark::State& S) {
    Run<T>(S, [](const Operands<T>& In, std::size_t I) { return In.A[I] + In.B[I]; });
}
template <typename T> void BM_Sub(benchmark::State& S) {
    Run<T>(S, [](const Operands<T>& In, std::size_t I) { return In.A[I] - In.B[I]; });
}
template <typename T> void BM_Mul(benchmark::State& S) {
    Run<T>(S, [](const Operands<T>& In, std::size_t I) { return In.A[I] * In.B[I]; });
}
template <typename T> void BM_Div(benchmark::State& S) {
    Run<T>(S, [](const Operands<T>& In, std::size_t I) { return In.A[I] / In.B[I]; });
}
template <typename T> void BM_Sqrt(benchmark::State& S) {
    Run<T>(S, [](const Operands<T>& In, std::size_t I) { return Sqrt(In.A[I]); });
}
template <typename T> void BM_Ln(benchmark::State& S) {
    Run<T>(S, [](const Operands<T>& In, std::size_t I) { return Ln(In.S[I]); });
}

#if PVORBEL_LONG_DOUBLE_IS_X87
// Registers the x87 variant beside the software one only where long double is the x87 format.
#define BOTH(Fn)                                                                                   \
    BENCHMARK_TEMPLATE(Fn, long double)->Name(#Fn "/x87");                                         \
    BENCHMARK_TEMPLATE(Fn, SoftExtended)->Name(#Fn "/soft")
#else
#define BOTH(Fn) BENCHMARK_TEMPLATE(Fn, SoftExtended)->Name(#Fn "/soft")
#endif

BOTH(BM_Add);
BOTH(BM_Sub);
BOTH(BM_Mul);
BOTH(BM_Div);
BOTH(BM_Sqrt);
BOTH(BM_Ln);

} // namespace

BENCHMARK_MAIN();
