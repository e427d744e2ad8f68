# What `make install` puts outside the program itself: the desktop entry, which registers the
# image types the program opens, and the application icon. The prefix is CMAKE_INSTALL_PREFIX
# (`make install PREFIX=...`).
include(GNUInstallDirs)

set(QUORVEL_APP_ID org.quorvel.Quorvel)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../packaging/${QUORVEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../resources/icons/quorvel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${QUORVEL_APP_ID}.svg)
