// Saving a press's sample as CSV: the sample made again from the generator as
// the press found it and written in the 21-digit form, into a file, for 10^6
// points; beside it the two halves alone (making the points again, and the
// 21-digit text of the same numbers), and the memory a press keeps for it.
//
//   build/bench/press/bench_csv --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one command line)

#include "core/URN.h"
#include "press/GoPress.h"
#include "press/Presses.h"
#include "rtl/Decimal21.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr int32_t Points = 1000000;

// The record of a press of 10^6 points with R = 0.5 from a fresh generator,
// as the press leaves it (the sample itself is not kept).
TPressRecord PressOfAMillion() {
    TPressRecord Record;
    Record.Number = 1;
    Record.N = Points;
    Record.R = 0.5_x;
    Record.Start.Init();
    Record.SampleDrawn = true;
    return Record;
}

void SampleCsvToFile(benchmark::State& State) {
    const TPressRecord Record = PressOfAMillion();
    std::FILE* File = std::tmpfile();
    if (File == nullptr) {
        State.SkipWithError("no temporary file");
        return;
    }
    for (auto _ : State) {
        std::rewind(File);
        const bool Written = WriteSampleCsv(Record, [File](std::string_view Piece) {
            return std::fwrite(Piece.data(), 1, Piece.size(), File) == Piece.size();
        });
        std::fflush(File);
        benchmark::DoNotOptimize(Written);
    }
    State.counters["bytes"] = static_cast<double>(std::ftell(File));
    std::fclose(File);
}
BENCHMARK(SampleCsvToFile)->Unit(benchmark::kMillisecond);

void RemakeOnly(benchmark::State& State) {
    const TPressRecord Record = PressOfAMillion();
    for (auto _ : State) {
        TSampleRemake Remake(Record);
        while (!Remake.Done()) {
            const TXY P = Remake.Next();
            benchmark::DoNotOptimize(P);
        }
    }
}
BENCHMARK(RemakeOnly)->Unit(benchmark::kMillisecond);

void Decimal21Only(benchmark::State& State) {
    const TPressRecord Record = PressOfAMillion();
    std::vector<Extended> Values;
    Values.reserve(2 * static_cast<std::size_t>(Points));
    TSampleRemake Remake(Record);
    while (!Remake.Done()) {
        const TXY P = Remake.Next();
        Values.push_back(P.X);
        Values.push_back(P.Y);
    }
    char Buffer[Decimal21MaxLength];
    for (auto _ : State) {
        for (const Extended V : Values)
            benchmark::DoNotOptimize(WriteDecimal21(V, Buffer));
    }
    State.counters["values"] = static_cast<double>(Values.size());
}
BENCHMARK(Decimal21Only)->Unit(benchmark::kMillisecond);

void KeptPerPress(benchmark::State& State) {
    for (auto _ : State)
        benchmark::DoNotOptimize(PressOfAMillion());
    // What a press keeps to make its sample again, against the array it frees.
    State.counters["generator_bytes"] = sizeof(TNormalRN);
    State.counters["record_bytes"] = sizeof(TPressRecord);
    State.counters["array_bytes"] = static_cast<double>(sizeof(TXY)) * (Points + 1);
}
BENCHMARK(KeptPerPress);

} // namespace

BENCHMARK_MAIN();
