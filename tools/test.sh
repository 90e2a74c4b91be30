#!/usr/bin/env bash
# Builds everything (debug) and runs all tests; the window tests start private Xvfb servers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default "$@"
