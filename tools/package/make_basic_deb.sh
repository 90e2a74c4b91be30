#!/usr/bin/env bash
# Builds the Debian package of keldora-basic (the translator, the runtime's headers and its one
# static library) from the release build's "basic" install component.
#   bash tools/package/make_basic_deb.sh    # writes build/release/keldora-basic_VERSION_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/release
cmake --preset release >/dev/null
cmake --build --preset release --target keldora-basic keldora_runtime_archive
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
root=$stage/root
DESTDIR=$root cmake --install "$build" --component basic --prefix /usr >/dev/null
strip --strip-unneeded "$root/usr/bin/keldora-basic"
install -D -m 644 tools/package/copyright "$root/usr/share/doc/keldora-basic/copyright"
gzip -9n <tools/package/changelog >"$root/usr/share/doc/keldora-basic/changelog.gz"
mkdir -p "$root/DEBIAN"
size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
# The programs it builds are compiled and linked here: the compiler and the -dev packages of
# the libraries the runtime uses.
cat >"$root/DEBIAN/control" <<CONTROL
Package: keldora-basic
Version: $version
Architecture: amd64
Maintainer: KELDORA developers <keldora@example.org>
Installed-Size: $size
Depends: g++ (>= 4:12), freeglut3-dev, libglew-dev, libglu1-mesa-dev, libx11-dev, libxtst-dev, libxi-dev, libncurses-dev, libxkbcommon-dev, libpng-dev, libc6 (>= 2.34), libstdc++6 (>= 12)
Section: devel
Priority: optional
Description: translator of line-numbered BASIC programs to native programs
 keldora-basic translates a BASIC program of the late 1970s (line numbers,
 GOSUB, DATA, PRINT USING, files) to C++ on the KELDORA runtime and builds
 it into a native program with an 80 x 25 DOS-style text screen in a window
 or a terminal.
CONTROL
deb=$build/keldora-basic_${version}_amd64.deb
dpkg-deb --root-owner-group --build "$root" "$deb" >/dev/null
echo "$deb"
