#!/bin/bash
# Runs one test program (an end-to-end one, or one that moves the cursor or reads the screen) in
# a Wine prefix and an Xvfb display of its own, so that the programs can run side by side: each
# moves the one cursor of its display, sets the DPI in its prefix's registry and writes the
# tool's log in its prefix. The prefix is a copy of the
# e2e prefix ($1, for the locale of the run), thrown away afterwards.
#   e2e-run.sh <e2e prefix> <test program> [arguments...]
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BASE="$(source "$ROOT/tools/wine-env.sh"; wine_locale_prefix "$1")"
shift
export WINEPREFIX="$BASE-runs/$(basename "$1" .exe)${WENDRICK_PROGRAM_LOCALE:+-$WENDRICK_PROGRAM_LOCALE}"
rm -rf "$WINEPREFIX"  # left behind by a run that was killed
mkdir -p "$WINEPREFIX"
# Wine's modules (1.2 GB, only read) as hard links, the rest as real copies: Wine writes into
# a file that has more than one link in place (the registry, for one), which would carry one
# program's changes into the e2e prefix and so into the others.
modules=(drive_c/windows/system32 drive_c/windows/syswow64 drive_c/windows/winsxs)
tar -C "$BASE" "${modules[@]/#/--exclude=./}" -cf - . | tar -C "$WINEPREFIX" -xf - || exit 1
for dir in "${modules[@]}"; do
  cp -al "$BASE/$dir" "$WINEPREFIX/$dir" || exit 1
done

source "$ROOT/tools/display.sh"
# A program may ask for a larger screen (the main window at 192 DPI is 1222 pixels high).
display_start ${WENDRICK_E2E_SCREEN:-} || exit 1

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
