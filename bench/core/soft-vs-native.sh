#!/usr/bin/env bash
# The numerical work of one press of 10^6 points with the software Extended
# beside the native x87 one, in one run: both builds' bench_core, alternated
# so that both see the same load, then the medians and their ratio.
#
#   bash bench/core/soft-vs-native.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-3}

for form in native soft; do
  dir=build; soft=OFF
  if [ "$form" = soft ]; then dir=build-soft; soft=ON; fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPVORBEL_SOFT_EXTENDED=$soft \
    -DPVORBEL_BENCH=ON -DPVORBEL_TESTS=ON -DPVORBEL_SANITIZE=OFF -DPVORBEL_FUZZ=OFF \
    -DPVORBEL_WINDOW="$([ "$form" = soft ] && echo OFF || echo ON)" > /dev/null
  cmake --build "$dir" -j 2 --target bench_core > /dev/null
done

out=$(mktemp)
trap 'rm -f "$out"' EXIT
for ((i = 1; i <= rounds; i++)); do
  for form in native soft; do
    dir=build; [ "$form" = soft ] && dir=build-soft
    "$dir/bench/core/bench_core" --benchmark_filter=PressCore --benchmark_repetitions=3 \
      --benchmark_report_aggregates_only=true 2>/dev/null |
      awk -v f="$form" '/_median/ { print f, $2 }' >> "$out"
  done
done
awk '{ t[$1] = t[$1] " " $2 }
     END {
       for (f in t) {
         n = split(t[f], v, " "); asort(v); m[f] = v[int((n + 1) / 2)]
         printf "%-6s press of 10^6 points: median %s ms over %d rounds\n", f, m[f], n
       }
       printf "soft / native: %.2f\n", m["soft"] / m["native"]
     }' "$out"
