# The README's pictures, drawn by the program on its headless backend, and
# the kneeboard that corvalo-plan writes, as pdftoppm draws it: `make
# pictures` rewrites docs/*.svg and docs/kneeboard.png; tests/install holds
# the test that fails while they are stale.
add_executable(pictures ${PROJECT_SOURCE_DIR}/tools/pictures/pictures.cpp
                        ${PROJECT_SOURCE_DIR}/tools/pictures/screen_svg.cpp)
target_link_libraries(pictures PRIVATE corvalo_screens corvalo_output corvalo_trip)
add_dependencies(pictures aircraft_data corvalo-plan)

add_custom_target(update_pictures
  COMMAND pictures write ${PROJECT_SOURCE_DIR}/docs ${CORVALO_RUN_DIR}
  DEPENDS pictures aircraft_data corvalo-plan
  COMMENT "Drawing the README pictures into docs/"
  VERBATIM)
