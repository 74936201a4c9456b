# The desktop icon is drawn once, as a scalable image. The sizes icon themes and window icons
# take are rendered from it at build time with rsvg-convert (librsvg2-bin), so that no
# committed picture can drift from the drawing; rsvg-convert writes the same bytes for the
# same drawing, so the renders leave the package reproducible.
find_program(SPANULO_RSVG_CONVERT rsvg-convert REQUIRED)
set(SPANULO_ICON_SVG ${PROJECT_SOURCE_DIR}/resources/linux/icons/${SPANULO_APP_ID}.svg)
set(SPANULO_ICON_SIZES 16 24 32 48 64 128 256)
if(SPANULO_BACKEND STREQUAL "web")
  set(SPANULO_ICON_SIZES 192 512) # what a web app's manifest offers an installed page
endif()
set(SPANULO_ICONS_DIR ${PROJECT_BINARY_DIR}/icons)

set(renders)
foreach(size IN LISTS SPANULO_ICON_SIZES)
  set(render ${SPANULO_ICONS_DIR}/${size}/${SPANULO_APP_ID}.png)
  add_custom_command(OUTPUT ${render}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SPANULO_ICONS_DIR}/${size}
    COMMAND ${SPANULO_RSVG_CONVERT} --width ${size} --height ${size} --output ${render}
            ${SPANULO_ICON_SVG}
    DEPENDS ${SPANULO_ICON_SVG}
    COMMENT "Rendering the ${size} x ${size} icon"
    VERBATIM)
  list(APPEND renders ${render})
endforeach()
add_custom_target(spanulo_icons ALL DEPENDS ${renders})

# spanulo_icon_render(<variable> <size>): the path of the render of that size.
function(spanulo_icon_render variable size)
  set(${variable} ${SPANULO_ICONS_DIR}/${size}/${SPANULO_APP_ID}.png PARENT_SCOPE)
endfunction()
