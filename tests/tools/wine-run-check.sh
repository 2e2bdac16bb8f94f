#!/bin/bash
# Runs a CTest project of two tests through wine-run.sh, as the suite runs its tests:
#   hang    the program and a child of it never end; its timeout is 3 s;
#   leaves  the program ends at once and leaves a child that never ends.
# Passes when CTest reports hang as timed out and leaves as passed, and no process of the
# program is left afterwards. Should CTest wait for the processes, this check runs into its
# own timeout (60 s) and fails.
#   wine-run-check.sh <HangingProgram.exe> <work folder>
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
program="$1" work="$2"
rm -rf "$work"
mkdir -p "$work"
cat > "$work/CTestTestfile.cmake" <<CTEST
add_test(hang "$ROOT/tools/wine-run.sh" "$program")
set_tests_properties(hang PROPERTIES TIMEOUT 3)
add_test(leaves "$ROOT/tools/wine-run.sh" "$program" exit)
set_tests_properties(leaves PROPERTIES TIMEOUT 30)
CTEST

ctest --test-dir "$work" --output-on-failure -j2 > "$work/ctest.log" 2>&1
cat "$work/ctest.log"
failed=0
grep -Eq 'Test +#[0-9]+: hang .*Timeout' "$work/ctest.log" || { echo "FAIL: hang did not time out"; failed=1; }
grep -Eq 'Test +#[0-9]+: leaves .*Passed' "$work/ctest.log" || { echo "FAIL: leaves did not pass"; failed=1; }

# The guard ends what is left within a moment of the test's end.
# (A Windows process of it is named by its own path, Unix or Windows style, as argument 0.)
name="$(basename "$program")"
left() {
  local f
  for f in /proc/[0-9]*/cmdline; do
    case "$(head -z -n1 "$f" 2>/dev/null | tr -d '\0')" in *"$name") echo "$f" ;; esac
  done
}
for _ in $(seq 50); do
  [ -z "$(left)" ] && break
  sleep 0.2
done
if [ -n "$(left)" ]; then
  echo "FAIL: processes of the program are left:"
  for f in $(left); do echo "  $(tr '\0' ' ' < "$f" 2>/dev/null)"; done
  failed=1
fi
[ "$failed" = 0 ] && echo "wine-run.sh ended both tests and every process they started"
exit "$failed"
