#!/bin/bash
# Configures with the "default" preset of CMakePresets.json and builds, then prints the SHA-256 of
# the exe and the library: the same commit gives the same bytes anywhere.
#   build.sh [--product] [-D<variable>=<value>...]
#   --product        only the exe and the feedback library (what tools/run.sh starts)
#   -D...            go to CMake: at the first configure, or to configure again with them
#   WENDRICK_BUILD   build tree (default build/)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${WENDRICK_BUILD:-$ROOT/build}"
targets=()
if [ "${1:-}" = --product ]; then
  targets=(--target wendrick_product)
  shift
fi
if [ ! -f "$BUILD/CMakeCache.txt" ] || [ $# -gt 0 ]; then
  cmake -S "$ROOT" --preset default -B "$BUILD" "$@"
fi
cmake --build "$BUILD" -j"$(nproc)" "${targets[@]}"
echo "SHA-256 of the product ($(git -C "$ROOT" describe --always --dirty 2>/dev/null || echo "no commit")):"
(cd "$BUILD/bin" && sha256sum TovrinWendrick.exe CorvaneFeedbackInformation.dll)
