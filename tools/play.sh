#!/usr/bin/env bash
# Builds KELDORA (release) and starts it: in an X window, in this terminal without a display, or
# as plain text lines when standard output is a pipe or a file (then every word of the build
# goes to standard error, and standard output is the game's alone).
# KELDORA_PRESET names another build preset (default, sanitize ...) to build and play instead.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${KELDORA_PRESET:-release}
say() { if [ -t 1 ]; then echo "$@"; else echo "$@" >&2; fi; }
if ! mkdir -p build 2>/dev/null || [ ! -w build ]; then
  echo "Cannot write the build folder $(pwd)/build: clone the project into a folder you can write." >&2
  exit 1
fi
if [ -t 1 ]; then bash tools/setup.sh; else bash tools/setup.sh >&2; fi
# A build folder that exists is brought up to date by the build itself (it reconfigures when a
# CMakeLists.txt changed), so a second game starts at once.
if [ ! -f "build/$preset/build.ninja" ]; then
  say "Configuring the $preset build in build/$preset (about 10 s the first time)..."
  cmake --preset "$preset" >/dev/null
fi
if [ ! -x "build/$preset/keldora" ]; then
  say "Building the game (a few minutes the first time)..."
fi
# An up-to-date build says nothing. Otherwise ninja writes to the terminal itself, where it
# shows its one-line progress; anywhere else its lines go to standard error.
if ! ninja -C "build/$preset" -n keldora 2>/dev/null | grep -q 'no work to do'; then
  if [ -t 1 ]; then
    cmake --build --preset "$preset" --target keldora
  else
    cmake --build --preset "$preset" --target keldora >&2
  fi
fi
exec "build/$preset/keldora" "$@"
