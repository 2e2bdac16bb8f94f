# Sourced by the scripts that run Wine: one prefix per build tree, Chinese locale (ANSI code page 936).
WENDRICK_ROOT="${WENDRICK_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export WINEPREFIX="${WINEPREFIX:-$WENDRICK_ROOT/build/wineprefix}"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
export LANG=zh_CN.UTF-8
export LC_ALL=zh_CN.UTF-8

# wine_server_up <seconds>: starts the prefix's server (unless it runs already), kept for
# <seconds> after its last client ("" for the whole session, ended with wineserver -k), and
# Wine's service processes, all with their standard handles on /dev/null and without a run's
# mark, so that no test's output pipe or mark reaches them.
wine_server_up() {
  ( unset WENDRICK_RUN
    wineserver -p"$1"
    wine wineboot ) </dev/null >/dev/null 2>&1
  return 0
}
