#!/bin/bash
# The exe and the feedback library import at start-up only libraries that Windows 7 keeps as
# known libraries, which it takes from the system folder and never from beside the exe. A
# module named after --starts-nothing imports no function that starts a program or opens a
# document in its own process (the feedback library leaves that to the desktop's shell).
#   check-imports.sh <objdump> [--starts-nothing <module>]... <module>...
set -uo pipefail
OBJDUMP="$1"
shift
starters=" ShellExecuteA ShellExecuteW ShellExecuteExA ShellExecuteExW CreateProcessA CreateProcessW "
starters+="CreateProcessAsUserA CreateProcessAsUserW CreateProcessWithLogonW CreateProcessWithTokenW WinExec "
quiet=()
while [ "${1:-}" = --starts-nothing ]; do
  quiet+=("$2")
  shift 2
done
known=" advapi32 clbcatq comdlg32 difxapi gdi32 iertutil imagehlp imm32 kernel32 lpk msctf msvcrt normaliz nsi "
known+="ole32 oleaut32 psapi rpcrt4 sechost setupapi shell32 shlwapi urlmon user32 usp10 wininet wldap32 ws2_32 "
status=0
for module in "$@"; do
  names="$("$OBJDUMP" -p "$module" | sed -n 's/^[[:space:]]*DLL Name: //p')" || { echo "cannot read $module"; exit 1; }
  [ -n "$names" ] || { echo "no imports read from $module"; exit 1; }
  for name in $names; do
    stem="$(echo "${name%.*}" | tr 'A-Z' 'a-z')"
    if [[ "$known" != *" $stem "* ]]; then
      echo "$(basename "$module") imports $name, which is no known library on Windows 7"
      status=1
    fi
  done
done
for module in "${quiet[@]}"; do
  functions="$("$OBJDUMP" -p "$module" | awk '/^[[:space:]]*[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+[A-Za-z_]/ {print $3}')"
  [ -n "$functions" ] || { echo "no imported functions read from $module"; exit 1; }
  for name in $functions; do
    if [[ "$starters" == *" $name "* ]]; then
      echo "$(basename "$module") imports $name: it would start a program in its own process"
      status=1
    fi
  done
done
[ "$status" = 0 ] && echo "only known libraries imported: $*"
exit "$status"
