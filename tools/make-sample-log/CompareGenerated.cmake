# cmake -DGENERATOR=... -DARGS=... -DOUTPUT=... -DEXPECTED=... -P CompareGenerated.cmake
# Runs the generator into OUTPUT and fails when it differs from EXPECTED.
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
  message(FATAL_ERROR "${EXPECTED} is not what make-sample-log makes now; regenerate it (see docs/convert.md)")
endif()
