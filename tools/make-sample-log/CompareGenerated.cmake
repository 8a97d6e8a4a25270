# cmake -DGENERATOR=... [-DARGS=...] -DOUTPUT=... -DEXPECTED=... [-DDOC=...] -P CompareGenerated.cmake
# Runs the generator into OUTPUT and fails when it differs from EXPECTED, a
# committed generated file.  DOC names the page that says how to regenerate
# it (default docs/convert.md).
if(NOT DOC)
  set(DOC docs/convert.md)
endif()
get_filename_component(_tool ${GENERATOR} NAME)
if(ARGS)
  execute_process(COMMAND ${GENERATOR} ${ARGS} ${OUTPUT} RESULT_VARIABLE rc)
else()
  execute_process(COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE rc)
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${EXPECTED} is not what ${_tool} makes now; regenerate it (see ${DOC})")
endif()
