#!/bin/bash
# CTest fixture: the Wine prefix of the end-to-end tests ($1), the base of each program's own
# copy. Made once, as a copy of the build's prefix when that is ready (as tools/test.sh leaves
# it; making a prefix takes a minute), with the registry values the tests change put back to
# Wine's defaults in case a run changed them in place, and the fakes (from the folder $2) at the
# system paths the tool runs them by.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$ROOT/tools/wine-env.sh"
shared="$WINEPREFIX"  # the prefix of the other tests
export WINEPREFIX="$(wine_locale_prefix "$1")"  # the one of this locale
if [ ! -f "$WINEPREFIX/.wendrick-ready" ] && [ -f "$shared/.wendrick-ready" ]; then
  rm -rf "$WINEPREFIX" "$WINEPREFIX.part"
  cp -a "$shared" "$WINEPREFIX.part" && mv "$WINEPREFIX.part" "$WINEPREFIX"
fi
"$ROOT/tools/wine-prefix.sh" || exit 1
bash "$ROOT/tests/fakes/install-fakes.sh" "$2" || exit 1
wine_server_up 5
wine reg delete 'HKCU\Software\Wine\AppDefaults\TovrinWendrick.exe' /f >/dev/null 2>&1
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
wineserver -k >/dev/null 2>&1
exit 0
