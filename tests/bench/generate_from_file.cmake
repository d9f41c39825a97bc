# A school written to a project file and read back by `vorne-bench generate FILE` gives the same
# run as the school made in memory, when both pin the seed: the file path reads the whole
# document, and the seed pins the run.
# Run as: cmake -DBENCH=<vorne-bench> -DWORK=<scratch folder> -P generate_from_file.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(school ${WORK}/mixte-small.json)
set(run --seed 3 --attempts 2 --budget 0 --quality 0)

function(last_line_without_seconds variable)
  execute_process(COMMAND ${BENCH} generate ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "generate ${ARGN}: status ${status}, stderr `${err}`")
  endif()
  set(last_line
    "\nplaced=([0-9]+/[0-9]+ hard=[0-9]+ penalty=[0-9]+) seconds=[0-9]+\\.[0-9][0-9]\n$")
  if(NOT out MATCHES "${last_line}")
    message(FATAL_ERROR "generate ${ARGN}: no final line in `${out}`")
  endif()
  set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${BENCH} school mixte-small --seed 3 --out ${school}
  RESULT_VARIABLE status TIMEOUT 30)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "school mixte-small: status ${status}")
endif()
last_line_without_seconds(from_file ${school} ${run})
last_line_without_seconds(in_memory --school mixte-small ${run})
last_line_without_seconds(again --school mixte-small ${run})
if(NOT from_file STREQUAL in_memory OR NOT again STREQUAL in_memory)
  message(FATAL_ERROR "file `${from_file}`, memory `${in_memory}`, again `${again}`")
endif()
