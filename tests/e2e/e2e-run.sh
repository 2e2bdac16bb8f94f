#!/bin/bash
# Runs one end-to-end test program in a Wine prefix and an Xvfb display of its own, so that
# the programs can run side by side: each moves the one cursor of its display, sets the DPI in
# its prefix's registry and writes the tool's log in its prefix. The prefix is a copy of the
# e2e prefix ($1) made of hard links, thrown away afterwards.
#   e2e-run.sh <e2e prefix> <test program> [arguments...]
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BASE="$1"
shift
# The registry files are written anew (and renamed) when saved, so the links never carry a
# change back into the e2e prefix.
export WINEPREFIX="$BASE-runs/$(basename "$1" .exe)"
rm -rf "$WINEPREFIX"  # left behind by a run that was killed
mkdir -p "$(dirname "$WINEPREFIX")"
cp -al "$BASE" "$WINEPREFIX" || exit 1

source "$ROOT/tools/display.sh"
display_start || exit 1

cleanup() {
  source "$ROOT/tools/wine-env.sh"
  wineserver -k >/dev/null 2>&1
  display_stop
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
# A TERM or an interrupt must still reach the cleanup (wait returns at once on a trapped signal).
trap 'exit 143' TERM INT

"$ROOT/tools/wine-run.sh" "$@" &
wait $!
