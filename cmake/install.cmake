# The installed layout: the programs under libexec (the planner runs in a
# working directory, not from the PATH), the aircraft data under share, and
# the launcher bin/corvalo that sets up a per-user working directory.
include(GNUInstallDirs)

set(CORVALO_INSTALL_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/corvalo)
set(CORVALO_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/corvalo)

install(TARGETS talvern RUNTIME DESTINATION ${CORVALO_INSTALL_LIBEXECDIR})
if(TARGET morvik)
  install(TARGETS morvik RUNTIME DESTINATION ${CORVALO_INSTALL_LIBEXECDIR})
endif()
install(TARGETS corvalo-import RUNTIME DESTINATION ${CORVALO_INSTALL_LIBEXECDIR})
install(TARGETS corvalo-plan RUNTIME DESTINATION ${CORVALO_INSTALL_LIBEXECDIR})
# The magnetic model in a folder of its own: the launcher links only the
# data directory's plain files into the working directory.
install(FILES ${CORVALO_MAGNETIC_FILES} DESTINATION ${CORVALO_INSTALL_DATADIR}/magnetic)

# The data files, as the data builder writes them into the run directory.
install(FILES ${CORVALO_DATA_FILES} DESTINATION ${CORVALO_INSTALL_DATADIR})
list(LENGTH CORVALO_DATA_FILES CORVALO_DATA_FILE_COUNT)

# The launcher bin/corvalo is a link to the planner, which, started by that
# name, sets up the working directory itself (src/launch). It finds the data
# relative to its own directory, so an unpacked or moved tree works as well as
# an installed one; so does the link, where the install directories allow a
# relative one.
# The way from install directory `from` to `to`: relative where both are,
# else absolute.
function(corvalo_from_dir var from to)
  if(IS_ABSOLUTE "${to}")
    set(${var} "${to}" PARENT_SCOPE)
  elseif(IS_ABSOLUTE "${from}")
    set(${var} "${CMAKE_INSTALL_PREFIX}/${to}" PARENT_SCOPE)
  else()
    file(RELATIVE_PATH rel /${from} /${to})
    set(${var} "${rel}" PARENT_SCOPE)
  endif()
endfunction()
corvalo_from_dir(CORVALO_DATA_FROM_LIBEXEC ${CORVALO_INSTALL_LIBEXECDIR} ${CORVALO_INSTALL_DATADIR})
# What the working directory links besides the data; part of the stamp's key.
set(CORVALO_LINKED_PROGRAMS morvik)
target_compile_definitions(talvern PRIVATE CORVALO_DATA_FROM_LIBEXEC="${CORVALO_DATA_FROM_LIBEXEC}"
                                           CORVALO_LINKED_PROGRAMS="${CORVALO_LINKED_PROGRAMS}")
corvalo_from_dir(corvalo_link_target ${CMAKE_INSTALL_BINDIR}
                 ${CORVALO_INSTALL_LIBEXECDIR}/talvern)
# Made in the build tree, where it leads nowhere, and installed as the link it is.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/launcher)
file(CREATE_LINK ${corvalo_link_target} ${CMAKE_BINARY_DIR}/launcher/corvalo SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/launcher/corvalo DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual pages carry the version in their footer.
set(CORVALO_MAN_PAGES)
foreach(page corvalo talvern morvik corvalo-import corvalo-plan)
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.1.in ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  list(APPEND CORVALO_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.1)
endforeach()
# Installed compressed, as Debian wants them; -n keeps the name and time out of
# the file, so the same page always gives the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(corvalo_man_gz)
foreach(page IN LISTS CORVALO_MAN_PAGES)
  add_custom_command(OUTPUT ${page}.gz COMMAND ${GZIP_PROGRAM} -9nkf ${page} DEPENDS ${page}
                     VERBATIM)
  list(APPEND corvalo_man_gz ${page}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${corvalo_man_gz})
install(FILES ${corvalo_man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The changelog is compressed the same way.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/doc/changelog COPYONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
                   COMMAND ${GZIP_PROGRAM} -9nkf ${CMAKE_BINARY_DIR}/doc/changelog
                   DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
              ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README's pictures, where its links look for them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs DESTINATION ${CMAKE_INSTALL_DOCDIR}
        FILES_MATCHING PATTERN "*.svg")
