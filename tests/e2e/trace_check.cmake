# What the end-to-end trace checks share: the game run headless on a script, and functions
# over the lines of its trace. Include it from a check run as
#   cmake -DGAME=... -DSCRIPT=... -DOUT=... -P check_....cmake
# and call run_script_headless() first; it leaves the trace's lines in `lines`.

macro(run_script_headless)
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
endmacro()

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

function(expect_at_least pattern want what)
  count("${pattern}" n)
  if(n LESS want)
    message(FATAL_ERROR "${what}: expected at least ${want}, found ${n} lines matching ${pattern}")
  endif()
endfunction()

# The line numbers of the first trace line matching each pattern, which must come in order.
function(expect_order what)
  set(last -1)
  foreach(pattern IN LISTS ARGN)
    set(i 0)
    set(found -1)
    foreach(l IN LISTS lines)
      if(i GREATER last AND l MATCHES "${pattern}")
        set(found ${i})
        break()
      endif()
      math(EXPR i "${i} + 1")
    endforeach()
    if(found LESS 0)
      message(FATAL_ERROR "${what}: nothing matching ${pattern} after line ${last}")
    endif()
    set(last ${found})
  endforeach()
endfunction()

# The game time of the first line matching a pattern, or -1.
function(first_time pattern out)
  set(${out} -1 PARENT_SCOPE)
  foreach(l IN LISTS lines)
    if(l MATCHES "${pattern}")
      string(REGEX MATCH "\"t\":([0-9.]+)" _ "${l}")
      set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()
