#!/bin/bash
# Runs a Windows program under Wine in the project's prefix; CTest's emulator for the tests.
# Its exit status is the program's. Two things would otherwise keep CTest waiting after the
# program has ended or has passed its timeout:
# - Wine's server and the Windows processes a program starts keep copies of its standard
#   handles. On CTest's pipe they hold it open, and CTest waits for the end of the output,
#   that is until the server exits. So the program writes to a file, forwarded as it grows.
# - On a timeout CTest kills this script's Unix process tree, while Wine starts every Windows
#   child detached from it. So the program and everything it starts carry a mark of this run,
#   and a guard outside that tree ends what still carries it once this script has ended.
TOOLS="$(cd "$(dirname "$0")" && pwd)"
source "$TOOLS/lib/wine.sh"
wine_env

# The prefix's server and Wine's own service processes, unmarked and on /dev/null (no-ops when
# they run already): started by a marked program they would hold its output and carry its mark.
wine_server_up 30
# WENDRICK_PROGRAM_LOCALE: the program (and what it starts) alone runs in this locale, and so
# with its ANSI code page; the prefix and its server keep the run's.
if [ -n "${WENDRICK_PROGRAM_LOCALE:-}" ]; then
  export LANG="$WENDRICK_PROGRAM_LOCALE" LC_ALL="$WENDRICK_PROGRAM_LOCALE"
fi

run="$$-$(date +%s%N)"
out="$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")"
setsid -f "$TOOLS/wine-guard.sh" "$$" "$run" "$out" </dev/null >/dev/null 2>&1

WENDRICK_RUN="$run" wine "$@" </dev/null >"$out" 2>&1 &
program=$!
tail -n +1 -s 0.1 -f --pid="$program" "$out" &
forward=$!
wait "$program"
status=$?
wait "$forward"
exit "$status"
