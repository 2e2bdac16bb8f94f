#!/bin/bash
# Checks of tools/lib/wine.sh that need no Wine:
#   clone    a program's throwaway prefix shares only Wine's modules with its base: a write into
#            its registry or its files never reaches the base, and what a killed run left is gone;
#   copy     a prefix is copied only from a ready one, and a ready one is never copied over;
#   display  display_start gives a display of its own, and display_stop ends it.
#   wine-lib-check.sh <work folder>
set -uo pipefail
source "$(dirname "$0")/../../tools/lib/wine.sh"
work="$1"
rm -rf "$work"
mkdir -p "$work"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
same_file() { [ "$(stat -c %d:%i "$1")" = "$(stat -c %d:%i "$2")" ]; }

# A base prefix: the module folders, the registry, a user's file.
base="$work/base"
for dir in "${WENDRICK_PREFIX_MODULES[@]}"; do
  mkdir -p "$base/$dir"
  echo module > "$base/$dir/module.dll"
done
echo base > "$base/user.reg"
mkdir -p "$base/drive_c/users/me"
echo base > "$base/drive_c/users/me/file.txt"
touch "$base/.wendrick-ready"

export WINEPREFIX="$work/base-runs/program"
mkdir -p "$WINEPREFIX" && echo left > "$WINEPREFIX/left-by-a-killed-run"
wine_prefix_clone "$base" || fail "clone: wine_prefix_clone returned $?"
[ -e "$WINEPREFIX/left-by-a-killed-run" ] && fail "clone: a file of an earlier run is still there"
for dir in "${WENDRICK_PREFIX_MODULES[@]}"; do
  same_file "$base/$dir/module.dll" "$WINEPREFIX/$dir/module.dll" || fail "clone: $dir is copied, not linked"
done
for file in user.reg drive_c/users/me/file.txt .wendrick-ready; do
  [ -f "$WINEPREFIX/$file" ] || { fail "clone: $file is missing"; continue; }
  same_file "$base/$file" "$WINEPREFIX/$file" && fail "clone: $file is shared with the base"
done
echo changed > "$WINEPREFIX/user.reg"
echo changed > "$WINEPREFIX/drive_c/users/me/file.txt"
[ "$(cat "$base/user.reg")$(cat "$base/drive_c/users/me/file.txt")" = basebase ] ||
  fail "clone: a write into the copy reached the base"

# Copies: from a prefix that is not ready nothing; from a ready one all; over a ready one nothing.
unready="$work/unready"
mkdir -p "$unready" && echo half > "$unready/user.reg"
export WINEPREFIX="$work/copy"
wine_prefix_copy "$unready"
[ -e "$WINEPREFIX" ] && fail "copy: a prefix that is not ready was copied"
wine_prefix_copy "$base" || fail "copy: wine_prefix_copy returned $?"
[ -f "$WINEPREFIX/.wendrick-ready" ] && [ "$(cat "$WINEPREFIX/user.reg")" = base ] || fail "copy: the ready prefix was not copied"
[ -e "$WINEPREFIX.part" ] && fail "copy: the part copy was left"
echo own > "$WINEPREFIX/user.reg"
wine_prefix_copy "$base"
[ "$(cat "$WINEPREFIX/user.reg")" = own ] || fail "copy: a ready prefix was copied over"

# The display: ours while it runs, gone after display_stop.
unset DISPLAY
if display_start --no-compositor; then
  xvfb="$WENDRICK_DISPLAY_XVFB_PID" number="${DISPLAY#:}"
  [ "$(tr -dc '0-9' < "/tmp/.X$number-lock")" = "$xvfb" ] || fail "display: the lock of $DISPLAY names another process"
  xdpyinfo >/dev/null 2>&1 || fail "display: $DISPLAY does not answer"
  display_stop
  kill -0 "$xvfb" 2>/dev/null && fail "display: the Xvfb of $DISPLAY still runs"
  [ -z "$WENDRICK_DISPLAY_XVFB_PID" ] || fail "display: display_stop kept the process id"
  display_stop  # a second stop ends nothing
else
  fail "display: display_start found no display"
fi

rm -rf "$work"
[ "$failed" = 0 ] && echo "the prefix copies and the display behave"
exit "$failed"
