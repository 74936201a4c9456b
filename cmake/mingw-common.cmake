# Shared by both MinGW-w64 toolchains. The posix thread flavour of the compiler gives the
# standard library its full thread support; everything is linked statically, so the
# executables import only Windows system DLLs.
set(CMAKE_C_COMPILER ${SPANULO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SPANULO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SPANULO_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${SPANULO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Tests run under Wine, in the prefix the test script prepares.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
