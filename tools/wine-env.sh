# Sourced by the scripts that run Wine: one prefix per build tree, Chinese locale (ANSI code page 936).
WENDRICK_ROOT="${WENDRICK_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export WINEPREFIX="${WINEPREFIX:-$WENDRICK_ROOT/build/wineprefix}"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
export LANG=zh_CN.UTF-8
export LC_ALL=zh_CN.UTF-8
