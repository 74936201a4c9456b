# Builds of the same sources in different directories give the same bytes: the debug
# information and __FILE__ name no build path (the build tree's own map comes last, so it
# wins for a build tree inside the sources), and a Windows executable carries no link time.
# The maps are given to the link as well: code optimised at link time is compiled there, in
# the build directory.
set(SPANULO_PREFIX_MAPS -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                        -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
add_compile_options(${SPANULO_PREFIX_MAPS})
add_link_options(${SPANULO_PREFIX_MAPS})
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
