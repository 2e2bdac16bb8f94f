#!/bin/bash
# Creates the Wine prefix the tests and the run use (once): fonts for the Chinese UI, no crash dialogs.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
if [ -f "$WINEPREFIX/.wendrick-ready" ]; then exit 0; fi
mkdir -p "$WINEPREFIX"
wineboot -i >/dev/null 2>&1 || true
wineserver -w
reg() { wine reg add "$@" /f >/dev/null 2>&1; }
# The Sharp face carries hand-tuned bitmaps for the small sizes the dialogs use (13 px at 96 DPI);
# the outline face renders some glyphs broken there.
for face in "宋体" "SimSun" "新宋体" "NSimSun" "微软雅黑" "Microsoft YaHei"; do
  reg 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d "WenQuanYi Zen Hei Sharp"
done
reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
# Without a window manager, managed windows make Wine wait 2 s on every hide and destroy.
reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
wineserver -w
touch "$WINEPREFIX/.wendrick-ready"
