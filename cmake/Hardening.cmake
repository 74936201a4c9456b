# The distribution's hardening, as Debian's dpkg-buildflags gives it for a package with every
# hardening feature on: fortified C library calls, stack protection, the relocations read-only
# and bound at start. Debian's compiler makes position-independent executables by itself.
# Not in the sanitizer builds, whose run-times do the checking and replace the fortified calls.
if(NOT WIN32 AND NOT SPANULO_SANITIZERS)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  add_compile_definitions(_FORTIFY_SOURCE=2)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# The same sources give the same programs wherever they are built: paths in the debug
# information and in assertion texts are relative to the source tree, and nothing records the
# time of the build (see SOURCE_DATE_EPOCH for the packages' time stamps).
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
if(WIN32)
  # A PE file records its link time unless told not to.
  add_link_options(LINKER:--no-insert-timestamp)
endif()
