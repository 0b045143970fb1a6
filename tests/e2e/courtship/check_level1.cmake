# cmake -DGAME=... -DSCRIPT=... -DOUT=... -P check_level1.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../trace_check.cmake)
run_script_headless()

expect_count("\"type\":\"scene\",\"name\":\"Dating_View\",\"how\":\"replace\"" 1 "the date is entered once")
expect_count("\"type\":\"scene\",\"name\":\"Dot_connect\",\"how\":\"push\"" 1 "the dots are pushed once")
expect_count("\"type\":\"scene\",\"name\":\"Dating_View\",\"how\":\"pop\"" 1 "the dots pop once")
expect_count("\"file\":\"View_Complete_Sfx.mp3\"" 1 "the level completes once")
expect_count("\"method\":\"ShowFullScreenAd\"" 1 "next from level 1 shows an advertisement")
expect_count("\"type\":\"scene\",\"name\":\"Card_Decoration\"" 1 "next leads to level 2")
expect_count("\"type\":\"exit\"" 0 "the game never ends itself")

foreach(shot level1_date_start level1_carrying level1_dots_half level1_dots_done level1_heart_filling
             level1_complete level1_next_loading level1_level2)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "missing screenshot ${shot}.png")
  endif()
endforeach()
message(STATUS "level 1 played through; screenshots in ${OUT}")
