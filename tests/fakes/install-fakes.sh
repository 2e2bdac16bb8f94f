#!/bin/bash
# CTest fixture: puts the fake PowerShell and the stand-ins for timeout.exe and ping.exe (from
# the folder $1) at the full paths they are run by, in the Wine prefix (WINEPREFIX, or the
# tests' own one), made first if need be.
set -euo pipefail
source "$(dirname "$0")/../../tools/lib/wine.sh"
wine_env
wine_prefix_make
wine_fakes_install "$1"
