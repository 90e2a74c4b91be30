#!/usr/bin/env bash
# Resident memory of KELDORA and of the mouse demo before and after a flood of MOTIONS XTest
# pointer motions (default 500,000; relative and absolute, over and outside the window) under a
# private Xvfb, debug build. Fails when either grows by 2 MB or more.
#   bash tools/mouse_flood_memory.sh
#   MOTIONS=100000 bash tools/mouse_flood_memory.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target test_e2e keldora mouse_demo
KELDORA_MOUSE_FLOOD_MOTIONS=${MOTIONS:-500000} \
    build/default/tests/test_e2e --gtest_filter='MouseMemoryE2E.*' | grep -E 'resident|FAILED|OK \]'
