# Installation and packages: on Linux the program with its desktop entry, icons and
# AppStream metainfo in their standard places, packed as a .deb; on Windows Spanulo.exe,
# packed as a .zip.
include(GNUInstallDirs)
set(linux_resources ${PROJECT_SOURCE_DIR}/resources/linux)

if(WIN32)
  install(TARGETS spanulo RUNTIME DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  install(TARGETS spanulo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${linux_resources}/${SPANULO_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${linux_resources}/${SPANULO_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${SPANULO_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size IN LISTS SPANULO_ICON_SIZES)
    spanulo_icon_render(render ${size})
    install(FILES ${render} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Spanulo developers <developers@spanulo.invalid>")
endif()

set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_NAME spanulo)
set(CPACK_PACKAGE_VENDOR "The Spanulo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Days between two dates, and the time between two times of day")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
include(CPack)
