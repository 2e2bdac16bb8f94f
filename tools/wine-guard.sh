#!/bin/bash
# Started by wine-run.sh, detached from it, so that CTest's kill of a timed-out test (which ends
# the test's Unix process tree only) does not reach it. Waits until that script ($1) has ended,
# then ends every process still marked with its run ($2) and removes the files it names.
#   wine-guard.sh <pid> <run> [file...]
owner="$1" run="$2"
shift 2
while kill -0 "$owner" 2>/dev/null; do sleep 0.2; done

# The processes of the run: Wine starts each Windows child detached (its parent is init, in a
# session of its own), but every one inherits the environment, and with it the mark.
marked() {
  local environ pid
  grep -lsxzF "WENDRICK_RUN=$run" /proc/[0-9]*/environ 2>/dev/null | while read -r environ; do
    pid="${environ#/proc/}"
    pid="${pid%/environ}"
    # The prefix's server and the desktop's process serve every run in the prefix: never a
    # run's to end, even when one of its programs started them.
    case "$(readlink "/proc/$pid/exe" 2>/dev/null)" in */wineserver*) continue ;; esac
    case "$(tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null)" in *'\explorer.exe /desktop '*) continue ;; esac
    echo "$pid"
  done
}
for _ in $(seq 50); do
  pids="$(marked)"
  [ -n "$pids" ] || break
  # Stopped first, so none starts another between the look and the kill.
  kill -STOP $pids 2>/dev/null
  kill -KILL $pids 2>/dev/null
  sleep 0.1
done
rm -f -- "$@"
