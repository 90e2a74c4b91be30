# Cross build for 32-bit Windows with Debian's mingw-w64 (the POSIX-threads variant, which
# std::thread needs). Libraries built for the target by tools/windows/setup.sh are found in
# build/windows-deps/prefix.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triple i686-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-ranlib CACHE FILEPATH "")

get_filename_component(keldora_root ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(KELDORA_WINDOWS_DEPS ${keldora_root}/build/windows-deps/prefix)
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${KELDORA_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
