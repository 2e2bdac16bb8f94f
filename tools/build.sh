#!/bin/bash
# Configures and builds everything (product, feedback library, tests) into build/.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${WENDRICK_BUILD:-$ROOT/build}"
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/tools/mingw-i686.cmake" "$@"
fi
cmake --build "$BUILD" -j"$(nproc)"
