#!/bin/bash
# Installs what is missing, builds, and runs every test (CTest, under Wine, in an Xvfb display).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/tools/install-deps.sh"
"$ROOT/tools/build.sh"
BUILD="${WENDRICK_BUILD:-$ROOT/build}"
source "$ROOT/tools/xvfb.sh"
cleanup() {
  set +e
  [ -n "${WENDRICK_XCOMPMGR_PID:-}" ] && kill "$WENDRICK_XCOMPMGR_PID" 2>/dev/null
  [ -n "${WENDRICK_XVFB_PID:-}" ] && kill "$WENDRICK_XVFB_PID" 2>/dev/null
  (source "$ROOT/tools/wine-env.sh"; wineserver -k 2>/dev/null)
  return 0
}
trap cleanup EXIT
"$ROOT/tools/wine-prefix.sh"
cd "$BUILD"
ctest --output-on-failure -j"${WENDRICK_TEST_JOBS:-4}" "$@"
