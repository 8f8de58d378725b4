# cmake -DPAGE=<file> -P check_man.cmake: fails when groff has anything to say
# about a manual page (with every warning turned on).
execute_process(COMMAND groff -man -ww -z ${PAGE} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "groff on ${PAGE} (exit ${rc}):\n${out}${err}")
endif()
