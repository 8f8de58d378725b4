# Stages the installed program for the install tests, from scratch each time:
#   -DMODE=tree -DBUILD=<build dir> -DDEST=<prefix>   cmake --install into a prefix
#   -DMODE=deb  -DBUILD=<build dir> -DDEST=<dir>      the Debian package, built into
#                                                     DEST and unpacked into DEST/root
file(REMOVE_RECURSE ${DEST})
file(MAKE_DIRECTORY ${DEST})
if(MODE STREQUAL "tree")
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${DEST}
                  RESULT_VARIABLE rc OUTPUT_QUIET)
elseif(MODE STREQUAL "deb")
  execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${BUILD}/CPackConfig.cmake -G DEB -B ${DEST}
                  RESULT_VARIABLE rc OUTPUT_QUIET)
  if(rc EQUAL 0)
    file(GLOB debs ${DEST}/*.deb)
    foreach(deb IN LISTS debs)
      execute_process(COMMAND dpkg -x ${deb} ${DEST}/root RESULT_VARIABLE rc)
    endforeach()
  endif()
else()
  message(FATAL_ERROR "MODE must be tree or deb")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "staging ${MODE} into ${DEST} failed: ${rc}")
endif()
