#!/usr/bin/env bash
# Builds everything and runs every test: the browser edition's site, the normal
# build (its suite with the end-to-end tests of the desktop program, the
# package and the site in Chromium), the same suite under AddressSanitizer +
# UndefinedBehaviorSanitizer, the run-time, core and press suites with Extended
# in software (on this machine and cross-built for aarch64 under qemu), and a
# short run of each fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

jobs=$(nproc)

# Each ctest run is logged so that the script can close with one line for all
# of them; a failing run stops the script before that.
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
run_ctest() {
  local log
  log="$logs/$(ls "$logs" | wc -l).log"
  ctest "$@" 2>&1 | tee "$log"
}

# The browser edition, and the pinned tools that drive Chromium for its test.
bash scripts/build-web.sh
npm ci --prefix scripts/web --no-audit --no-fund --loglevel=error

# Every option is given on each configure: a build folder keeps its cache, and
# a value left there by another command (say PVORBEL_WINDOW=OFF) would
# otherwise quietly drop tests from the run.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPVORBEL_WINDOW=ON -DPVORBEL_TESTS=ON -DPVORBEL_BENCH=ON -DPVORBEL_SANITIZE=OFF -DPVORBEL_FUZZ=OFF \
  -DPVORBEL_WEB_SITE="$PWD/build-web/site"
cmake --build build -j "$jobs"
run_ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPVORBEL_WINDOW=ON -DPVORBEL_TESTS=ON -DPVORBEL_BENCH=OFF -DPVORBEL_SANITIZE=ON -DPVORBEL_FUZZ=OFF \
  -DPVORBEL_WEB_SITE=
cmake --build build-asan -j "$jobs"
run_ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The run-time, conversion, core and press suites and the layer check once
# more with the software Extended, which the hardware's long double is then
# checked against.
cmake -S . -B build-soft -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPVORBEL_SOFT_EXTENDED=ON \
  -DPVORBEL_WINDOW=OFF -DPVORBEL_TESTS=ON -DPVORBEL_BENCH=OFF -DPVORBEL_SANITIZE=OFF -DPVORBEL_FUZZ=OFF
cmake --build build-soft -j "$jobs"
run_ctest --test-dir build-soft --output-on-failure -j "$jobs"

# And on a processor without the x87 format: aarch64, statically linked, run
# under qemu-aarch64.
cmake -S . -B build-aarch64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DPVORBEL_WINDOW=OFF -DPVORBEL_TESTS=ON -DPVORBEL_BENCH=OFF -DPVORBEL_SANITIZE=OFF -DPVORBEL_FUZZ=OFF
cmake --build build-aarch64 -j "$jobs"
run_ctest --test-dir build-aarch64 --output-on-failure -j "$jobs"

# The compiler too: CXX is read only when a build folder is first configured.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DPVORBEL_FUZZ=ON -DPVORBEL_WINDOW=OFF -DPVORBEL_BENCH=OFF -DPVORBEL_TESTS=ON -DPVORBEL_SANITIZE=OFF
# Only the fuzzers run here; the program's layers are built too, so that
# clang compiles them as well.
cmake --build build-fuzz -j "$jobs" --target fuzzers press
run_ctest --test-dir build-fuzz --output-on-failure -L fuzz -j "$jobs"

total=0
skipped=0
for log in "$logs"/*.log; do
  total=$((total + $(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)))
  skipped=$((skipped + $(grep -c '\*\*\*Skipped' "$log" || true)))
done
echo
echo "total: $((total - skipped)) passed, 0 failed, $skipped skipped"
