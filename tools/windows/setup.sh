#!/usr/bin/env bash
# Prepares the Windows cross build, saying what it does at each step:
#  1. installs the Debian packages of tools/windows/debian-packages.txt (as root; i386 is added
#     as a foreign architecture first, for wine32);
#  2. makes a deb-src entry from this machine's own Debian apt source, so that apt-get source
#     fetches from the mirror the machine already uses;
#  3. fetches Debian's freeglut, GLEW, zlib and libpng source packages and builds them as
#     static libraries for i686-w64-mingw32 into build/windows-deps (kept: a second run finds
#     them and stops).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/tools/windows"
deps="$root/build/windows-deps"
say() { echo "windows-setup: $*" >&2; }

# 1. Packages.
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/debian-packages.txt")
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$pkg" 2>/dev/null || true)
  [ "${status:0:2}" = ii ] || missing+=("$pkg")
done
need_sources=0
sources_file=/etc/apt/sources.list.d/keldora-deb-src.sources
[ -f "$sources_file" ] || need_sources=1
if [ ${#missing[@]} -gt 0 ] || [ $need_sources -eq 1 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    say "missing: ${missing[*]:-} ${need_sources:+(and a deb-src entry)}; run this script as root."
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    say "adding the i386 architecture (wine32 runs 32-bit Windows programs)"
    dpkg --add-architecture i386
  fi
  if [ $need_sources -eq 1 ]; then
    say "writing $sources_file: the deb-src twin of this machine's Debian apt source"
    /usr/bin/python3 "$here/deb_src_entry.py" > "$sources_file.new"
    mv "$sources_file.new" "$sources_file"
  fi
  say "updating apt's package lists (quiet)..."
  apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    say "installing ${#missing[@]} packages for the Windows build and Wine: ${missing[*]}"
    apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
fi

# 3. The libraries for the target, once.
stamp="$deps/.built-freeglut-glew-zlib-libpng"
if [ -f "$stamp" ]; then
  say "freeglut, GLEW, zlib and libpng for i686-w64-mingw32 are in $deps (remove it to build them again)"
  exit 0
fi
rm -rf "$deps" && mkdir -p "$deps/src" "$deps/prefix"
cd "$deps/src"
say "fetching Debian's freeglut, GLEW, zlib and libpng sources (apt-get source)..."
apt-get source -qq freeglut glew zlib libpng1.6 >/dev/null 2>&1 || apt-get source freeglut glew zlib libpng1.6
freeglut_dir=$(find . -maxdepth 1 -type d -name 'freeglut-*' | head -1)
glew_dir=$(find . -maxdepth 1 -type d -name 'glew-*' | head -1)
zlib_dir=$(find . -maxdepth 1 -type d -name 'zlib-*' | head -1)
png_dir=$(find . -maxdepth 1 -type d -name 'libpng1.6-*' | head -1)
[ -n "$freeglut_dir" ] && [ -n "$glew_dir" ] && [ -n "$zlib_dir" ] && [ -n "$png_dir" ] ||
  { say "apt-get source did not give all of freeglut, glew, zlib and libpng1.6"; exit 1; }

say "building $freeglut_dir as a static library for i686-w64-mingw32..."
cmake -S "$freeglut_dir" -B build-freeglut -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-i686.cmake" -DCMAKE_INSTALL_PREFIX="$deps/prefix" \
  -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON -DFREEGLUT_BUILD_DEMOS=OFF \
  -DFREEGLUT_REPLACE_GLUT=OFF >/dev/null
cmake --build build-freeglut >/dev/null
cmake --install build-freeglut >/dev/null

say "building $glew_dir as a static library for i686-w64-mingw32..."
# GLEW's one source file, compiled as its own Makefile would for a static Windows library.
mkdir -p "$deps/prefix/include/GL" "$deps/prefix/lib"
i686-w64-mingw32-gcc -O2 -DGLEW_STATIC -DGLEW_NO_GLU -I"$glew_dir/include" \
  -c "$glew_dir/src/glew.c" -o "$deps/src/glew.o"
i686-w64-mingw32-ar rcs "$deps/prefix/lib/libglew32.a" "$deps/src/glew.o"
cp "$glew_dir"/include/GL/glew.h "$glew_dir"/include/GL/wglew.h "$deps/prefix/include/GL/"
say "building $zlib_dir and $png_dir (the screenshot's PNG) as static libraries..."
mkdir -p "$deps/src/zlib-objects"
for part in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
            inftrees trees uncompr zutil; do
  i686-w64-mingw32-gcc -O2 -c "$zlib_dir/$part.c" -o "$deps/src/zlib-objects/$part.o"
done
i686-w64-mingw32-ar rcs "$deps/prefix/lib/libz.a" "$deps"/src/zlib-objects/*.o
cp "$zlib_dir/zlib.h" "$zlib_dir/zconf.h" "$deps/prefix/include/"
cmake -S "$png_dir" -B build-libpng -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-i686.cmake" -DCMAKE_INSTALL_PREFIX="$deps/prefix" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$deps/prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$deps/prefix/include" >/dev/null
cmake --build build-libpng >/dev/null
cmake --install build-libpng >/dev/null
cp "$freeglut_dir/COPYING" "$deps/prefix/freeglut-COPYING"
cp "$png_dir/LICENSE" "$deps/prefix/libpng-LICENSE"
sed -n '/Copyright/,$p' "$zlib_dir/README" > "$deps/prefix/zlib-LICENSE"
cp "$glew_dir/LICENSE.txt" "$deps/prefix/glew-LICENSE.txt"
echo "$freeglut_dir $glew_dir $zlib_dir $png_dir" > "$stamp"
say "done: $(cat "$stamp") in $deps/prefix"
