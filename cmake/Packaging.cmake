# Installation and packages: on Linux the program with its desktop entry, icons, AppStream
# metainfo, manual page, copyright and changelog in their standard places, packed as a .deb;
# on Windows Spanulo.exe, packed as a .zip.
include(GNUInstallDirs)
set(linux_resources ${PROJECT_SOURCE_DIR}/resources/linux)

# What the package says of the project, each in this one place. No licence has been granted
# for the program, so the copyright file says so rather than name one.
set(SPANULO_RELEASE_DATE 2026-12-22)
set(SPANULO_HOMEPAGE https://spanulo.invalid)
set(SPANULO_MAINTAINER "The Spanulo developers <developers@spanulo.invalid>")
set(SPANULO_LICENSE LicenseRef-proprietary)
set(SPANULO_LICENSE_TEXT " All rights reserved: no licence to copy, change or distribute the\n"
                         " program is granted.")
string(CONCAT SPANULO_LICENSE_TEXT ${SPANULO_LICENSE_TEXT})

# The packages' time stamps: SOURCE_DATE_EPOCH where the builder sets it, otherwise the time
# of the commit the sources come from, read when the package is made.
set(SPANULO_SOURCE_DIR ${PROJECT_SOURCE_DIR})
configure_file(${PROJECT_SOURCE_DIR}/cmake/PackageTimeStamps.cmake.in
               ${PROJECT_BINARY_DIR}/PackageTimeStamps.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/PackageTimeStamps.cmake)

if(WIN32)
  install(TARGETS spanulo RUNTIME DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
elseif(SPANULO_BACKEND STREQUAL "web")
  # The page's folder as it is served: spanulo-<version>-web.zip.
  install(DIRECTORY ${CMAKE_BINARY_DIR}/page/ DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_SYSTEM_NAME web)
else()
  include(${PROJECT_SOURCE_DIR}/cmake/LinuxDesktopFiles.cmake)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SPANULO_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SPANULO_HOMEPAGE})
  # The dependencies are the libraries the program links (found by dpkg-shlibdeps); the X11
  # and offscreen platform plugins ship in libqt6gui6 itself, so that is all the program needs
  # to start. On a Wayland session Qt takes the Wayland plugin where it is installed, and X11
  # through XWayland where not. The condensed DejaVu face is the one whose widths come
  # closest to those the layout was made for.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-dejavu-extra")
endif()

# The page's module is built small already, and binutils know no WebAssembly.
if(NOT SPANULO_BACKEND STREQUAL "web")
  set(CPACK_STRIP_FILES ON)
endif()
set(CPACK_PACKAGE_NAME spanulo)
set(CPACK_PACKAGE_VENDOR "The Spanulo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Days between two dates, and the time between two times of day")
set(CPACK_PACKAGE_DESCRIPTION
    "Spanulo is a small dialog that answers two questions at once: how many\n"
    "calendar days lie between two dates, and how far apart two times of day are,\n"
    "shown as whole hours, total minutes, total seconds and total milliseconds.\n"
    "Dates and times are shown and typed in the formats of the user's locale.")
string(CONCAT CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
include(CPack)
