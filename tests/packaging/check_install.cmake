# Installs the build into PREFIX, stripped as the package is, and checks what a user's machine
# gets: both programs side by side, runnable, and the licence.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --strip
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file bin/vorne bin/vorne-solver share/doc/vorne/LICENSE.txt share/doc/vorne/copyright
             share/applications/com.brantex.vorne.desktop)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()
# The installed solver answers a garbage problem as the exact mode expects: status 2.
file(WRITE ${PREFIX}/probleme.json "probleme")
execute_process(COMMAND ${PREFIX}/bin/vorne-solver ${PREFIX}/probleme.json ${PREFIX}/resultat.json 10
                RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 2 OR NOT error MATCHES "illisible")
  message(FATAL_ERROR "the installed solver answered ${status}: ${error}")
endif()
file(READ ${PREFIX}/share/doc/vorne/LICENSE.txt licence)
if(NOT licence MATCHES "CaDiCaL")
  message(FATAL_ERROR "the licence does not name CaDiCaL")
endif()
file(REMOVE_RECURSE ${PREFIX})
