# Sourced by the scripts that run Wine: one prefix per build tree and locale. The locale is
# WENDRICK_TEST_LOCALE, by default Chinese (ANSI code page 936, as on the target systems);
# C.UTF-8 gives a Western system (1252).
WENDRICK_ROOT="${WENDRICK_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export WENDRICK_TEST_LOCALE="${WENDRICK_TEST_LOCALE:-zh_CN.UTF-8}"

# wine_locale_prefix <folder>: the prefix folder for the locale. A prefix keeps the locale it
# was made in, so another locale gets a folder of its own; the default keeps the plain name.
wine_locale_prefix() {
  if [ "$WENDRICK_TEST_LOCALE" = zh_CN.UTF-8 ]; then
    echo "$1"
  else
    echo "$1-$WENDRICK_TEST_LOCALE"
  fi
}

export WINEPREFIX="${WINEPREFIX:-$(wine_locale_prefix "$WENDRICK_ROOT/build/wineprefix")}"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
export LANG="$WENDRICK_TEST_LOCALE"
export LC_ALL="$WENDRICK_TEST_LOCALE"

# wine_server_up <seconds>: starts the prefix's server (unless it runs already), kept for
# <seconds> after its last client ("" for the whole session, ended with wineserver -k), and
# Wine's service processes, all with their standard handles on /dev/null and without a run's
# mark, so that no test's output pipe or mark reaches them.
wine_server_up() {
  ( unset WENDRICK_RUN
    wineserver -p"$1"
    wine wineboot ) </dev/null >/dev/null 2>&1
  return 0
}
