#!/bin/bash
# The product ships without assertions and the tests run with them: no module named after
# --without calls the C runtime's assertion handler, and each one named after --with does (the
# test build of the exe, made from the product's sources, so that an assertion of the product
# holds in every test).
#   check-assertions.sh <objdump> [--with <module>]... [--without <module>]...
set -uo pipefail
OBJDUMP="$1"
shift
status=0
calls_assert() {  # module
  local names
  names="$("$OBJDUMP" -p "$1" | sed -n 's/^[[:space:]]*[0-9a-f]\+[[:space:]]\+[0-9]\+[[:space:]]\+\([A-Za-z_]\+\)$/\1/p')"
  [ -n "$names" ] || { echo "no imported functions read from $1"; exit 1; }
  grep -qx -e _assert -e _wassert <<<"$names"
}
while [ $# -ge 2 ]; do
  case "$1" in
    --with) calls_assert "$2" || { echo "$(basename "$2") is built without assertions"; status=1; } ;;
    --without) ! calls_assert "$2" || { echo "$(basename "$2") is built with assertions"; status=1; } ;;
    *) echo "check-assertions.sh: unknown argument $1"; exit 2 ;;
  esac
  shift 2
done
[ $# -eq 0 ] || { echo "check-assertions.sh: argument $1 without a module"; exit 2; }
[ "$status" = 0 ] && echo "assertions where the tests run, none in the product"
exit "$status"
