# `cmake --install` gives a launchable application: the program with the exact solver beside it
# (where the exact mode looks first), the licence, its desktop entry and icons.
include(GNUInstallDirs)
install(TARGETS vorne vorne-solver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Debian's machine-readable notices of everything the programs carry (ui/CMakeLists.txt).
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# A native package's changelog, compressed as Debian keeps it.
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND sh -c "gzip -9n -c '${PROJECT_SOURCE_DIR}/packaging/changelog' > '${PROJECT_BINARY_DIR}/packaging/changelog.gz'"
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(vorne_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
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
# The long description: one paragraph in French, one in English, in lines Debian reads on an
# 80-column screen (CPack indents each line and writes the empty line between them as " .").
set(CPACK_PACKAGE_DESCRIPTION [=[
VORNE est l'application de bureau avec laquelle l'administration d'un
établissement scolaire du Sénégal (CEM, lycée ou les deux) prépare et
conduit son année : grille horaire, enseignants, matières, salles, classes,
cours et règles ; génération et retouche de l'emploi du temps, suivi
quotidien des enseignements, surveillance des évaluations, import des
emplois du temps PLANETE, documents PDF et Word imprimables, sauvegardes
automatiques.

VORNE is the desktop application with which the administration of a school
in Senegal (a CEM, a lycée or both) prepares and runs its school year:
weekly grid, teachers, subjects, rooms, classes, courses and rules;
timetable generation and editing by hand, daily follow-up of teaching, exam
invigilation, import of PLANETE timetables, printable PDF and Word
documents, automatic backups.]=])
set(CPACK_PACKAGE_CONTACT "BRANTEX <vorne@brantex.sn>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "BRANTEX <vorne@brantex.sn>")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The package carries stripped programs: the symbols stay in the build tree.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
