#!/bin/bash
# Benchmarks of the tool: installs what is missing, builds, starts a display and a Wine prefix
# of their own (so no test of someone else moves our cursor or changes our DPI), runs the
# benchmark programs under Wine and prints one table. Every figure is a median over repeated
# runs, set against a baseline measured in the same run, the two alternating.
#   WENDRICK_BUILD   build tree (default build-bench/)
#   BENCH_ONLY       a subset of: startup decode repaint appearance session log paint (default:
#                    all; appearance is each window from the click until its look is on the
#                    screen, against the pair floor of its size (and a plain window) shown by a
#                    click in another process, at four scales, and the first prompt of a fresh
#                    process (first-prompt alone);
#                    paint is the create button's draw in-process at each scale and the first
#                    picture loads), and, not in the default, for the causes: race (quick clicks
#                    right after a window shows), trace (one start with Wine's message trace),
#                    session-short (the session with 60 prompts and 6 creations), creations and
#                    creations-move (300 creations, pressing without or with a move onto the
#                    button first), spawn (the tool's command line started 300 times here) and
#                    press (presses on prompts nested in a click handler or a sent message,
#                    bare at the resting cursor against carrying their point);
#                    appearance-prompts and appearance-feedback are the two halves of appearance;
#                    flash is the main window's top strip on the screen while a prompt opens and
#                    closes. The figures are bench_tool's, the causes bench_tool_causes'.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export WENDRICK_BUILD="${WENDRICK_BUILD:-$ROOT/build-bench}"
ONLY="${BENCH_ONLY:-startup decode repaint appearance flash session log paint}"

"$ROOT/tools/install-deps.sh" >/dev/null
"$ROOT/tools/build.sh" >/dev/null

# A prefix of our own: the repaint at 144 DPI changes LogPixels in it.
export WINEPREFIX="$WENDRICK_BUILD/wineprefix-bench"
"$ROOT/tools/wine-prefix.sh"
# The fake PowerShell and timeout at the system paths the tool runs them by.
bash "$ROOT/tests/fakes/install-fakes.sh" "$WENDRICK_BUILD/tests/fakes/bin"
source "$ROOT/tools/lib/wine.sh"; wine_env
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true

# A display of our own, stopped at the end; tall enough for the main pair at 192 DPI, and wide
# enough that the appearance baselines stand beside the tool's windows, which it centres.
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  display_stop
}
trap cleanup EXIT
display_start 3840x1440x24 --no-compositor || { echo "bench.sh: could not start an Xvfb display" >&2; exit 1; }

BIN="$WENDRICK_BUILD/tests/bench"
rows=()
run() {  # collects the table rows a benchmark program prints
  local out
  out="$(cd "$BIN" && wine "$@")" || echo "bench.sh: $* failed" >&2
  while IFS= read -r line; do
    case "$line" in "|"*) rows+=("$line") ;; esac
  done <<<"$(printf '%s\n' "$out" | tr -d '\r')"
}
started=$(date +%s)
for what in $ONLY; do
  case "$what" in
    log) run ./bench_log_writer.exe ;;
    decode) run ./bench_png_decode.exe ;;
    press) run ./bench_nested_press.exe ;;
    paint) run ./bench_paint.exe warm; run ./bench_paint.exe ;;
    startup|repaint|appearance|appearance-prompts|appearance-feedback|first-prompt|flash|session) run ./bench_tool.exe "$what" ;;
    session-short|creations|creations-move|race|trace|spawn) run ./bench_tool_causes.exe "$what" ;;
    *) echo "bench.sh: unknown benchmark $what" >&2 ;;
  esac
done

echo
echo "Machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(wine --version)"
echo "Command: bash tools/bench.sh   ($(( $(date +%s) - started )) s)"
echo
echo "| Figure | Measured | Baseline | Ratio | Target | Met |"
echo "|---|---|---|---|---|---|"
# A cell a row leaves empty says so: every row has its five columns.
printf '%s\n' "${rows[@]}" | sed -e ':a' -e 's/|  |/| – |/' -e 'ta' -e 's/|  |$/| – |/'

