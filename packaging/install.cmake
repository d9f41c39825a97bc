# `cmake --install` gives a launchable application: the program with the exact solver beside it
# (where the exact mode looks first), the licence, its desktop entry and icons.
include(GNUInstallDirs)
install(TARGETS vorne vorne-solver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/com.brantex.vorne.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/icons/vorne.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME com.brantex.vorne.svg)
foreach(size 16 32 48 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/icons/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME com.brantex.vorne.png)
endforeach()

set(CPACK_PACKAGE_NAME vorne)
set(CPACK_PACKAGE_VENDOR BRANTEX)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Emploi du temps et suivi académique des établissements")
set(CPACK_PACKAGE_CONTACT "BRANTEX")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The package carries stripped programs: the symbols stay in the build tree.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
