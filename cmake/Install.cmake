# What `cmake --install` puts where (GNU layout), and the Debian package CPack makes of it
# (scripts/package.sh). The version comes from project(VERSION) alone.

include(GNUInstallDirs)

# One id for the desktop entry, the icon and the metainfo; src/app/main.cpp gives the window
# the same desktop file name. The drawing program names the icon files after it.
set(PLOVERA_APP_ID org.plovera.Plovera)
# The day this version was released, for the manual pages, the metainfo and the package's
# changelog. Change it together with the version.
set(PLOVERA_RELEASE_DATE 2026-12-13)
set(PLOVERA_MAINTAINER "Plovera developers <plovera@plovera.org>")
set(PLOVERA_HOMEPAGE "https://plovera.org")

set(PLOVERA_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(PLOVERA_GENERATED_DATA_DIR ${PROJECT_BINARY_DIR}/data)

install(TARGETS plovera-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PLOVERA_DATA_DIR}/bash-completion/plovera-cli
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Manual pages: roff with the version filled in, compressed as Debian installs them.
set(PLOVERA_MAN_PAGES plovera-cli)
if(PLOVERA_BUILD_GUI)
    list(APPEND PLOVERA_MAN_PAGES plovera)
endif()
find_program(PLOVERA_GZIP gzip REQUIRED)
set(PLOVERA_MAN_FILES)
foreach(page IN LISTS PLOVERA_MAN_PAGES)
    configure_file(${PLOVERA_DATA_DIR}/man/${page}.1.in
        ${PLOVERA_GENERATED_DATA_DIR}/man/${page}.1 @ONLY)
    # -n: no name or time stamp in the archive, so the same page gives the same bytes.
    add_custom_command(OUTPUT ${PLOVERA_GENERATED_DATA_DIR}/man/${page}.1.gz
        COMMAND ${PLOVERA_GZIP} -9nkf ${PLOVERA_GENERATED_DATA_DIR}/man/${page}.1
        DEPENDS ${PLOVERA_GENERATED_DATA_DIR}/man/${page}.1
        COMMENT "Compressing the manual page ${page}.1")
    list(APPEND PLOVERA_MAN_FILES ${PLOVERA_GENERATED_DATA_DIR}/man/${page}.1.gz)
endforeach()
add_custom_target(plovera_man_pages ALL DEPENDS ${PLOVERA_MAN_FILES})
install(FILES ${PLOVERA_MAN_FILES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence and the changelog where Debian looks for them.
execute_process(COMMAND date -u -R -d "${PLOVERA_RELEASE_DATE} 12:00"
    OUTPUT_VARIABLE PLOVERA_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PLOVERA_DATA_DIR}/changelog.in ${PLOVERA_GENERATED_DATA_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${PLOVERA_GENERATED_DATA_DIR}/changelog.gz
    COMMAND ${PLOVERA_GZIP} -9nkf ${PLOVERA_GENERATED_DATA_DIR}/changelog
    DEPENDS ${PLOVERA_GENERATED_DATA_DIR}/changelog)
add_custom_target(plovera_changelog ALL DEPENDS ${PLOVERA_GENERATED_DATA_DIR}/changelog.gz)
install(FILES ${PLOVERA_DATA_DIR}/copyright ${PLOVERA_GENERATED_DATA_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(PLOVERA_BUILD_GUI)
    install(TARGETS plovera RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PLOVERA_DATA_DIR}/${PLOVERA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    configure_file(${PLOVERA_DATA_DIR}/${PLOVERA_APP_ID}.metainfo.xml.in
        ${PLOVERA_GENERATED_DATA_DIR}/${PLOVERA_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${PLOVERA_GENERATED_DATA_DIR}/${PLOVERA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(DIRECTORY ${PLOVERA_DATA_DIR}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
    # The project file type (a shared-mime-info package), named in the desktop entry.
    install(FILES ${PLOVERA_DATA_DIR}/${PLOVERA_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${PLOVERA_APP_ID}.xml)
endif()

# The Debian package: everything above, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plovera)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${PLOVERA_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "keyword lists to search advertising campaign lists")
# CPack puts the summary above this as the package's synopsis line.
set(CPACK_PACKAGE_DESCRIPTION
    "Plovera turns a keyword list, campaign settings and a few text ads into the
bulk-import lists of a search advertising campaign: ad groups, keywords and ad
texts as tab-separated lists, or one import file for an ad platform.
.
The package holds the wizard window (plovera) and the command line
(plovera-cli), which make the same lists byte for byte.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PLOVERA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PLOVERA_HOMEPAGE})
# The libraries the binaries link are found by dpkg-shlibdeps (ICU and the Snowball stemmers
# among them, which the themes need; their stop word lists are built in); what they load at run
# time is named here: Qt's window-system plugins, and the font the window's layout is measured in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(PLOVERA_BUILD_GUI)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
endif()
include(CPack)
