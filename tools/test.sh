#!/usr/bin/env bash
# Builds everything (debug) and runs all tests; the window tests start private Xvfb servers.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! mkdir -p build 2>/dev/null || [ ! -w build ]; then
  echo "Cannot write the build folder $(pwd)/build: clone the project into a folder you can write." >&2
  exit 1
fi
bash tools/setup.sh
echo "Configuring the debug build in build/default (about 10 s the first time)..."
cmake --preset default >/dev/null
echo "Building the runtime, the game and the tests (several minutes the first time)..."
cmake --build --preset default
ctest --preset default "$@"
