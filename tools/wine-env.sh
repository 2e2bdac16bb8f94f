# Sourced by a script that runs Wine: the environment of tools/lib/wine.sh (wine_env), one
# prefix per checkout and locale, and that library's functions.
source "$(dirname "${BASH_SOURCE[0]}")/lib/wine.sh"
wine_env
