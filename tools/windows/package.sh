#!/usr/bin/env bash
# Makes dist/keldora-VERSION-win32.zip from the Windows build: keldora.exe, README.txt for
# players and the licence files (the Linux package's copyright and LICENSE, and those of the
# libraries linked into the executable), all with Windows line ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/windows}
version=$(sed -n 's/^project(keldora VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name="keldora-$version-win32"
stage="$build/dist/$name"
rm -rf "$stage" && mkdir -p "$stage" "$root/dist"
i686-w64-mingw32-strip -o "$stage/keldora.exe" "$build/keldora.exe"
crlf() { sed 's/\r$//; s/$/\r/' "$1" > "$stage/$2"; }
crlf "$root/tools/windows/README.txt" README.txt
crlf "$root/LICENSE" LICENSE.txt
crlf "$root/tools/package/copyright" copyright.txt
crlf "$root/build/windows-deps/prefix/freeglut-COPYING" freeglut-COPYING.txt
crlf "$root/build/windows-deps/prefix/glew-LICENSE.txt" glew-LICENSE.txt
crlf "$root/build/windows-deps/prefix/libpng-LICENSE" libpng-LICENSE.txt
crlf "$root/build/windows-deps/prefix/zlib-LICENSE" zlib-LICENSE.txt
crlf /usr/share/doc/mingw-w64-i686-dev/copyright mingw-w64-copyright.txt
# The same files give the same archive: fixed times, sorted names, no extra attributes.
find "$stage" -exec touch -d @0 {} +
rm -f "$root/dist/$name.zip"
(cd "$build/dist" && find "$name" | sort | zip -q -X -D "$root/dist/$name.zip" -@)
echo "$root/dist/$name.zip"
