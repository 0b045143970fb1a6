# cmake -DGAME=... -DSCRIPT=... -DOUT=... -P check_level14.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../trace_check.cmake)
run_script_headless()

# The scenes in the order they were entered, as name/how, from the level selection on.
set(road "")
set(fanfare_at_scene -1)
set(scene_count 0)
set(in_level FALSE)
set(taps 0)
set(sparkles 0)
set(praises 0)
foreach(l IN LISTS lines)
  if(l MATCHES "\"name\":\"Mandap_Decoration\",\"how\":\"replace\"")
    set(in_level TRUE)
  endif()
  if(in_level AND l MATCHES "\"file\":\"Tap_Sound.mp3\"")
    math(EXPR taps "${taps} + 1")
  elseif(in_level AND l MATCHES "\"file\":\"Sparkle_SFx.mp3\"")
    math(EXPR sparkles "${sparkles} + 1")
  elseif(in_level AND l MATCHES "\"file\":\"Appriciation")
    math(EXPR praises "${praises} + 1")
  endif()
  if(l MATCHES "\"type\":\"scene\",\"name\":\"([^\"]+)\",\"how\":\"([a-z]+)\",\"transition\":\"([a-z_]+)\",\"duration\":([0-9.]+)")
    list(APPEND road "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}/${CMAKE_MATCH_3}/${CMAKE_MATCH_4}")
    math(EXPR scene_count "${scene_count} + 1")
  elseif(l MATCHES "\"file\":\"View_Complete_Sfx.mp3\"")
    if(NOT fanfare_at_scene EQUAL -1)
      message(FATAL_ERROR "the level completed more than once")
    endif()
    set(fanfare_at_scene ${scene_count})
  elseif(l MATCHES "\"method\":\"ShowFullScreenAd\"")
    message(FATAL_ERROR "next from level 14 shows no advertisement: ${l}")
  elseif(l MATCHES "\"type\":\"exit\"")
    message(FATAL_ERROR "the game ended itself: ${l}")
  endif()
endforeach()

list(FIND road "Level_Screen/replace/page_forward/0.7" first)
if(first EQUAL -1)
  message(FATAL_ERROR "the level selection was never shown: ${road}")
endif()
list(SUBLIST road ${first} -1 played)
set(expected
  "Level_Screen/replace/page_forward/0.7"
  "Loading_Screen/replace/page_forward/0.7"
  "Mandap_Decoration/replace/page_forward/0.7"
  "Hastmelap_View/push/page_forward/1"
  "Mandap_Decoration/pop/none/0"
  "Sindhoor_Popup/push/page_forward/1"
  "Mandap_Decoration/pop/none/0"
  "Level_Screen/replace/page_forward/0.7")
if(NOT played STREQUAL expected)
  string(REPLACE ";" "\n  " got "${played}")
  message(FATAL_ERROR "the road through level 14 was:\n  ${got}")
endif()
# The fanfare comes after the second pop and before the next button leaves.
list(LENGTH road total)
math(EXPR before_next "${total} - 1")
if(NOT fanfare_at_scene EQUAL before_next)
  message(FATAL_ERROR "the completion fanfare came after scene ${fanfare_at_scene}, expected ${before_next}")
endif()

# From the mandap on: its 8 tool taps and garland picks, 5 hastmelap taps, the sindoor's
# tool and the next button; a star burst for each tilak, garland, the bandhan, each picture,
# the mangalsutra, the full sindoor line, the mark and the phera.
if(NOT taps EQUAL 15)
  message(FATAL_ERROR "expected 15 taps that took in level 14, found ${taps}")
endif()
if(NOT sparkles EQUAL 14)
  message(FATAL_ERROR "expected 14 star bursts in level 14, found ${sparkles}")
endif()
# Each of them with one spoken praise.
if(NOT praises EQUAL 14)
  message(FATAL_ERROR "expected 14 spoken praises in level 14, one with each star burst, found ${praises}")
endif()

foreach(shot level14_start level14_tilak level14_carrying level14_bandhan level14_melap_turn level14_melap_three
             level14_melap_done level14_sindoor_half level14_sindoor_full level14_sindoor_mark level14_phera
             level14_phera_dissolving level14_complete level14_next)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "missing screenshot ${shot}.png")
  endif()
endforeach()
message(STATUS "level 14 played through; screenshots in ${OUT}")
