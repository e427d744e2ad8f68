# What `make install` puts outside the program itself: the desktop entry, which registers the
# image types the program opens, the application icon and the help movies. The prefix is CMAKE_INSTALL_PREFIX
# (`make install PREFIX=...`).
include(GNUInstallDirs)

set(QUORVEL_APP_ID org.quorvel.Quorvel)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../packaging/${QUORVEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../resources/icons/quorvel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUORVEL_APP_ID}.svg)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/../videos/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvel/videos
        FILES_MATCHING PATTERN "*.mov")
