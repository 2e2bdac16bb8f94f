#!/bin/bash
# Configures and builds everything (product, feedback library, tests) into build/, then prints
# the SHA-256 of the exe and the library: the same commit gives the same bytes anywhere.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${WENDRICK_BUILD:-$ROOT/build}"
# The arguments go to CMake: at the first configure, or to configure again with them.
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/tools/mingw-i686.cmake" "$@"
elif [ $# -gt 0 ]; then
  cmake -S "$ROOT" -B "$BUILD" "$@"
fi
cmake --build "$BUILD" -j"$(nproc)"
echo "SHA-256 of the product ($(git -C "$ROOT" describe --always --dirty 2>/dev/null || echo "no commit")):"
(cd "$BUILD/bin" && sha256sum TovrinWendrick.exe CorvaneFeedbackInformation.dll)
