#!/bin/bash
# CTest fixture: the Wine prefix of the end-to-end tests (made once, like the shared one), with
# the registry values the tests change put back to Wine's defaults in case a run was killed, and
# the fakes (from the folder $2) at the system paths the tool runs them by.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
export WINEPREFIX="$1"
"$ROOT/tools/wine-prefix.sh" || exit 1
bash "$ROOT/tests/fakes/install-fakes.sh" "$2" || exit 1
source "$ROOT/tools/wine-env.sh"
wine reg delete 'HKCU\Software\Wine\AppDefaults\TovrinWendrick.exe' /f >/dev/null 2>&1
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
exit 0
