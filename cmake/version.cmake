# The one version number (project() in the top CMakeLists) reaches the programs
# through a generated header and the package through CPack.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${CMAKE_BINARY_DIR}/generated/corvalo_version.h
               @ONLY)
add_library(corvalo_version INTERFACE)
target_include_directories(corvalo_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
foreach(program talvern morvik corvalo-import)
  if(TARGET ${program})
    target_link_libraries(${program} PRIVATE corvalo_version)
  endif()
endforeach()
