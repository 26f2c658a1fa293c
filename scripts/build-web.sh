#!/usr/bin/env bash
# Builds the browser edition with Debian's emscripten: the whole static site
# (index.html, its script and style, the WebAssembly module, the font and the
# licences) lands in build-web/site/, ready to copy to any static web host.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

# Debian's emcc finds its JavaScript helpers (acorn, ...) there.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPVORBEL_WINDOW=OFF -DPVORBEL_TESTS=OFF -DPVORBEL_BENCH=OFF -DPVORBEL_SANITIZE=OFF \
  -DPVORBEL_FUZZ=OFF >/dev/null
cmake --build build-web -j "$(nproc)"
echo "The site is in $(pwd)/build-web/site"
