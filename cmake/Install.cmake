# What `make install` puts outside the program itself: the desktop entry, which registers the
# image types the program opens, the hidden entry that brings "quorvel:" addresses (web sign-in
# callbacks) to the program, the application icon and the help movies. The prefix is
# CMAKE_INSTALL_PREFIX (`make install PREFIX=...`).
include(GNUInstallDirs)

set(QUORVEL_APP_ID org.quorvel.Quorvel)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../packaging/${QUORVEL_APP_ID}.desktop
              ${CMAKE_CURRENT_LIST_DIR}/../packaging/${QUORVEL_APP_ID}.Callback.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../resources/icons/quorvel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUORVEL_APP_ID}.svg)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/../videos/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvel/videos
        FILES_MATCHING PATTERN "*.mov")

# The desktop finds scheme and type handlers through the applications folder's cache: refresh it
# when the tool is there and the files went to their real place (not into a packager's DESTDIR).
install(CODE "set(quorvel_applications_dir \"${CMAKE_INSTALL_DATADIR}/applications\")")
install(CODE [[
  find_program(update_desktop_database update-desktop-database)
  if(update_desktop_database AND "$ENV{DESTDIR}" STREQUAL "")
    execute_process(COMMAND ${update_desktop_database} -q "${CMAKE_INSTALL_PREFIX}/${quorvel_applications_dir}")
  endif()
]])
