#!/usr/bin/env bash
# The numerical work of one press of 10^6 points with the software Extended
# beside the native x87 one, in one run: both builds' bench_core, alternated
# so that both see the same load, then the medians and their ratio.
#
#   bash bench/core/soft-vs-native.sh [ROUNDS]
#
# The two builds go to OUT/native and OUT/soft (OUT: build-bench by default),
# apart from the build folders of the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-3}
out_dir=${OUT:-build-bench}

for form in native soft; do
  soft=OFF
  [ "$form" = soft ] && soft=ON
  cmake -S . -B "$out_dir/$form" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPVORBEL_SOFT_EXTENDED=$soft -DPVORBEL_BENCH=ON -DPVORBEL_TESTS=OFF -DPVORBEL_SANITIZE=OFF \
    -DPVORBEL_FUZZ=OFF -DPVORBEL_WINDOW=OFF > /dev/null
  cmake --build "$out_dir/$form" -j 2 --target bench_core > /dev/null
done

out=$(mktemp)
trap 'rm -f "$out"' EXIT
for ((i = 1; i <= rounds; i++)); do
  for form in native soft; do
    "$out_dir/$form/bench/core/bench_core" --benchmark_filter=PressCore --benchmark_repetitions=3 \
      --benchmark_report_aggregates_only=true 2>/dev/null |
      awk -v f="$form" '/_median/ { print f, $2 }' >> "$out"
  done
done
median() { awk -v f="$1" '$1 == f { print $2 }' "$out" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
native=$(median native)
soft=$(median soft)
echo "press of 10^6 points, median over $rounds rounds: native $native ms, soft $soft ms"
awk -v s="$soft" -v n="$native" 'BEGIN { printf "soft / native: %.2f\n", s / n }'
