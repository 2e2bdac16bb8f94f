# Sourced. One way to get an X display for Wine, used by every script:
#   display_start [WxHxD] [--no-compositor]
#       starts an Xvfb display of our own on a free number between 100 and 899 (with a
#       compositor when xcompmgr is there, so translucent shadows blend) and exports DISPLAY;
#   display_stop
#       ends what display_start started, and nothing else.
# It never attaches to a server it did not start: a number counts as ours only when the lock
# file names our Xvfb's process id.
WENDRICK_DISPLAY_FIRST=100
WENDRICK_DISPLAY_COUNT=800
WENDRICK_DISPLAY_XVFB_PID=""
WENDRICK_DISPLAY_COMPMGR_PID=""

_display_is_ours() {  # number pid
  local lock="/tmp/.X$1-lock" owner
  [ -r "$lock" ] || return 1
  owner="$(tr -dc '0-9' < "$lock")"
  [ "$owner" = "$2" ] && kill -0 "$2" 2>/dev/null && DISPLAY=":$1" xdpyinfo >/dev/null 2>&1
}

display_start() {
  local screen="1280x1024x24" compositor=1 arg start i n pid
  for arg in "$@"; do
    case "$arg" in
      --no-compositor) compositor=0 ;;
      *) screen="$arg" ;;
    esac
  done
  start=$(( (RANDOM * 32768 + RANDOM + $$) % WENDRICK_DISPLAY_COUNT ))
  for i in $(seq 0 $((WENDRICK_DISPLAY_COUNT - 1))); do
    n=$(( WENDRICK_DISPLAY_FIRST + (start + i) % WENDRICK_DISPLAY_COUNT ))
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 200); do
      kill -0 "$pid" 2>/dev/null || break
      if _display_is_ours "$n" "$pid"; then
        WENDRICK_DISPLAY_XVFB_PID="$pid"
        export DISPLAY=":$n"
        if [ "$compositor" = 1 ] && command -v xcompmgr >/dev/null 2>&1; then
          xcompmgr -n >/dev/null 2>&1 &
          WENDRICK_DISPLAY_COMPMGR_PID=$!
        fi
        return 0
      fi
      sleep 0.05
    done
    # Lost the number to another server, or ours did not come up: try the next one.
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  echo "display.sh: no free display for Xvfb" >&2
  return 1
}

display_stop() {
  if [ -n "$WENDRICK_DISPLAY_COMPMGR_PID" ]; then
    kill "$WENDRICK_DISPLAY_COMPMGR_PID" 2>/dev/null
    wait "$WENDRICK_DISPLAY_COMPMGR_PID" 2>/dev/null
  fi
  if [ -n "$WENDRICK_DISPLAY_XVFB_PID" ]; then
    kill "$WENDRICK_DISPLAY_XVFB_PID" 2>/dev/null
    wait "$WENDRICK_DISPLAY_XVFB_PID" 2>/dev/null
  fi
  WENDRICK_DISPLAY_COMPMGR_PID=""
  WENDRICK_DISPLAY_XVFB_PID=""
  return 0
}
