# Runs the game headless on a fresh store and compares its store dump with the expected one.
# -DEXE=... -DSTORE=... -DEXPECTED=... -DOUT=...
file(REMOVE "${STORE}" "${STORE}.old" "${STORE}.tmp")
execute_process(COMMAND "${EXE}" --headless --seconds 3 --store "${STORE}" --dump-store
  OUTPUT_FILE "${OUT}" ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "shaadi-saga exited with ${rc}: ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}" "${EXPECTED}" RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  file(READ "${OUT}" got)
  message(FATAL_ERROR "store dump differs from ${EXPECTED}:\n${got}")
endif()
