#!/bin/bash
# Installs what is missing, builds the product alone (no tests), lays out a tool folder
# (dist/Wendrick/) and starts the tool under Wine. With a display of your own (DISPLAY set and
# reachable) the tool opens there; otherwise an Xvfb display of our own is started and a
# screenshot is taken after a few seconds.
#   WENDRICK_BUILD   build tree (default build/)
#   WENDRICK_SHOT    screenshot file (default dist/wendrick-screen.png)
#   WENDRICK_WAIT    seconds before the screenshot (default 6)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${WENDRICK_BUILD:-$ROOT/build}"
DIST="$ROOT/dist/Wendrick"
SHOT="${WENDRICK_SHOT:-$ROOT/dist/wendrick-screen.png}"
WAIT="${WENDRICK_WAIT:-6}"

"$ROOT/tools/install-deps.sh"
source "$ROOT/tools/lib/wine.sh"
# A prefix of its own, so the run's settings never touch the tests' prefix. Making one takes
# about as long as the build, so the two go side by side.
export WINEPREFIX="${WENDRICK_RUN_PREFIX:-$ROOT/dist/wineprefix}"
(wine_env; wine_prefix_make) &
prefix_maker=$!
WENDRICK_BUILD="$BUILD" "$ROOT/tools/build.sh" --product
wait "$prefix_maker" || { echo "run.sh: could not make the Wine prefix $WINEPREFIX" >&2; exit 1; }
wine_env

# The tool folder: the product's exe and the feedback library it is pinned to, nothing else.
# The tool removes this folder when it ends normally, so it is laid out afresh on every run.
rm -rf "$DIST"
mkdir -p "$DIST"
cp "$BUILD/bin/TovrinWendrick.exe" "$DIST/"
cp "$BUILD/bin/CorvaneFeedbackInformation.dll" "$DIST/"

own_display=0
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  own_display=1
  unset DISPLAY
  display_start || { echo "run.sh: could not start an Xvfb display" >&2; exit 1; }
fi
# On a desktop with a window manager the windows are managed (task bar, focus); in our own
# Xvfb, without one, they are not, so hiding a window does not wait for a manager.
managed=N
[ "$own_display" = 0 ] && managed=Y
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$managed" /f >/dev/null 2>&1 || true

cd "$DIST"
if [ "$own_display" = 0 ]; then
  echo "Starting TovrinWendrick.exe from $DIST on display $DISPLAY"
  exec wine "$DIST/TovrinWendrick.exe"
fi

wine "$DIST/TovrinWendrick.exe" >/dev/null 2>&1 &
WINE_PID=$!
sleep "$WAIT"
mkdir -p "$(dirname "$SHOT")"
/usr/bin/import -window root "$SHOT"
echo "Screenshot of display $DISPLAY after ${WAIT}s: $SHOT"
echo "The tool keeps running in that display (Xvfb pid $WENDRICK_DISPLAY_XVFB_PID, wine pid $WINE_PID)."
echo "Watch it:  DISPLAY=$DISPLAY /usr/bin/import -window root now.png   (a fresh screenshot)"
echo "      or:  DISPLAY=$DISPLAY xdotool search --name Wendrick   (its windows)"
echo "Stop it:   kill $WINE_PID $WENDRICK_DISPLAY_XVFB_PID ${WENDRICK_DISPLAY_COMPMGR_PID}   (closing it normally removes $DIST)"
