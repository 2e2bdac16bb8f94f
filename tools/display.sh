# Sourced. The display helpers (display_start, display_stop) of the scripts' one library,
# tools/lib/wine.sh, for a script that sources this file by its old name.
source "$(dirname "${BASH_SOURCE[0]}")/lib/wine.sh"
