#!/bin/bash
# CTest fixture: puts the fake PowerShell and the stand-ins for timeout.exe and ping.exe (from
# the folder $1) at the full paths they are run by, in the 64-bit system folder of the Wine
# prefix (WINEPREFIX, or the tests' own one), which the tool reaches with redirection off. Wine's
# own powershell.exe there prints nothing, Wine has no timeout.exe, and the removal's pauses
# must not depend on the machine's network. Nothing goes on a PATH.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BIN="$1"
"$ROOT/tools/wine-prefix.sh"
source "$ROOT/tools/wine-env.sh"
SYSTEM="$WINEPREFIX/drive_c/windows/system32"
mkdir -p "$SYSTEM/WindowsPowerShell/v1.0"
cp -f "$BIN/powershell.exe" "$SYSTEM/WindowsPowerShell/v1.0/powershell.exe"
cp -f "$BIN/timeout.exe" "$SYSTEM/timeout.exe"
cp -f "$BIN/ping.exe" "$SYSTEM/ping.exe"
# Wine has a ping of its own, which it would start in place of the file at that path.
wine reg add 'HKCU\Software\Wine\DllOverrides' /v ping.exe /d native /f >/dev/null 2>&1 || exit 1
