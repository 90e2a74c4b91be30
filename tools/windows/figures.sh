#!/usr/bin/env bash
# Figures of the Windows build under Wine beside the Linux build, both release builds, in one
# run: key-to-screen latency at a typist's pace (against the bare freeglut floor program of the
# same build), start-up to the first complete screen, idle CPU at "Rules (Y/N)?" and peak memory.
# The Wine figures are the wine process's own (wineserver's CPU is not counted).
# Usage: bash tools/windows/figures.sh   (after bash tools/windows.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
export WINEPREFIX=${WINEPREFIX:-$PWD/build/windows/wineprefix} WINEDEBUG=-all
bash tools/windows/wine_prefix.sh
cmake --preset release >/dev/null
cmake --build --preset release --target test_e2e
filter='ProcessFiguresE2E.*:KeyLatencyE2E.*'
run() { build/release/tests/test_e2e --gtest_filter="$filter" 2>/dev/null | grep -E 'figure|latency|CPU|p50 /'; }
echo "== Linux release build"
(unset KELDORA_WINDOWS_BUILD; run)
echo "== Windows release build under Wine"
KELDORA_WINDOWS_BUILD=$PWD/build/windows run
