#!/bin/bash
# Creates the Wine prefix the tests and the run use (once): WINEPREFIX, or the tests' own one.
set -euo pipefail
source "$(dirname "$0")/lib/wine.sh"
wine_env
wine_prefix_make
