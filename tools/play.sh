#!/usr/bin/env bash
# Builds KELDORA (release) and starts it: in an X window, or in this terminal without a display.
# KELDORA_PRESET names another build preset (default, sanitize ...) to build and play instead.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${KELDORA_PRESET:-release}
# Without a display the game plays in this terminal; with neither, say so rather than after
# minutes of building.
if [ -z "${DISPLAY:-}" ] && [[ " $* " != *" -display "* ]] && ! { [ -t 0 ] && [ -t 1 ]; }; then
  echo "KELDORA needs an X display or a terminal and has neither (DISPLAY is empty and this is" \
       "not a terminal): run this in a terminal, from a desktop, over \`ssh -X\`, or with" \
       "\`xvfb-run bash tools/play.sh\`." >&2
  exit 1
fi
if ! mkdir -p build 2>/dev/null || [ ! -w build ]; then
  echo "Cannot write the build folder $(pwd)/build: clone the project into a folder you can write." >&2
  exit 1
fi
bash tools/setup.sh
# A build folder that exists is brought up to date by the build itself (it reconfigures when a
# CMakeLists.txt changed), so a second game starts at once.
if [ ! -f "build/$preset/build.ninja" ]; then
  echo "Configuring the $preset build in build/$preset (about 10 s the first time)..."
  cmake --preset "$preset" >/dev/null
fi
if [ ! -x "build/$preset/keldora" ]; then
  echo "Building the game (a few minutes the first time)..."
fi
# An up-to-date build says only that it is: keep that quiet.
cmake --build --preset "$preset" --target keldora |
  { grep -v -e 'Re-checking globbed directories' -e 'no work to do' || true; }
exec "build/$preset/keldora" "$@"
