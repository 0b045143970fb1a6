# cmake -DGAME=... -DSCRIPT=... -DOUT=... -P check_level1.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${GAME} --headless --script ${SCRIPT} --trace ${OUT}/trace.jsonl --store ${OUT}/store.txt --seed 3
  WORKING_DIRECTORY ${OUT}
  RESULT_VARIABLE rc
  OUTPUT_FILE ${OUT}/stdout.txt
  ERROR_FILE ${OUT}/stderr.txt)
if(NOT rc EQUAL 0)
  file(READ ${OUT}/stderr.txt err)
  message(FATAL_ERROR "the game exited with ${rc}:\n${err}")
endif()
file(STRINGS ${OUT}/trace.jsonl lines)

function(count pattern out)
  set(n 0)
  foreach(l IN LISTS lines)
    if(l MATCHES "${pattern}")
      math(EXPR n "${n} + 1")
    endif()
  endforeach()
  set(${out} ${n} PARENT_SCOPE)
endfunction()

function(expect_count pattern want what)
  count("${pattern}" n)
  if(NOT n EQUAL want)
    message(FATAL_ERROR "${what}: expected ${want}, found ${n} lines matching ${pattern}")
  endif()
endfunction()

expect_count("\"type\":\"scene\",\"name\":\"Dating_View\",\"how\":\"replace\"" 1 "the date is entered once")
expect_count("\"type\":\"scene\",\"name\":\"Dot_connect\",\"how\":\"push\"" 1 "the dots are pushed once")
expect_count("\"type\":\"scene\",\"name\":\"Dating_View\",\"how\":\"pop\"" 1 "the dots pop once")
expect_count("\"file\":\"View_Complete_Sfx.mp3\"" 1 "the level completes once")
expect_count("\"method\":\"ShowFullScreenAd\"" 1 "next from level 1 shows an advertisement")
expect_count("\"type\":\"scene\",\"name\":\"(Interim:)?Card_Decoration\"" 1 "next leads to level 2")
expect_count("\"type\":\"exit\"" 0 "the game never ends itself")

foreach(shot level1_date_start level1_carrying level1_dots_half level1_dots_done level1_heart_filling
             level1_complete level1_next_loading level1_level2)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "missing screenshot ${shot}.png")
  endif()
endforeach()
message(STATUS "level 1 played through; screenshots in ${OUT}")
