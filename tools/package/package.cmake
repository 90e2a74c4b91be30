# Installation and the Debian package: the game (installed by program/game), its menu entry,
# icons, manual page, changelog and copyright. The version is the project's, set once in
# CMakeLists.txt; tools/check_package.sh checks that the changelog agrees.
include(GNUInstallDirs)

set(package_source ${PROJECT_SOURCE_DIR}/tools/package)
set(package_build ${PROJECT_BINARY_DIR}/package)

# Made when configuring, so `cmake --install` needs no build step beyond the game. gzip -n
# leaves out the name and time stamp: the same sources give the same package.
configure_file(${package_source}/keldora.6.in ${package_build}/keldora.6 @ONLY)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${package_source}/changelog)
foreach(pair "keldora.6;${package_build}/keldora.6" "changelog;${package_source}/changelog")
  list(GET pair 0 name)
  list(GET pair 1 source)
  execute_process(COMMAND gzip -9n INPUT_FILE ${source} OUTPUT_FILE ${package_build}/${name}.gz
    RESULT_VARIABLE gzip_failed)
  if(gzip_failed)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
endforeach()

# The menu entry names the game by its full path under the prefix given at install time
# (`cmake --install --prefix ~/.local` included), so it starts whatever folders are on PATH.
install(CODE "set(KELDORA_DESKTOP_SOURCE \"${package_source}/keldora.desktop.in\")
  set(KELDORA_DESKTOP_BUILT \"${package_build}/desktop/keldora.desktop\")
  set(KELDORA_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")")
install(CODE [[
  set(KELDORA_EXECUTABLE "${CMAKE_INSTALL_PREFIX}/games/keldora")
  set(KELDORA_EXEC_LINE "${KELDORA_EXECUTABLE}")
  if(KELDORA_EXECUTABLE MATCHES " ")  # a menu entry quotes an argument with spaces
    set(KELDORA_EXEC_LINE "\"${KELDORA_EXECUTABLE}\"")
  endif()
  configure_file("${KELDORA_DESKTOP_SOURCE}" "${KELDORA_DESKTOP_BUILT}" @ONLY)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${KELDORA_APPLICATIONS_DIR}" TYPE FILE
    FILES "${KELDORA_DESKTOP_BUILT}")
]])
# Outside the system's own /usr, the game is also in the prefix's bin folder: a user's
# ~/.local/bin is on their PATH where ~/.local/games is not, and man finds the manual page
# in ~/.local/share/man through it.
install(CODE [[
  if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
    file(CREATE_LINK ../games/keldora "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/keldora" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/bin/keldora")
    message(STATUS "Installing: $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/keldora -> ../games/keldora")
  endif()
]])
foreach(size 16 32 48 64 128 256)
  install(FILES ${package_source}/icons/keldora-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME keldora.png)
endforeach()
install(FILES ${package_source}/icons/keldora.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${package_build}/keldora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${package_build}/changelog.gz ${package_source}/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The last install rule: a plain `cmake --install` (no DESTDIR) records what it wrote in
# installed_files.txt for the uninstall target. CPack and staged installs run with DESTDIR and
# leave the record alone, whereas install_manifest.txt is rewritten by every CPack run.
set(install_record ${PROJECT_BINARY_DIR}/installed_files.txt)
install(CODE "set(KELDORA_INSTALL_RECORD \"${install_record}\")")
install(CODE [[
  if(NOT DEFINED ENV{DESTDIR} OR "$ENV{DESTDIR}" STREQUAL "")
    list(JOIN CMAKE_INSTALL_MANIFEST_FILES "\n" installed_files)
    file(WRITE "${KELDORA_INSTALL_RECORD}" "${installed_files}\n")
  endif()
]])
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DKELDORA_INSTALL_RECORD=${install_record}
          -P ${package_source}/uninstall.cmake
  VERBATIM)

# A package builder names themself the way dch does, through DEBFULLNAME and DEBEMAIL.
set(maintainer "KELDORA developers <keldora@example.org>")
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()

set(CPACK_GENERATOR DEB)
# The game's package holds the game alone; the translator's component has a package of its own.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
set(CPACK_PACKAGE_NAME keldora)
set(CPACK_PACKAGE_CONTACT "${maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number-guessing game from the days of DOS BASIC")
set(CPACK_PACKAGE_DESCRIPTION "\
The computer picks a three-digit number with three different digits; you
have 20 guesses, and each guess scores a point for every digit in the secret
number and one more for every digit in its right place.
.
The game runs on a small runtime that gives translated BASIC programs the
world they expect: an 80 x 25 colour text screen in the VGA glyphs drawn in
an OpenGL window, a PC keyboard buffer, PRINT and INPUT with the classic
rules, and BASIC's error numbers with an error dialog.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${package_source}/strip_like_debian.cmake)
include(CPack)
