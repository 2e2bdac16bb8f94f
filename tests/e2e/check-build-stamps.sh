#!/bin/bash
# The exe and the feedback library carry nothing of the build that made them: no time stamp in
# the headers and no path of the source or build folder, so that the same commit gives the same
# bytes anywhere (tools/repro-check.sh builds twice and compares).
#   check-build-stamps.sh <objdump> <source folder> <build folder> <module>...
set -uo pipefail
OBJDUMP="$1" SRC="$2" BUILD="$3"
shift 3
status=0
for module in "$@"; do
  name="$(basename "$module")"
  stamps="$("$OBJDUMP" -p "$module" | grep -E '^Time/Date|Time/Date stamp')"
  [ -n "$stamps" ] || { echo "no headers read from $name"; exit 1; }
  if echo "$stamps" | grep -v -q -E 'Thu Jan  1 00:00:00 1970|stamp[[:space:]]+0$'; then
    echo "$name holds a time stamp:"; echo "$stamps"; status=1
  fi
  for folder in "$SRC" "$BUILD"; do
    if grep -q -a -F -- "$folder" "$module"; then
      echo "$name holds the path $folder"; status=1
    fi
  done
done
[ "$status" = 0 ] && echo "no time stamp and no build path in: $*"
exit "$status"
