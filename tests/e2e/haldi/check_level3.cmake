# cmake -DGAME=... -DSCRIPT=... -DOUT=... -P check_level3.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../trace_check.cmake)
run_script_headless()

# The id a looped sound was played with, and that the same id is stopped.
function(expect_loop_stopped file)
  foreach(l IN LISTS lines)
    if(l MATCHES "\"file\":\"${file}\",\"loop\":true,\"id\":([0-9]+)")
      set(id ${CMAKE_MATCH_1})
      break()
    endif()
  endforeach()
  if(NOT id)
    message(FATAL_ERROR "${file} was never played looped")
  endif()
  expect_count("\"type\":\"sound_stop\",\"id\":${id}}" 1 "${file} (id ${id}) is stopped by its id once")
endfunction()

expect_count("\"key\":\"Level_Open\\[3\\]\",\"value\":true" 1 "the video unlocks level 3 once")
expect_count("\"type\":\"scene\",\"name\":\"Haldi_Making_View\",\"how\":\"replace\",\"transition\":\"page_forward\"" 1
             "the making scene is entered once, by a forward page turn")
expect_count("\"type\":\"scene\",\"name\":\"Haldi_Remove_View\",\"how\":\"replace\",\"transition\":\"slide_in_right\",\"duration\":1}" 1
             "the removal scene slides in from the right once, over 1 s")
expect_order("the road"
  "\"method\":\"ShowRewardedVideo\""
  "\"key\":\"Level_Open\\[3\\]\",\"value\":true"
  "\"name\":\"Haldi_Making_View\""
  "\"file\":\"Water_drop.mp3\",\"loop\":true"
  "\"file\":\"MIx_stir.mp3\",\"loop\":true"
  "\"name\":\"Haldi_Remove_View\""
  "\"file\":\"cream_apply.mp3\""
  "\"file\":\"Appriciation_"
  "\"file\":\"Sparkle_SFx.mp3\""
  "\"file\":\"Soap_Rub.mp3\""
  "\"file\":\"Appriciation_"
  "\"file\":\"Sparkle_SFx.mp3\""
  "\"file\":\"View_Complete_Sfx.mp3\""
  "\"method\":\"ShowFullScreenAd\""
  "\"name\":\"Bridal_Spa_View\"")
expect_loop_stopped("Water_drop.mp3")
expect_loop_stopped("MIx_stir.mp3")
expect_count("\"file\":\"View_Complete_Sfx.mp3\"" 1 "the level completes once")
expect_count("\"method\":\"ShowFullScreenAd\"" 1 "next from level 3 shows an advertisement")
expect_count("\"type\":\"scene\",\"name\":\"Loading_Screen\"" 4 "menu, selection, level 3 and level 4 through the loading screen")
expect_count("\"type\":\"exit\"" 0 "the game never ends itself")

foreach(shot level3_locked level3_reward_popup level3_unlocked level3_making_start level3_powder_1 level3_carrying
             level3_rose_water level3_spoon level3_stirring level3_leaving level3_removal_start level3_painting
             level3_painted level3_washing level3_complete level3_next_loading level3_level4)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "missing screenshot ${shot}.png")
  endif()
endforeach()
message(STATUS "level 3 played through; screenshots in ${OUT}")
