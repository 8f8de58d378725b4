# cmake -DNM=<nm> -DLIB=<libcorvalo_core.a> [-DBELOW=<libs;...>] -P
# core_symbols.cmake: fails when the core library needs a symbol of this
# program from outside itself and the libraries below it (a screen, the kit,
# a backend): it may call up only through its table of function pointers,
# and otherwise needs only the C and C++ run-time.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${NM} --undefined-only ${LIB} OUTPUT_VARIABLE undefined RESULT_VARIABLE rc1)
execute_process(COMMAND ${NM} --defined-only ${LIB} ${BELOW} OUTPUT_VARIABLE defined
                RESULT_VARIABLE rc2)
if(rc1 OR rc2)
  message(FATAL_ERROR "${NM} failed on ${LIB} ${BELOW}")
endif()
string(REGEX MATCHALL "[ \t][A-Za-z][ \t]+[^ \t\r\n]+" defined_rows "${defined}")
set(have)
foreach(row IN LISTS defined_rows)
  string(REGEX REPLACE ".*[ \t]" "" name "${row}")
  list(APPEND have ${name})
endforeach()
string(REGEX MATCHALL "U[ \t]+[^ \t\r\n]+" undefined_rows "${undefined}")
set(bad)
foreach(row IN LISTS undefined_rows)
  string(REGEX REPLACE "^U[ \t]+" "" name "${row}")
  if(name IN_LIST have)
    continue()
  endif()
  # A C++ name of this program: global or in a namespace of its own, not std,
  # __gnu_cxx or __cxxabiv1.
  if(name MATCHES "^_ZN?K?[0-9]" AND NOT name MATCHES "^_ZN?K?(9__gnu_cxx|10__cxxabiv1)")
    list(APPEND bad ${name})
  endif()
endforeach()
if(bad)
  list(REMOVE_DUPLICATES bad)
  list(JOIN bad "\n  " bad)
  message(FATAL_ERROR "the core library calls out of itself:\n  ${bad}")
endif()
