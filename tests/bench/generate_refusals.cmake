# `vorne-bench generate` refuses bad input with one line on stderr and exit status 2.
# Run as: cmake -DBENCH=<vorne-bench> -DWORK=<scratch folder> -P generate_refusals.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/broken.json "{\"name\": ")

# One case per element: its arguments, separated by `|`.
set(cases
  "${WORK}/missing.json"
  "${WORK}/broken.json"
  "--school|no-such-school"
  "--school|cem-small|--seed|one"
  "--school|cem-small|--attempts|0"
  "--school|cem-small|--budget|-1"
  "--school|cem-small|--colour|red"
  "--school|cem-small|--impossible|never"
  "--school|cem-small|--seed"
  "${WORK}/broken.json|--school|cem-small"
  ""
)
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" arguments "${case}")
  execute_process(COMMAND ${BENCH} generate ${arguments}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  string(REGEX MATCHALL "\n" line_ends "${err}")
  list(LENGTH line_ends lines)
  if(NOT status EQUAL 2 OR NOT lines EQUAL 1 OR NOT out STREQUAL "")
    string(APPEND failures "generate ${case}: status ${status}, stderr `${err}`, stdout `${out}`\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
