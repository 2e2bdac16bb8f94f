#!/bin/bash
# CTest fixture: puts the fake PowerShell and the stand-in timeout.exe (from the folder $1) at
# the full paths the tool runs them by, in the 64-bit system folder of the Wine prefix
# (WINEPREFIX, or the tests' own one), which the tool reaches with redirection off. Wine's own
# powershell.exe there prints nothing, and Wine has no timeout.exe. Nothing goes on a PATH.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BIN="$1"
"$ROOT/tools/wine-prefix.sh"
source "$ROOT/tools/wine-env.sh"
SYSTEM="$WINEPREFIX/drive_c/windows/system32"
mkdir -p "$SYSTEM/WindowsPowerShell/v1.0"
cp -f "$BIN/powershell.exe" "$SYSTEM/WindowsPowerShell/v1.0/powershell.exe"
cp -f "$BIN/timeout.exe" "$SYSTEM/timeout.exe"
