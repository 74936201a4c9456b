# Every target of ours compiles with the same strict warnings; third-party sources
# (GoogleTest built from Debian's sources) do not get them.
function(spanulo_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Werror)
  spanulo_size_options(${target})
  if(WIN32)
    # UTF-8 in, UTF-16 at the Windows API boundary; no ANSI code page anywhere.
    target_compile_definitions(${target} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                                 _WIN32_WINNT=0x0601)
  endif()
endfunction()
