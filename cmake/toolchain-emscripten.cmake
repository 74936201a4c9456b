# The browser: WebAssembly from Debian's emscripten package (clang 14), run by a browser or,
# for the tests, by Node.js.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# em++ runs its JavaScript steps under node, which finds Debian's acorn only through
# NODE_PATH when the machine's node is not Debian's own. Every compile and link takes it, so
# that the build works from any shell, not only from the preset.
set(spanulo_node_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER ${spanulo_node_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${spanulo_node_env})

# Errors are C++ exceptions, and handlers catch them: catching is off in emscripten's default.
# WebAssembly's own exceptions, which every engine the page runs in has: a fifth smaller
# module than emscripten's JavaScript ones, which wrap every call that may throw.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
# What the page downloads is the program: as small as the compiler makes it, across units.
# In the cache before CMake fills it, so that its own -Os does not come after.
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -flto -DNDEBUG" CACHE STRING "Flags of a MinSizeRel build")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")

# Node 18 and later have fetch(), and the loader of emscripten 3.1.6 then fetches the .wasm
# by its file path, which fetch() refuses; without it, the loader reads the file.
find_program(SPANULO_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SPANULO_NODE} --no-experimental-fetch)

# wasm-ld takes whole archives as GNU ld does; CMake knows it of no Emscripten linker yet.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
