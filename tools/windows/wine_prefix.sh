#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests run in (WINEPREFIX, default build/windows/wineprefix)
# once: a 32-bit Windows without Mono or Gecko (nothing here needs .NET or a browser), whose
# X11 driver follows the X focus, as it would under a window manager: the tests run on bare
# private Xvfb servers, where nothing else tells Wine which window has the keyboard.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/windows/wineprefix}
export WINEDEBUG=-all WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml="
stamp="$WINEPREFIX/.keldora-ready"
[ -f "$stamp" ] && exit 0
echo "wine-prefix: making $WINEPREFIX (once, about half a minute)..." >&2
mkdir -p "$(dirname "$WINEPREFIX")"
# wineboot needs no display; any DISPLAY it finds it leaves alone.
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /d N /f >/dev/null 2>&1
wineserver -w
touch "$stamp"
