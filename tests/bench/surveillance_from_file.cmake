# A planned exam period saved with --out and planned again from the file gives the same seats:
# locked assignments, the first semester's minutes and the rules all travel in the document.
# Run as: cmake -DBENCH=<vorne-bench> -DWORK=<scratch folder> -P surveillance_from_file.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(saved ${WORK}/lycee-large-compositions.json)

function(figures_without_time variable)
  execute_process(COMMAND ${BENCH} surveillance ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "surveillance ${ARGN}: status ${status}, stderr `${err}`")
  endif()
  if(NOT out MATCHES "\n(sessions=[0-9]+ people=[0-9]+ seats=[0-9]+ filled=[0-9]+ missing=[0-9]+) ms=[0-9.]+\n$")
    message(FATAL_ERROR "surveillance ${ARGN}: no final line in `${out}`")
  endif()
  set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

figures_without_time(in_memory --school lycee-large --seed 2 --out ${saved})
figures_without_time(from_file ${saved} --period compositions-s2)
if(NOT from_file STREQUAL in_memory)
  message(FATAL_ERROR "file `${from_file}`, memory `${in_memory}`")
endif()
