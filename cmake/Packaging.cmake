# Installation, desktop integration and, on Windows, the icon and version
# record built into the program file. The Debian package is made from
# debian/ (dpkg-buildpackage), which installs through these rules.
#
#   cmake --install <build> --prefix <dir>   bin/zoridozo, the manual page, the
#                                             .desktop entry, the icons and the
#                                             AppStream file
#   cpack --config <build>/CPackConfig.cmake  in a Windows tree:
#                                             zoridozo-1.0.0.0-windows-x86_64.zip
include(GNUInstallDirs)

# The product's home page is the address the program opens (ui/platform/).
set(ZORIDOZO_HOMEPAGE ${ZORIDOZO_PRODUCT_WEB_ADDRESS})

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

install(FILES ${PROJECT_SOURCE_DIR}/packaging/zoridozo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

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
