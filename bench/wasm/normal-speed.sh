#!/usr/bin/env bash
# Builds bench/wasm/NormalSpeed.cpp three ways, with the flags of the browser
# edition's Release build: WebAssembly (em++ -O3, run in node), and natively
# with the software form and with the x87 (g++ -O3), then runs each. The two
# software builds must give the same checksums; the x87's differ where its
# logarithm is one unit off.
#
#   bash bench/wasm/normal-speed.sh [COUNT [ROUNDS]]
#
# OUT (default build-wasm-speed) is where the programs go. With PROFILE=1 the
# WebAssembly build keeps its function names and node writes a CPU profile
# (*.cpuprofile in OUT, for Chrome's DevTools or any reader of that format).
set -euo pipefail
cd "$(dirname "$0")/../.."
count=${1:-1000000}
rounds=${2:-5}
out=${OUT:-build-wasm-speed}
mkdir -p "$out"

sources=(bench/wasm/NormalSpeed.cpp core/URN.cpp core/UStat.cpp core/UMatCalc.cpp
  rtl/Exception.cpp rtl/Round.cpp rtl/Convert.cpp rtl/Text.cpp
  rtl/SoftExtended.cpp rtl/SoftLog.cpp)
flags=(-std=c++20 -O3 -DNDEBUG -I. -ffp-contract=off -fno-fast-math)

export NODE_PATH=/usr/share/nodejs
profile=()
if [ "${PROFILE:-0}" = 1 ]; then profile=(--profiling-funcs); fi
em++ "${flags[@]}" -fexceptions "${profile[@]}" "${sources[@]}" -o "$out/normal_speed.js"
g++ "${flags[@]}" -DPVORBEL_SOFT_EXTENDED "${sources[@]}" -o "$out/normal_speed_soft"
g++ "${flags[@]}" "${sources[@]}" -o "$out/normal_speed_x87"

echo "wasm:   $(cd "$out" && if [ "${PROFILE:-0}" = 1 ]; then
  node --no-experimental-fetch --cpu-prof --cpu-prof-dir=. normal_speed.js "$count" "$rounds"
else node --no-experimental-fetch normal_speed.js "$count" "$rounds"; fi | tr '\n' ' ')"
echo "native: $("$out/normal_speed_soft" "$count" "$rounds" | tr '\n' ' ')"
echo "native: $("$out/normal_speed_x87" "$count" "$rounds" | tr '\n' ' ')"
