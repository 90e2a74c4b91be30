# Run by CPack on the staged files before packing: strips the game as Debian's dh_strip does,
# dropping the compiler tags in .comment and .note along with the symbols.
file(GLOB_RECURSE games_binaries "${CPACK_TEMPORARY_DIRECTORY}/*/games/*")
foreach(binary IN LISTS games_binaries)
  execute_process(
    COMMAND strip --remove-section=.comment --remove-section=.note --strip-unneeded "${binary}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip failed on ${binary}")
  endif()
endforeach()
