#!/usr/bin/env bash
# Follows the README word for word on a fresh minimal Debian 12 root, as a newcomer would, and
# times it: `bash tools/play.sh` until the game's window shows, `bash tools/test.sh` until the
# tests pass, the Installing section (install, start from /, uninstall, package). Then installs
# the package alone in a second fresh root, starts the game from / and checks that `dpkg -r`
# leaves nothing behind. Needs root, mmdebstrap, Xvfb and xwininfo (x11-utils) on this machine,
# the network, and 40-60 minutes on two cores; not run by CI.
#
# Usage: sudo bash tools/fresh_debian_test.sh [work folder]   (default: a new folder in /tmp)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d /tmp/keldora-fresh.XXXXXX)}
say() { echo "fresh: $*"; }
fail() { echo "fresh: FAILED: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "needs root (it builds and enters Debian roots): sudo bash $0"
for tool in mmdebstrap Xvfb xwininfo; do
  command -v "$tool" >/dev/null || fail "needs $tool: apt-get install -y mmdebstrap xvfb x11-utils"
done

mounted=()
xvfb_pid=
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# A root made usable for chroot: kernel file systems and name resolution. The game reaches
# this machine's Xvfb over local TCP, so the tests' own Xvfb servers in the root stay apart.
enter_ready() {
  local root=$1
  for fs in proc sys dev dev/pts; do
    mount --bind "/$fs" "$root/$fs"
    mounted+=("$root/$fs")
  done
  cp /etc/resolv.conf "$root/etc/resolv.conf"
}
in_root() { local root=$1; shift; chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/local/games:/usr/games "$@"; }

# Seconds until a window titled "Untitled" shows on the display, or fails after a limit.
wait_for_window() {
  local since=$1 limit=$2
  while ! xwininfo -display "$display" -root -tree 2>/dev/null | grep -q '"Untitled"'; do
    [ $((SECONDS - since)) -lt "$limit" ] || return 1
    sleep 1
  done
  echo $((SECONDS - since))
}

display_number=$((500 + RANDOM % 400))
display=:$display_number
tcp_display=127.0.0.1:$display_number
Xvfb "$display" -screen 0 1280x1024x24 -listen tcp -ac >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1

base="$work/base.tar"
if [ ! -f "$base" ]; then
  say "making a minimal Debian 12 root ($base)..."
  mmdebstrap --variant=minbase bookworm "$base"
fi

say "root 1: the README's commands in a clone of this repository's HEAD"
root="$work/root1"
rm -rf "$root" && mkdir -p "$root" && tar -xf "$base" -C "$root"
mkdir -p "$root/root/keldora"
git -C "$repo" archive HEAD | tar -x -C "$root/root/keldora"
enter_ready "$root"

start=$SECONDS
# chroot, env, sh and play.sh each exec the next, so the game ends up with this process id.
in_root "$root" sh -c "cd /root/keldora && DISPLAY=$tcp_display exec bash tools/play.sh" > "$work/play.log" 2>&1 &
game=$!
first_screen=$(wait_for_window "$start" 3600) || fail "no game window after an hour; see $work/play.log"
say "time to the first screen (bash tools/play.sh): ${first_screen} s"
kill "$game"; wait "$game" 2>/dev/null || true

start=$SECONDS
in_root "$root" sh -c "cd /root/keldora && bash tools/test.sh" > "$work/test.log" 2>&1 \
  || fail "bash tools/test.sh failed; see $work/test.log"
say "time to a green test run (bash tools/test.sh): $((SECONDS - start)) s"

say "the Installing section"
in_root "$root" sh -c "cd /root/keldora && cmake --install build/release" > "$work/install.log" 2>&1 \
  || fail "cmake --install failed; see $work/install.log"
in_root "$root" sh -c "cd / && DISPLAY=$tcp_display exec keldora" > "$work/installed-game.log" 2>&1 &
game=$!
wait_for_window "$SECONDS" 30 >/dev/null || fail "the installed game showed no window; see $work/installed-game.log"
kill "$game"; wait "$game" 2>/dev/null || true
in_root "$root" sh -c "cd /root/keldora && cmake --build build/release --target uninstall" >> "$work/install.log" 2>&1 \
  || fail "the uninstall target failed; see $work/install.log"
[ ! -e "$root/usr/local/games/keldora" ] || fail "the uninstall target left /usr/local/games/keldora"
in_root "$root" sh -c "cd /root/keldora/build/release && cpack" > "$work/cpack.log" 2>&1 \
  || fail "cpack failed; see $work/cpack.log"
deb=$(cd "$root/root/keldora/build/release" && ls keldora_*_amd64.deb)
cp "$root/root/keldora/build/release/$deb" "$work/"
say "built $deb"

say "root 2: the package alone"
root="$work/root2"
rm -rf "$root" && mkdir -p "$root" && tar -xf "$base" -C "$root"
cp "$work/$deb" "$root/root/"
enter_ready "$root"
snapshot() { (cd "$root" && find usr etc -xdev | sort); }
in_root "$root" apt-get update -qq
snapshot > "$work/before.txt"
in_root "$root" sh -c "cd /root && DEBIAN_FRONTEND=noninteractive apt-get install -y ./$deb" > "$work/apt.log" 2>&1 \
  || fail "the package did not install; see $work/apt.log"
in_root "$root" sh -c "cd / && DISPLAY=$tcp_display exec keldora" > "$work/package-game.log" 2>&1 &
game=$!
wait_for_window "$SECONDS" 30 >/dev/null || fail "the packaged game showed no window; see $work/package-game.log"
kill "$game"; wait "$game" 2>/dev/null || true
in_root "$root" sh -c "cd / && keldora --version && test -f /usr/share/man/man6/keldora.6.gz" \
  || fail "the packaged game gives no version or has no manual page"
in_root "$root" dpkg -r keldora > /dev/null
snapshot > "$work/after.txt"
# What dpkg -r leaves is exactly what the dependencies brought in, nothing of keldora.
left=$(comm -13 "$work/before.txt" "$work/after.txt" | grep -i keldora || true)
[ -z "$left" ] || fail "dpkg -r keldora left behind: $left"
say "the package installed, started from / and left nothing behind after dpkg -r"
say "all done; logs in $work"
