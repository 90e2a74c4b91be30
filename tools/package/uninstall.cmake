# Removes the files a plain `cmake --install` of this build folder recorded (one path a line,
# spaces allowed), then the package's documentation folder if it is left empty, then the
# record. Run by the `uninstall` target with KELDORA_INSTALL_RECORD set.
if(NOT EXISTS "${KELDORA_INSTALL_RECORD}")
  message(FATAL_ERROR "Nothing to uninstall: no `cmake --install` of this build folder is "
    "recorded (${KELDORA_INSTALL_RECORD}). A package installed with apt is removed with "
    "`apt remove keldora`.")
endif()
file(STRINGS "${KELDORA_INSTALL_RECORD}" installed)
foreach(path IN LISTS installed)
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Removing ${path}")
    file(REMOVE "${path}")
  endif()
  if(path MATCHES "/share/doc/keldora/[^/]+$")
    get_filename_component(doc_folder "${path}" DIRECTORY)
  endif()
endforeach()
if(doc_folder AND IS_DIRECTORY "${doc_folder}")
  file(GLOB left "${doc_folder}/*")
  if(NOT left)
    file(REMOVE_RECURSE "${doc_folder}")
  endif()
endif()
file(REMOVE "${KELDORA_INSTALL_RECORD}")
