#!/bin/bash
# CTest fixture: the Wine prefix of the end-to-end tests ($1), the base of each program's own
# copy. Made once, as a copy of the build's prefix when that is ready (as tools/test.sh leaves
# it; making a prefix takes a minute), with the registry values the tests change put back to
# Wine's defaults in case a run changed them in place, and the fakes (from the folder $2) at the
# system paths the tool runs them by.
set -uo pipefail
source "$(dirname "$0")/../../tools/lib/wine.sh"
wine_env
shared="$WINEPREFIX"  # the prefix of the other tests
export WINEPREFIX="$(wine_locale_prefix "$1")"  # the one of this locale
wine_prefix_copy "$shared"
wine_prefix_make || exit 1
wine_fakes_install "$2" || exit 1
wine_server_up 5
wine reg delete 'HKCU\Software\Wine\AppDefaults\TovrinWendrick.exe' /f >/dev/null 2>&1
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
wine_server_stop
exit 0
