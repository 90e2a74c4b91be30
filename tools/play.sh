#!/usr/bin/env bash
# Builds KELDORA (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
# The game opens a window: without a display, say so now rather than after minutes of building.
if [ -z "${DISPLAY:-}" ] && [[ " $* " != *" -display "* ]]; then
  echo "KELDORA needs an X display and none is set (DISPLAY is empty): run this from a desktop," \
       "over \`ssh -X\`, or with \`xvfb-run bash tools/play.sh\`." >&2
  exit 1
fi
if ! mkdir -p build 2>/dev/null || [ ! -w build ]; then
  echo "Cannot write the build folder $(pwd)/build: clone the project into a folder you can write." >&2
  exit 1
fi
bash tools/setup.sh
echo "Configuring the release build in build/release (about 10 s the first time)..."
cmake --preset release >/dev/null
echo "Building the game (a few minutes the first time)..."
cmake --build --preset release --target keldora
exec build/release/keldora "$@"
