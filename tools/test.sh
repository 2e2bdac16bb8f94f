#!/bin/bash
# Installs what is missing, builds, and runs every test (CTest, under Wine, in an Xvfb display).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/tools/install-deps.sh"
"$ROOT/tools/build.sh"
BUILD="${WENDRICK_BUILD:-$ROOT/build}"
source "$ROOT/tools/display.sh"
cleanup() {
  set +e
  (source "$ROOT/tools/wine-env.sh"; wineserver -k 2>/dev/null)
  display_stop
  return 0
}
trap cleanup EXIT
# Always a display of our own: the tests move the cursor and read the screen.
display_start
"$ROOT/tools/wine-prefix.sh"
# One server for the whole run, not one that comes and goes with the tests.
(source "$ROOT/tools/wine-env.sh"; wine_server_up "")
cd "$BUILD"
# Most tests wait more than they compute, so even a small machine runs four at a time; an
# end-to-end program counts as two.
jobs="$(nproc)"
[ "$jobs" -lt 4 ] && jobs=4
[ "$jobs" -gt 8 ] && jobs=8
ctest --output-on-failure -j"${WENDRICK_TEST_JOBS:-$jobs}" "$@"
