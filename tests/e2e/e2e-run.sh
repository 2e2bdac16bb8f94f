#!/bin/bash
# Runs one test program (an end-to-end one, or one that moves the cursor or reads the screen) in
# a Wine prefix and an Xvfb display of its own, so that the programs can run side by side: each
# moves the one cursor of its display, sets the DPI in its prefix's registry and writes the
# tool's log in its prefix. The prefix is a copy of the
# e2e prefix ($1, for the locale of the run), thrown away afterwards.
#   e2e-run.sh <e2e prefix> <test program> [arguments...]
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$ROOT/tools/lib/wine.sh"
BASE="$(wine_locale_prefix "$1")"
shift
export WINEPREFIX="$BASE-runs/$(basename "$1" .exe)${WENDRICK_PROGRAM_LOCALE:+-$WENDRICK_PROGRAM_LOCALE}"
wine_prefix_clone "$BASE" || exit 1

# A program may ask for a larger screen (the main window at 192 DPI is 1222 pixels high).
display_start ${WENDRICK_E2E_SCREEN:-} || exit 1

cleanup() {
  wine_env
  wine_server_stop
  display_stop
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
# A TERM or an interrupt must still reach the cleanup (wait returns at once on a trapped signal).
trap 'exit 143' TERM INT

"$ROOT/tools/wine-run.sh" "$@" &
wait $!
