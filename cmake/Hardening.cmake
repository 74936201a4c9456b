# The distribution's hardening, as its own packages are built: dpkg-buildflags with every
# hardening feature on (on Debian 12: fortified functions, the stack protector, format
# checks, full RELRO with immediate binding; Debian's compiler makes position-independent
# executables by itself). Only the native build that makes the package
# takes them: a sanitizer build instruments the same functions its own way.
if(CMAKE_CROSSCOMPILING OR SPANULO_SANITIZERS OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
find_program(SPANULO_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

# spanulo_buildflags(<variable> <CPPFLAGS|CXXFLAGS|LDFLAGS>): the distribution's flags for
# hardening alone; optimisation, debug information and path maps stay the build's own.
function(spanulo_buildflags variable kind)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${SPANULO_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O|g|f[a-z]*-prefix-map=)")
  set(${variable} ${flags} PARENT_SCOPE)
endfunction()

spanulo_buildflags(preprocessor CPPFLAGS)
spanulo_buildflags(compiler CXXFLAGS)
spanulo_buildflags(linker LDFLAGS)
add_compile_options(${preprocessor} ${compiler})
add_link_options(${linker})
