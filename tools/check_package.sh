#!/usr/bin/env bash
# Builds the Debian package (release) and checks it as a distribution would: lintian with no
# error or warning, a valid menu entry, the expected file list, the changelog's version, the
# copyright naming the font packages the glyphs come from, the icons as the icon script draws
# them. Then installs the build into a prefix with a space, starts the game from / (with and
# without a display) and uninstalls it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "check_package: $*" >&2; exit 1; }
step() { echo "== $*"; }

step "building the release game and the package"
cmake --preset release >/dev/null
cmake --build --preset release --target keldora
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
(cd "$build" && cpack >/dev/null)
deb="$build/keldora_${version}_amd64.deb"
[ -f "$deb" ] || fail "cpack made no $deb"

step "lintian"
lintian -I -E --pedantic --fail-on error,warning "$deb" 2> >(grep -v 'root privileges' >&2) \
  || fail "lintian reports errors or warnings on $deb"

step "the package's files"
dpkg-deb -x "$deb" "$scratch/deb"
desktop-file-validate "$scratch/deb/usr/share/applications/keldora.desktop"
diff -u tools/package/package-files.txt \
  <(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./|/|' | sort) \
  || fail "the package's file list differs from tools/package/package-files.txt"
changelog_version=$(dpkg-parsechangelog -l tools/package/changelog -S Version)
[ "$changelog_version" = "$version" ] \
  || fail "tools/package/changelog's newest entry is $changelog_version, the project is $version"
# The generator's docstring lists its Debian sources as "  package[, tool package]: path" lines;
# the first name on each is the package whose data the glyphs are.
glyph_sources=$(sed -n -E 's/^  ([a-z0-9.+-]+)[,:].*/\1/p' tools/generate_glyphs.py)
[ -n "$glyph_sources" ] || fail "tools/generate_glyphs.py names no source package in its docstring"
for source in $glyph_sources; do
  grep -q -w -- "$source" tools/package/copyright \
    || fail "tools/generate_glyphs.py reads $source, which tools/package/copyright does not name"
done
# The icons must be the ones the icon script draws from today's glyphs.
/usr/bin/python3 tools/package/make_icon.py "$scratch/icons"
diff -r -q "$scratch/icons" tools/package/icons \
  || fail "tools/package/icons differ from what tools/package/make_icon.py draws: run it again"

step "installing into a prefix with a space, starting from /"
prefix="$scratch/odd prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
game="$prefix/games/keldora"
[ "$(cd / && "$game" --version)" = "keldora $version" ] || fail "the installed game gives no version"
# A per-user install must work for a user whose PATH lacks the games folders: the menu entry
# names the game by its path, and the bin folder that a user's PATH holds leads man to the page.
entry="$prefix/share/applications/keldora.desktop"
desktop-file-validate "$entry"
[ "$(sed -n 's/^Exec=//p' "$entry")" = "\"$game\"" ] \
  || fail "the installed menu entry does not start $game: $(grep '^Exec=' "$entry")"
[ "$(env -i HOME="$scratch" PATH="$prefix/bin:/usr/bin:/bin" man -w keldora 2>&1)" = \
  "$prefix/share/man/man6/keldora.6.gz" ] || fail "man does not find the installed manual page"
[ "$(cd / && "$prefix/bin/keldora" --version)" = "keldora $version" ] \
  || fail "the prefix's bin folder does not start the game"
set +e
message=$(cd / && env -u DISPLAY "$game" --window 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] && [ "$(wc -l <<<"$message")" -eq 1 ] && grep -q 'xvfb-run' <<<"$message" \
  || fail "a window without a display should say so in one line and exit 1, got $status: $message"
# Without a display or a terminal the game plays as plain text and ends with its input.
transcript=$(cd / && printf 'n\n123\n' | env -u DISPLAY "$game" 2>&1) \
  && grep -qx 'Guess #1? 123' <<<"$transcript" \
  || fail "through a pipe the game should play as plain text, got: $transcript"
# Xvfb picks a free display number itself and writes it once it accepts clients.
Xvfb -displayfd 3 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || fail "Xvfb did not start"
display=:$(head -n1 "$scratch/display")
(cd / && DISPLAY=$display exec "$game") &
game_pid=$!
sleep 3
kill -0 "$game_pid" 2>/dev/null || fail "the installed game did not keep running under Xvfb"
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true

step "the keldora-basic package: lintian, then a BASIC program built with it and played"
basic_deb=$(bash tools/package/make_basic_deb.sh | tail -n1)
lintian -I -E --fail-on error "$basic_deb" 2> >(grep -v 'root privileges' >&2) \
  || fail "lintian reports errors on $basic_deb"
dpkg-deb -f "$basic_deb" Depends | grep -q 'g++' || fail "$basic_deb does not depend on the compiler"
dpkg-deb -x "$basic_deb" "$scratch/basic"
printf '10 INPUT "NAME";N$\n20 FOR I=1 TO 2:PRINT "HI ";N$;I:NEXT\n' >"$scratch/hi.bas"
(cd / && "$scratch/basic/usr/bin/keldora-basic" build "$scratch/hi.bas") \
  || fail "the packaged keldora-basic could not build a program"
played=$(printf 'ADA\n' | "$scratch/hi" --plain | tr -d '\r')
grep -q '^HI ADA 2' <<<"$played" || fail "the program built by the package played: $played"

step "uninstalling"
cmake --build "$build" --target uninstall >/dev/null
left=$(find "$prefix" -not -type d)
[ -z "$left" ] || fail "the uninstall target left files behind: $left"
echo "check_package: $deb is clean"
