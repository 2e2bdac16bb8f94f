#!/bin/bash
# Runs one end-to-end test program: in the e2e Wine prefix ($1) and in an Xvfb display of its
# own (with a compositor when there is one), because the tests move the one cursor of their
# display and no other test or developer may share it. Stops its processes afterwards.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
export WINEPREFIX="$1"
shift

source "$ROOT/tools/display.sh"
display_start || exit 1

cleanup() {
  source "$ROOT/tools/wine-env.sh"
  wineserver -k >/dev/null 2>&1
  display_stop
}
trap cleanup EXIT
# A timeout's TERM must still reach the cleanup (wait returns at once on a trapped signal).
trap 'exit 143' TERM INT

"$ROOT/tools/wine-run.sh" "$@" &
wait $!
