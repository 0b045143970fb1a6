# Runs one spa script headless and checks its trace: the spa scene was entered, the level
# completed exactly once, and the screenshots were written.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${EXE} --headless --script ${SCRIPT} --trace ${OUT}/trace.jsonl --store ${OUT}/store.txt
  WORKING_DIRECTORY ${OUT}
  RESULT_VARIABLE rc
  OUTPUT_QUIET ERROR_FILE ${OUT}/stderr.txt)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "shaadi-saga exited with ${rc}; see ${OUT}/stderr.txt")
endif()
file(STRINGS ${OUT}/trace.jsonl scenes REGEX "\"type\":\"scene\"")
if("${WHO}" STREQUAL "bride")
  set(scene Bridal_Spa_View)
else()
  set(scene Groom_Spa_View)
endif()
string(FIND "${scenes}" "\"name\":\"${scene}\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${scene} was never entered; scenes: ${scenes}")
endif()
file(STRINGS ${OUT}/trace.jsonl fanfare REGEX "\"file\":\"View_Complete_Sfx.mp3\"")
list(LENGTH fanfare n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "the level completed ${n} times, expected once")
endif()
foreach(shot start midway complete)
  if(NOT EXISTS ${OUT}/spa_${WHO}_${shot}.png)
    message(FATAL_ERROR "missing screenshot spa_${WHO}_${shot}.png")
  endif()
endforeach()
