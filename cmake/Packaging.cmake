# Installation and packages: on Linux the program with its desktop entry, icons and
# AppStream metainfo in their standard places, packed as a .deb; on Windows Spanulo.exe,
# packed as a .zip.
include(GNUInstallDirs)
set(SPANULO_APP_ID org.spanulo.Spanulo)
set(linux_resources ${PROJECT_SOURCE_DIR}/resources/linux)

if(WIN32)
  install(TARGETS spanulo RUNTIME DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  install(TARGETS spanulo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The compiler's name and version stay behind: nothing reads them in an installed program.
  install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/spanulo\"
                COMMAND_ERROR_IS_FATAL ANY)")
  install(FILES ${linux_resources}/${SPANULO_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${linux_resources}/${SPANULO_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 32 64 128)
    install(FILES ${linux_resources}/icons/${size}/${SPANULO_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  # The manual page and the changelog as Debian keeps them: compressed, with no name or time
  # in the compressed file, so that two builds give the same bytes.
  set(compressed ${CMAKE_BINARY_DIR}/compressed)
  foreach(file spanulo.1 changelog)
    add_custom_command(OUTPUT ${compressed}/${file}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed}
      COMMAND gzip -9 -n -c ${linux_resources}/${file} > ${compressed}/${file}.gz
      DEPENDS ${linux_resources}/${file} VERBATIM)
  endforeach()
  add_custom_target(spanulo_compressed_docs ALL
                    DEPENDS ${compressed}/spanulo.1.gz ${compressed}/changelog.gz)
  install(FILES ${compressed}/spanulo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${compressed}/changelog.gz ${linux_resources}/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/spanulo)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Besides the libraries the program links: Qt's platform plugins, without which it cannot
  # open a window (libqt6gui6 only recommends them). Wayland's plugin, and the fonts the
  # layout is measured in, are welcome where the system has room for them.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-dejavu-core")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Spanulo developers <developers@spanulo.org>")
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Spanulo is a small dialog that answers two questions at once: how many
calendar days lie between two dates, and how far apart two times of day
are, shown as whole hours, total minutes, total seconds and total
milliseconds.
.
Dates and times are shown and typed in the user's own formats. Every
control is named for screen readers, and each new result is announced
with its caption.")
  set(CPACK_PACKAGE_HOMEPAGE_URL "https://spanulo.org/")
endif()

# The time stamps of the packages' files: the release's, from the changelog's last line.
file(STRINGS ${linux_resources}/changelog release_line REGEX "^ -- .*>  " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*>  " "" release_date "${release_line}")
execute_process(COMMAND date -u -d "${release_date}" +%s OUTPUT_VARIABLE SPANULO_RELEASE_EPOCH
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake.in
               ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)

set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_NAME spanulo)
set(CPACK_PACKAGE_VENDOR "The Spanulo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Days between two dates, and the time between two times of day")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
include(CPack)
