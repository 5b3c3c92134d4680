# Installation, desktop integration, the Debian package (cpack) and, on
# Windows, the icon and version record built into the program file.
#
#   cmake --install <build> --prefix <dir>   bin/zoridozo, the .desktop entry,
#                                             the icons and the AppStream file
#   cpack --config <build>/CPackConfig.cmake  zoridozo_1.0.0.0_<arch>.deb
#                                             (zoridozo-1.0.0.0-windows-x86_64.zip
#                                             in a Windows tree)
include(GNUInstallDirs)

# The product's home page is the address the program opens (ui/platform/).
set(ZORIDOZO_HOMEPAGE ${ZORIDOZO_PRODUCT_WEB_ADDRESS})
set(ZORIDOZO_PACKAGER "Example Developer <developer@example.com>")

if(NOT WIN32)
  install(TARGETS zoridozo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The Windows resources: the icon, the version record and the application
# manifest (packaging/zoridozo.manifest.in). The script is written in every
# tree, so that tools/checks/40-package.sh can compile it with MinGW's
# windres on Linux; only Windows builds link it.
# The version shown as text is major.minor with two digits: 1.00.
set(minor ${PROJECT_VERSION_MINOR})
string(LENGTH "${minor}" minor_digits)
if(minor_digits LESS 2)
  set(minor 0${minor})
endif()
set(ZORIDOZO_RC_VERSION_TEXT ${PROJECT_VERSION_MAJOR}.${minor})
set(ZORIDOZO_RC_VERSION_NUMBERS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${PROJECT_VERSION_TWEAK}")
set(ZORIDOZO_RC_ICON ${PROJECT_SOURCE_DIR}/assets/app-icon.ico)
set(ZORIDOZO_RC_MANIFEST ${PROJECT_BINARY_DIR}/zoridozo.manifest)
configure_file(${PROJECT_SOURCE_DIR}/packaging/zoridozo.manifest.in ${ZORIDOZO_RC_MANIFEST} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/zoridozo.rc.in ${PROJECT_BINARY_DIR}/zoridozo.rc
               @ONLY)
if(WIN32)
  enable_language(RC)
  target_sources(zoridozo PRIVATE ${PROJECT_BINARY_DIR}/zoridozo.rc)
  # windres reports no dependencies: the files the script names are listed.
  set_source_files_properties(${PROJECT_BINARY_DIR}/zoridozo.rc PROPERTIES OBJECT_DEPENDS
                              "${ZORIDOZO_RC_ICON};${ZORIDOZO_RC_MANIFEST}")
  include(${PROJECT_SOURCE_DIR}/cmake/WindowsPackage.cmake)
  return()
endif()

# What the package checks expect of the package, from the same variables.
file(WRITE ${PROJECT_BINARY_DIR}/package-facts.sh
     "version=${PROJECT_VERSION}\napp_id=${ZORIDOZO_APP_ID}\n")

# Freedesktop integration: menu entry, themed icons (32 x 32 as drawn, and the
# same figure at 256 x 256 and scalable), and the software-centre metadata.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ZORIDOZO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${ZORIDOZO_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${ZORIDOZO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${ZORIDOZO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/assets/app-icon.png
        DESTINATION ${icons}/32x32/apps RENAME zoridozo.png)
install(FILES ${PROJECT_SOURCE_DIR}/assets/app-icon-256.png
        DESTINATION ${icons}/256x256/apps RENAME zoridozo.png)
install(FILES ${PROJECT_SOURCE_DIR}/assets/app-icon.svg
        DESTINATION ${icons}/scalable/apps RENAME zoridozo.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zoridozo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Example Developer")
set(CPACK_PACKAGE_CONTACT ${ZORIDOZO_PACKAGER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}: amplitude modulation teaching tool")
# cpack turns the summary into the synopsis and indents these lines below it.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "From an audio frequency, a radio frequency and a percentage modulation it\n"
       "draws the audio sine wave, the radio-frequency carrier and the\n"
       "amplitude-modulated signal, one above the other.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZORIDOZO_HOMEPAGE})
# The dependencies are read off the libraries the program links
# (dpkg-shlibdeps, from dpkg-dev), and added to what the program needs at run
# time without linking it:
# - fonts-liberation: Liberation Sans and Serif, the faces of every caption
#   but one; without them fontconfig falls back to another face and the
#   windows no longer look as they were made.
# - fonts-urw-base35: Nimbus Sans Narrow, the condensed face of the author
#   window's title.
# - xdg-utils: xdg-open, which every exit and the product window's link start
#   to open the product web page.
# The xcb platform plugin and the GIF and JPEG readers (banner and photograph)
# ship in libqt6gui6, which the linked libraries already bring.
# tools/checks/50-installed.sh installs the package with
# --no-install-recommends on a minimal Debian root to prove the list whole.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-urw-base35, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
