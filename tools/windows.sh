#!/usr/bin/env bash
# The Windows release in one command, from a fresh Debian 12 machine (as root the first time,
# to install what it needs):
#   bash tools/windows.sh          set up, cross-build and package dist/keldora-VERSION-win32.zip
#   bash tools/windows.sh test     the same, then the Windows tests under Wine
# Setup (tools/setup.sh and tools/windows/setup.sh) says what it installs and builds, and
# keeps its results for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
say() { echo "windows: $*" >&2; }

bash tools/setup.sh
bash tools/windows/setup.sh
say "cross-building the release for 32-bit Windows (build/windows)..."
cmake --preset windows >/dev/null
cmake --build --preset windows
bash tools/windows/check_imports.sh build/windows/keldora.exe
zip=$(bash tools/windows/package.sh)
say "the player's archive: $zip"
[ "${1:-}" = test ] || exit 0

export WINEPREFIX=${WINEPREFIX:-$PWD/build/windows/wineprefix} WINEDEBUG=-all
bash tools/windows/wine_prefix.sh
# Wine's console programs want an X server only for their windows; the unit tests have none,
# but the end-to-end tests start private Xvfb servers of their own.
say "the unit tests, cross-built, under Wine..."
ctest --preset windows
# The end-to-end tests are the Linux build's, driving the Windows programs under Wine in their
# private Xvfb servers. Left out: those of the X11 backend itself (keyboard by keycode, lock
# watch, raw motion through XInput2, partial presents, display loss), the terminal, and the
# measuring runs (tools/windows/figures.sh). Of the keyboard tests only the keypad's runs: the
# others test X keysyms and focus changes that reach the Windows build through Wine's own
# translation.
say "the end-to-end tests against the Windows programs under Wine..."
cmake --preset default >/dev/null
cmake --build --preset default --target test_e2e
KELDORA_WINDOWS_BUILD=$PWD/build/windows build/default/tests/test_e2e \
  --gtest_filter='WindowsBuildE2E.*:KeldoraGameE2E.*:ErrorDialogE2E.*:FileDemoE2E.*:ShutdownE2E.*:InputE2E.*:PrintUsingE2E.*:BadInputE2E.*:KeyboardE2E.KeypadKeysGiveTheirOwnCodes'
