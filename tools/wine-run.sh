#!/bin/bash
# Runs a Windows program under Wine in the project's prefix; used by CTest as the emulator.
source "$(dirname "$0")/wine-env.sh"
exec wine "$@"
