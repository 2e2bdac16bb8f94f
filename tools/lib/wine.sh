# Sourced. The one home of what the scripts do with Wine: the display, the prefix and the
# stand-ins. Sourcing it only defines functions; wine_env sets the environment.
#   wine_env                     the environment for Wine: the prefix of this checkout and locale
#                                (unless WINEPREFIX names one), 64-bit, quiet, the run's locale
#   wine_locale_prefix <folder>  the prefix folder for the locale of the run
#   wine_server_up <seconds>     the prefix's server and Wine's service processes, unmarked
#   wine_server_stop             ends the server of WINEPREFIX, and with it what runs in it
#   wine_prefix_make             makes WINEPREFIX once: fonts, no crash dialogs, unmanaged windows
#   wine_prefix_copy <from>      makes WINEPREFIX once as a copy of the prefix <from>, if that is ready
#   wine_prefix_clone <from>     WINEPREFIX afresh as a throwaway copy of <from>
#   wine_fakes_install <bin>     the stand-ins from <bin> at the system paths the tool runs them by
#   display_start [WxHxD] [--no-compositor], display_stop
#                                an Xvfb display of our own, and its end
WENDRICK_ROOT="${WENDRICK_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"

# ---- Environment and server

# The locale is WENDRICK_TEST_LOCALE, by default Chinese (ANSI code page 936, as on the target
# systems); C.UTF-8 gives a Western system (1252).
wine_env() {
  export WENDRICK_TEST_LOCALE="${WENDRICK_TEST_LOCALE:-zh_CN.UTF-8}"
  export WINEPREFIX="${WINEPREFIX:-$(wine_locale_prefix "$WENDRICK_ROOT/build/wineprefix")}"
  export WINEARCH=win64
  export WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
  export LANG="$WENDRICK_TEST_LOCALE"
  export LC_ALL="$WENDRICK_TEST_LOCALE"
}

# A prefix keeps the locale it was made in, so another locale gets a folder of its own; the
# default keeps the plain name.
wine_locale_prefix() {
  if [ "${WENDRICK_TEST_LOCALE:-zh_CN.UTF-8}" = zh_CN.UTF-8 ]; then
    echo "$1"
  else
    echo "$1-$WENDRICK_TEST_LOCALE"
  fi
}

# Kept for <seconds> after its last client ("" for the whole session, ended by wine_server_stop),
# all with their standard handles on /dev/null and without a run's mark, so that no test's
# output pipe or mark reaches them.
wine_server_up() {
  ( unset WENDRICK_RUN
    wineserver -p"$1"
    wine wineboot ) </dev/null >/dev/null 2>&1
  return 0
}

# Only ever the server of our own prefix.
wine_server_stop() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  wineserver -k >/dev/null 2>&1
  return 0
}

# ---- Prefixes

# Made once (a minute): the marker file names a finished prefix.
wine_prefix_make() {
  [ -f "$WINEPREFIX/.wendrick-ready" ] && return 0
  mkdir -p "$WINEPREFIX" || return 1
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || return 1
  local face
  # The Sharp face carries hand-tuned bitmaps for the small sizes the dialogs use (13 px at 96
  # DPI); the outline face renders some glyphs broken there.
  for face in "宋体" "SimSun" "新宋体" "NSimSun" "微软雅黑" "Microsoft YaHei"; do
    _wine_reg_add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d "WenQuanYi Zen Hei Sharp" || return 1
  done
  _wine_reg_add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 || return 1
  # Without a window manager, managed windows make Wine wait 2 s on every hide and destroy.
  _wine_reg_add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N || return 1
  wineserver -w || return 1
  touch "$WINEPREFIX/.wendrick-ready"
}

_wine_reg_add() {
  wine reg add "$@" /f >/dev/null 2>&1
}

# Copied whole and renamed into place, so a copy cut short is never taken for a ready prefix.
wine_prefix_copy() {
  [ -f "$WINEPREFIX/.wendrick-ready" ] && return 0
  [ -f "$1/.wendrick-ready" ] || return 0
  rm -rf "$WINEPREFIX" "$WINEPREFIX.part"
  cp -a "$1" "$WINEPREFIX.part" && mv "$WINEPREFIX.part" "$WINEPREFIX"
}

# Wine's modules (1.2 GB, only read) as hard links, the rest as real copies: Wine writes into a
# file that has more than one link in place (the registry, for one), which would carry the
# copy's changes into <from> and so into every other copy of it.
WENDRICK_PREFIX_MODULES=(drive_c/windows/system32 drive_c/windows/syswow64 drive_c/windows/winsxs)
wine_prefix_clone() {
  local from="$1" dir
  rm -rf "$WINEPREFIX"  # left behind by a run that was killed
  mkdir -p "$WINEPREFIX" || return 1
  tar -C "$from" "${WENDRICK_PREFIX_MODULES[@]/#/--exclude=./}" -cf - . | tar -C "$WINEPREFIX" -xf - || return 1
  for dir in "${WENDRICK_PREFIX_MODULES[@]}"; do
    cp -al "$from/$dir" "$WINEPREFIX/$dir" || return 1
  done
}

# ---- The stand-ins

# The fake PowerShell and the stand-ins for timeout.exe and ping.exe go in the 64-bit system
# folder, which the tool reaches with redirection off. Wine's own powershell.exe there prints
# nothing, Wine has no timeout.exe, and the removal's pauses must not depend on the machine's
# network. Nothing goes on a PATH.
wine_fakes_install() {
  local bin="$1" system="$WINEPREFIX/drive_c/windows/system32"
  mkdir -p "$system/WindowsPowerShell/v1.0" || return 1
  cp -f "$bin/powershell.exe" "$system/WindowsPowerShell/v1.0/powershell.exe" || return 1
  cp -f "$bin/timeout.exe" "$system/timeout.exe" || return 1
  cp -f "$bin/ping.exe" "$system/ping.exe" || return 1
  # Wine has a ping of its own, which it would start in place of the file at that path.
  _wine_reg_add 'HKCU\Software\Wine\DllOverrides' /v ping.exe /d native || return 1
}

# ---- The display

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

# On a free number between 100 and 899, with a compositor when xcompmgr is there, so
# translucent shadows blend; exports DISPLAY.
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
  echo "wine.sh: no free display for Xvfb" >&2
  return 1
}

# Ends what display_start started, and nothing else.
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
