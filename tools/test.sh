#!/bin/bash
# Installs what is missing, builds, and runs every test (CTest, under Wine, in an Xvfb display).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/tools/install-deps.sh"
"$ROOT/tools/build.sh"
BUILD="${WENDRICK_BUILD:-$ROOT/build}"
source "$ROOT/tools/lib/wine.sh"
cleanup() {
  set +e
  (wine_env; wine_server_stop)
  display_stop
  return 0
}
trap cleanup EXIT
# Always a display of our own: the tests move the cursor and read the screen.
display_start
# The prefix, and one server for the whole run, not one that comes and goes with the tests.
(wine_env; wine_prefix_make && wine_server_up "")
cd "$ROOT"
# Most tests wait more than they compute, so even a small machine runs four at a time; an
# end-to-end program counts as two.
jobs="$(nproc)"
[ "$jobs" -lt 4 ] && jobs=4
[ "$jobs" -gt 8 ] && jobs=8
ctest --preset default --test-dir "$BUILD" -j"${WENDRICK_TEST_JOBS:-$jobs}" "$@"
