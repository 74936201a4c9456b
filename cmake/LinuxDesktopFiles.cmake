# What the Linux desktop finds the program by, installed where the freedesktop.org and
# Debian conventions look: the program, its desktop entry, its icon (the scalable drawing and
# its renders), the AppStream metainfo, the manual page, and the copyright and changelog.
set(generated ${PROJECT_BINARY_DIR}/desktop)
configure_file(${linux_resources}/${SPANULO_APP_ID}.metainfo.xml.in
               ${generated}/${SPANULO_APP_ID}.metainfo.xml @ONLY)
configure_file(${linux_resources}/spanulo.1.in ${generated}/spanulo.1 @ONLY)
configure_file(${linux_resources}/copyright.in ${generated}/copyright @ONLY)

# Compressed as Debian's tools compress them: no name and no time in the gzip header.
set(compressed)
foreach(file ${generated}/spanulo.1 ${linux_resources}/changelog)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${generated}/${name}.gz
    COMMAND gzip -9 --no-name --stdout ${file} > ${generated}/${name}.gz
    DEPENDS ${file}
    VERBATIM)
  list(APPEND compressed ${generated}/${name}.gz)
endforeach()
add_custom_target(spanulo_desktop_files ALL DEPENDS ${compressed})

install(TARGETS spanulo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compilers' .comment notes are of no use to anyone running the program, and Debian's own
# packaging takes them out too.
install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/spanulo\"
  COMMAND_ERROR_IS_FATAL ANY)")

install(FILES ${linux_resources}/${SPANULO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${SPANULO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${SPANULO_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS SPANULO_ICON_SIZES)
  spanulo_icon_render(render ${size})
  install(FILES ${render} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${generated}/spanulo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${generated}/copyright ${generated}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/spanulo) # named after the package
