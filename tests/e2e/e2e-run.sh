#!/bin/bash
# Runs one end-to-end test program: in the e2e Wine prefix ($1) and in an Xvfb display of its
# own (with a compositor when there is one), because the tests move the one cursor of their
# display and no other test or developer may share it. Stops its processes afterwards.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
export WINEPREFIX="$1"
shift

XVFB_PID=""
for n in $(seq 170 260); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 50); do DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
    export DISPLAY=":$n"
    break
  fi
  kill "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
done
if [ -z "$XVFB_PID" ]; then
  echo "e2e-run.sh: no free display for Xvfb" >&2
  exit 1
fi
COMPMGR_PID=""
if command -v xcompmgr >/dev/null 2>&1; then
  xcompmgr -n >/dev/null 2>&1 &
  COMPMGR_PID=$!
fi

cleanup() {
  source "$ROOT/tools/wine-env.sh"
  wineserver -k >/dev/null 2>&1
  [ -n "$COMPMGR_PID" ] && kill "$COMPMGR_PID" 2>/dev/null
  kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
# A timeout's TERM must still reach the cleanup (wait returns at once on a trapped signal).
trap 'exit 143' TERM INT

"$ROOT/tools/wine-run.sh" "$@" &
wait $!
