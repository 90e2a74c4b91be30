#!/usr/bin/env bash
# Checks that a Windows executable imports only DLLs that every Windows has in its system
# folder: the player's archive carries keldora.exe and nothing else.
# Usage: check_imports.sh EXE
set -euo pipefail
exe=$1
allowed="KERNEL32.DLL USER32.DLL GDI32.DLL OPENGL32.DLL WINMM.DLL ADVAPI32.DLL MSVCRT.DLL"
dlls=$(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr '[:lower:]' '[:upper:]' | sort -u)
[ -n "$dlls" ] || { echo "no import table read from $exe" >&2; exit 1; }
status=0
for dll in $dlls; do
  case " $allowed " in
    *" $dll "*) ;;
    *) echo "$exe imports $dll, which Windows does not ship" >&2; status=1 ;;
  esac
done
[ $status -eq 0 ] && echo "$exe imports only: $(echo $dlls)"
exit $status
