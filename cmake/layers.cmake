# The layers of src/: each a static library of its own folder with an include
# root of its own (src/CMakeLists.txt says what may use what), the graph of
# them that the layer checks of tests/ read, and the rule that no target
# takes src/ itself as an include root.

# corvalo_layer(TARGET [PUBLIC|PRIVATE libs...]): makes TARGET the library of
# the folder it is called from, linking the libraries given. The layer's
# headers keep their spelling "layer/x.h" through an include root of the
# build tree that holds the folder alone (a link to it), given PUBLIC, so a
# library sees exactly its own layer and what its links pass on; no target
# gets src/ itself.
function(corvalo_layer target)
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME layer)
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${root})
  file(REMOVE ${root}/${layer})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${layer} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  if(ARGN)
    target_link_libraries(${target} ${ARGN})
  endif()
  set_target_properties(${target} PROPERTIES CORVALO_LAYER ${layer})
  set_property(GLOBAL APPEND PROPERTY CORVALO_LAYER_LIBRARIES ${target})
endfunction()

# The layer libraries among the links of `target` in `property`, as a JSON list.
function(corvalo_layer_links target property out)
  get_target_property(links ${target} ${property})
  set(found)
  foreach(l IN LISTS links)
    if(l IN_LIST CORVALO_LAYER_LIBRARY_LIST)
      list(APPEND found \"${l}\")
    endif()
  endforeach()
  list(JOIN found ", " found)
  set(${out} "[${found}]" PARENT_SCOPE)
endfunction()

# The graph as built, for the checks of tests/: every layer library with its
# folder, its archive, the layer libraries it links, those whose headers it
# passes on and all those its link brings in; and the programs of each folder
# with what they link.
function(corvalo_write_layer_graph)
  get_property(layer_libs GLOBAL PROPERTY CORVALO_LAYER_LIBRARIES)
  set(CORVALO_LAYER_LIBRARY_LIST ${layer_libs})
  set(graph)
  foreach(lib IN LISTS layer_libs)
    set(closure)
    set(todo ${lib})
    while(todo)
      list(POP_FRONT todo next)
      get_target_property(more ${next} LINK_LIBRARIES)
      foreach(m IN LISTS more)
        if(m IN_LIST layer_libs AND NOT m IN_LIST closure)
          list(APPEND closure ${m})
          list(APPEND todo ${m})
        endif()
      endforeach()
    endwhile()
    list(TRANSFORM closure PREPEND "\"")
    list(TRANSFORM closure APPEND "\"")
    list(JOIN closure ", " closure)
    get_target_property(layer ${lib} CORVALO_LAYER)
    corvalo_layer_links(${lib} LINK_LIBRARIES links)
    # A PRIVATE link of a static library reaches its users as $<LINK_ONLY:...>,
    # which the filter drops: what is left is what its headers pass on.
    corvalo_layer_links(${lib} INTERFACE_LINK_LIBRARIES public)
    list(APPEND graph "  \"${lib}\": {\"layer\": \"${layer}\", \"archive\": \"$<TARGET_FILE:${lib}>\",\
   \"links\": ${links}, \"public\": ${public}, \"closure\": [${closure}]}")
  endforeach()
  get_property(layer_dirs DIRECTORY PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS layer_dirs)
    cmake_path(GET d FILENAME layer)
    get_property(targets DIRECTORY ${d} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "EXECUTABLE")
        corvalo_layer_links(${t} LINK_LIBRARIES links)
        list(APPEND graph "  \"${t}\": {\"layer\": \"${layer}\", \"program\": true,\
   \"links\": ${links}, \"public\": []}")
      endif()
    endforeach()
  endforeach()
  list(JOIN graph ",\n" graph)
  set(CORVALO_LAYER_GRAPH ${CMAKE_BINARY_DIR}/layers/graph.json CACHE INTERNAL "")
  file(GENERATE OUTPUT ${CORVALO_LAYER_GRAPH} CONTENT "{\n${graph}\n}\n")
endfunction()

# No target takes src/ itself as an include root: it would see every layer
# past the fences (src/CMakeLists.txt gives each layer a root of its own).
function(corvalo_refuse_src_root dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
      get_target_property(roots ${t} ${property})
      foreach(root IN LISTS roots)
        cmake_path(NORMAL_PATH root)
        string(REGEX REPLACE "/$" "" root "${root}")
        if(root STREQUAL "${PROJECT_SOURCE_DIR}/src")
          message(FATAL_ERROR "${t} takes src/ as an include root: link the layers it uses")
        endif()
      endforeach()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS subdirs)
    corvalo_refuse_src_root(${d})
  endforeach()
endfunction()
