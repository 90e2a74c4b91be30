#!/usr/bin/env bash
# Makes sure the Debian packages listed in tools/debian-packages.txt are present.
# As root it says what it installs and why, then installs what is missing; otherwise it prints
# the line to run (through sudo where sudo exists, else through su -c) and fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
say() { echo "setup: $*" >&2; }

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  say "this machine has no dpkg/apt-get; install the Debian 12 packages named in"
  say "tools/debian-packages.txt (or their equivalents) by hand, then run this again."
  exit 1
fi
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/debian-packages.txt")
# One dpkg-query for the whole list: play.sh runs this before every game.
declare -A installed=()
while read -r pkg status; do
  if [ "$status" = ii ]; then installed[$pkg]=1; fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for pkg in "${wanted[@]}"; do
  [ -n "${installed[$pkg]:-}" ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

why="building, running and testing KELDORA (compiler, CMake, freeglut/GLEW/OpenGL, GoogleTest, Xvfb, the package tools)"
if [ "$(id -u)" -ne 0 ]; then
  say "${#missing[@]} Debian packages needed for $why are missing:"
  say "  ${missing[*]}"
  if command -v sudo >/dev/null; then
    say "Install them with:"
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    say "or, without sudo rights, as root:"
  else
    say "This machine has no sudo; install them as root (su asks for root's password):"
  fi
  echo "  su -c 'apt-get update && apt-get install -y ${missing[*]}'" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
start=$SECONDS
say "installing ${#missing[@]} Debian packages needed for $why:"
say "  ${missing[*]}"
say "step 1 of 2: updating apt's package lists (quiet, usually under a minute)..."
apt-get update -qq
size=$(apt-get install --assume-no "${missing[@]}" 2>/dev/null | sed -n 's/^Need to get \([^ ]* [kMG]*B\).*/\1/p' || true)
say "step 2 of 2: downloading ${size:-the packages} and installing them (quiet; a few minutes on a fresh system)..."
apt-get install -y -qq "${missing[@]}" >/dev/null
say "done: packages installed in $((SECONDS - start)) s."
