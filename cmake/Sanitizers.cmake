# Sanitizer builds. SPANULO_SANITIZERS lists what -fsanitize= takes ("address,undefined,
# float-cast-overflow": g++'s "undefined" leaves out the conversion of a double to an integer
# that cannot hold it, which clang's includes; the fuzzing build adds "fuzzer-no-link").
# Every target is instrumented, so that a fault that crosses from one of our libraries into
# another is seen on both sides; the first report ends the test that made it.
set(SPANULO_SANITIZERS "" CACHE STRING
    "Sanitizers for every target, as -fsanitize= takes them; empty for none")

if(SPANULO_SANITIZERS)
  add_compile_options(-fsanitize=${SPANULO_SANITIZERS} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${SPANULO_SANITIZERS})

  # The run-time options reach every test through the build's CTest file rather than a
  # test preset alone, so that the combined run of scripts/test.sh has them too. Options
  # the caller has set already come last and win.
  set(SPANULO_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/SanitizerOptions.cmake.in
                 ${CMAKE_BINARY_DIR}/SanitizerOptions.cmake @ONLY)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
               ${CMAKE_BINARY_DIR}/SanitizerOptions.cmake)
endif()
