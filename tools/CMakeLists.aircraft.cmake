# The aircraft performance data: a small model library (also linked by the unit
# tests), the builder, and the custom target that writes the 80 files into the
# run directory on every build where the builder or its source changed.
set(AIRCRAFT_SOURCE ${PROJECT_SOURCE_DIR}/data/aircraft/aircraft.txt)

add_library(aircraft_model STATIC
  ${CMAKE_CURRENT_LIST_DIR}/perf_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/aircraft_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fit_report.cpp)
target_include_directories(aircraft_model PUBLIC ${CMAKE_CURRENT_LIST_DIR})
# The record layout and the truncation rule of the core, which reads the files.
target_link_libraries(aircraft_model PUBLIC corvalo_core)
# The files must not depend on how the compiler may fuse or reorder arithmetic.
target_compile_options(aircraft_model PRIVATE -ffp-contract=off -fno-fast-math)
target_compile_definitions(aircraft_model PUBLIC
  AIRCRAFT_SOURCE_FILE="${AIRCRAFT_SOURCE}"
  AIRCRAFT_README_FILE="${PROJECT_SOURCE_DIR}/data/aircraft/README.md")

# The records are written by the same code that the planner reads them with.
add_executable(aircraft_builder ${CMAKE_CURRENT_LIST_DIR}/aircraft_builder.cpp)
target_link_libraries(aircraft_builder PRIVATE aircraft_model corvalo_core)

# The output names come from the source's "files" lines, so the list of 80 is
# kept in one place; a change to the source re-reads it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${AIRCRAFT_SOURCE})
file(STRINGS ${AIRCRAFT_SOURCE} aircraft_file_lines REGEX "^files[ \t]")
set(aircraft_outputs)
foreach(line IN LISTS aircraft_file_lines)
  string(REGEX MATCHALL "[A-Za-z0-9_]+\\.dat" names "${line}")
  foreach(name IN LISTS names)
    list(APPEND aircraft_outputs ${CORVALO_RUN_DIR}/${name})
  endforeach()
endforeach()

add_custom_command(
  OUTPUT ${aircraft_outputs}
  COMMAND aircraft_builder ${AIRCRAFT_SOURCE} ${CORVALO_RUN_DIR}
  DEPENDS aircraft_builder ${AIRCRAFT_SOURCE}
  COMMENT "Building the aircraft performance files"
  VERBATIM)
add_custom_target(aircraft_data ALL DEPENDS ${aircraft_outputs})
# The install rules ship the same list.
set(CORVALO_DATA_FILES ${aircraft_outputs} PARENT_SCOPE)
