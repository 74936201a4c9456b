# A small program. Every function and datum in a section of its own, so that the linker can
# drop what nothing calls; the program optimised across its units at link time; no padding
# to align code, and no hot and cold halves of functions, which only a profile could tell
# apart; only the smallest functions inlined. (-Os would say much of this at once, but GCC
# 12 fails on it when optimising at link time.) The libraries carry the ordinary code beside
# the intermediate one, so that the tests link them without optimising across units again.
option(SPANULO_LINK_TIME_OPTIMIZATION "Optimise the programs across their units" ON)

set(SPANULO_SIZE_FLAGS -ffunction-sections -fdata-sections -fno-reorder-blocks-and-partition
    -fno-align-functions -fno-align-jumps -fno-align-loops -fno-align-labels -finline-limit=10)

# Everything else links the ordinary code: the linker plugin would take the intermediate one
# even there, and on Windows it then clashes with the same template code in GoogleTest.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND SPANULO_LINK_TIME_OPTIMIZATION
   AND NOT SPANULO_SANITIZERS)
  add_link_options(-fno-use-linker-plugin)
endif()

function(spanulo_size_options target)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  target_compile_options(${target} PRIVATE ${SPANULO_SIZE_FLAGS})
  if(SPANULO_LINK_TIME_OPTIMIZATION AND NOT SPANULO_SANITIZERS)
    target_compile_options(${target} PRIVATE -flto=auto -ffat-lto-objects)
  endif()
endfunction()

# For a program that ships: what the units left unused goes at link time, and the code is
# made there with the same flags.
function(spanulo_program_size_options target)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  target_link_options(${target} PRIVATE -Wl,--gc-sections)
  if(SPANULO_LINK_TIME_OPTIMIZATION AND NOT SPANULO_SANITIZERS)
    target_link_options(${target} PRIVATE -flto=auto -fuse-linker-plugin ${SPANULO_SIZE_FLAGS})
  endif()
endfunction()
