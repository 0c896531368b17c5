# What `cmake --install` puts under the prefix: the programs in bin, what they read in
# share/cavora (they look for it in ../share/cavora seen from their own folder), and the
# desktop integration: the menu entry, the icon and the document type of *.kvx files.
include(GNUInstallDirs)
if(NOT CMAKE_INSTALL_BINDIR STREQUAL "bin" OR NOT CMAKE_INSTALL_DATADIR STREQUAL "share")
  message(WARNING "The installed programs look for their data in ../share/cavora beside "
                  "their own folder; with other install folders they will not find it.")
endif()
set(CAVORA_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/cavora)

install(TARGETS cavora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/Data/library.idb DESTINATION ${CAVORA_INSTALL_DATA}/Data)

if(CAVORA_BUILD_GUI)
  install(TARGETS cavora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/data/help/Cavora.rtf DESTINATION ${CAVORA_INSTALL_DATA})
  install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/cavora.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/cavora.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # The menu entry names the installed program by its full path, known only once the prefix
  # of this install is.
  install(CODE "
    set(CAVORA_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/data/desktop/cavora.desktop.in\")
    set(CAVORA_DESKTOP_OUT \"${CMAKE_BINARY_DIR}/cavora.desktop\")
    set(CAVORA_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/cavora\")
    set(CAVORA_APPLICATIONS \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")")
  install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake)
endif()
