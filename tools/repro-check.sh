#!/bin/bash
# Builds the product of the current commit twice, from two copies of the sources in different
# folders and at different times, and compares the bytes of the exe and the feedback library.
# Exits non-zero when they differ. Only the product (no tests): about a minute.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/tools/install-deps.sh"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/wendrick-repro.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
commit="$(git -C "$ROOT" rev-parse HEAD)"
PRODUCT=(bin/TovrinWendrick.exe bin/CorvaneFeedbackInformation.dll)

build_in() {  # folder
  mkdir -p "$1/src"
  git -C "$ROOT" archive "$commit" | tar -x -C "$1/src"
  { cmake -S "$1/src" --preset release -B "$1/out" && cmake --build "$1/out"; } >"$1/build.log" 2>&1 ||
    { tail -20 "$1/build.log"; exit 1; }
}

build_in "$WORK/first"
sleep 2  # a time stamp in the files would differ by now
build_in "$WORK/elsewhere/second"
status=0
for file in "${PRODUCT[@]}"; do
  a="$(sha256sum < "$WORK/first/out/$file" | cut -d' ' -f1)"
  b="$(sha256sum < "$WORK/elsewhere/second/out/$file" | cut -d' ' -f1)"
  if [ "$a" = "$b" ]; then
    echo "same bytes: $(basename "$file") $a"
  else
    echo "DIFFERENT:  $(basename "$file") $a / $b"
    cmp -l "$WORK/first/out/$file" "$WORK/elsewhere/second/out/$file" | head -20 || true
    status=1
  fi
done
exit "$status"
