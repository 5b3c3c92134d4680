# What a Windows user gets, as a zip to unpack and start zoridozo.exe from
# and as an installer (.msi) for Program Files: the program, the Qt and MinGW
# runtime DLLs it loads, next to it, the Qt plugins it uses in the folders Qt
# looks for them beside the program (the windows platform, the GIF and JPEG
# readers of the banner and the photograph, and the Vista style, Qt's
# default on Windows), and in licenses/ the licences of all of them.
# Everything is stripped.
#
#   cpack -G ZIP --config <build>/CPackConfig.cmake       the zip
#   cpack -G External --config <build>/CPackConfig.cmake  the .msi (wixl)
install(TARGETS zoridozo RUNTIME DESTINATION .)
foreach(plugin QWindowsIntegrationPlugin:platforms QGifPlugin:imageformats
               QJpegPlugin:imageformats QWindowsVistaStylePlugin:styles)
  string(REPLACE ":" ";" plugin ${plugin})
  list(GET plugin 0 target)
  list(GET plugin 1 folder)
  if(NOT TARGET Qt6::${target})
    message(FATAL_ERROR "the Windows Qt has no ${target}")
  endif()
  install(IMPORTED_RUNTIME_ARTIFACTS Qt6::${target} LIBRARY DESTINATION ${folder} RUNTIME DESTINATION ${folder})
endforeach()

# The DLLs they import, found where Qt and the compiler keep them, and
# everything stripped: CMake's own dependency search looks for the names
# objdump gives in lower case, which a Linux file system does not find.
set(dll_dirs ${ZORIDOZO_QT_BIN_DIR})
foreach(dll IN LISTS ZORIDOZO_MINGW_RUNTIME_DLLS)
  get_filename_component(dir "${dll}" DIRECTORY)
  list(APPEND dll_dirs ${dir})
endforeach()
list(JOIN dll_dirs "|" dll_dirs)
# strip writes a time into each binary's PE header: one fixed time keeps the
# binaries the same from one install to the next (the zip's and the
# installer's, and a rebuild's). SOURCE_DATE_EPOCH when set, else the time
# of the last commit.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C "${PROJECT_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE source_date_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT source_date_epoch MATCHES "^[0-9]+$")
  set(source_date_epoch 0)
endif()
install(CODE "
  set(OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(STRIP \"${CMAKE_STRIP}\")
  set(DLL_DIRS \"${dll_dirs}\")
  set(SOURCE_DATE_EPOCH \"${source_date_epoch}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallWindowsDlls.cmake\")")

# The licences, named for a Windows user (README.txt says which covers
# what): the program's own; Qt's LGPL-3, the GPL-3 it builds on, Debian's
# record of the copyright of every file of the Qt source (its bundled
# libraries included) and how that Qt was built, all kept beside the Qt
# build (tools/windows/qt.sh); and Debian's copyright files of the packages
# the MinGW runtime DLLs come from, which hold the GCC Runtime Library
# Exception (libgcc_s, libstdc++) and winpthreads' licence.
get_filename_component(qt_prefix "${ZORIDOZO_QT_BIN_DIR}" DIRECTORY)
set(licenses
    "${PROJECT_SOURCE_DIR}/LICENSE:zoridozo.txt"
    "${PROJECT_SOURCE_DIR}/packaging/windows-licenses.txt:README.txt"
    "${qt_prefix}/licenses/LGPL-3.0-only.txt:LGPL-3.0.txt"
    "${qt_prefix}/licenses/GPL-3.0-only.txt:GPL-3.0.txt"
    "${qt_prefix}/licenses/copyright:Qt-copyright.txt"
    "${qt_prefix}/zoridozo-qt.txt:Qt-build.txt")
foreach(dll IN LISTS ZORIDOZO_MINGW_RUNTIME_DLLS)
  execute_process(COMMAND dpkg-query -S "${dll}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed
                  ERROR_QUIET)
  string(REGEX REPLACE ":.*" "" owner "${owner}")
  if(failed OR NOT EXISTS "/usr/share/doc/${owner}/copyright")
    message(FATAL_ERROR "no Debian package with a copyright file holds ${dll}")
  endif()
  get_filename_component(name "${dll}" NAME)
  if(name STREQUAL "libwinpthread-1.dll")
    list(APPEND licenses "/usr/share/doc/${owner}/copyright:winpthreads.txt")
  else()
    list(APPEND licenses "/usr/share/doc/${owner}/copyright:GCC-runtime.txt")
  endif()
endforeach()
list(REMOVE_DUPLICATES licenses)
foreach(license IN LISTS licenses)
  string(REGEX MATCH "^(.*):([^:]+)$" _ "${license}")
  if(NOT EXISTS "${CMAKE_MATCH_1}")
    message(FATAL_ERROR "${CMAKE_MATCH_1} is missing (a Qt built before tools/windows/qt.sh kept its licences?)")
  endif()
  install(FILES "${CMAKE_MATCH_1}" DESTINATION licenses RENAME "${CMAKE_MATCH_2}")
endforeach()

# The installer's fixed facts, for packaging/make-msi.py. The upgrade code
# names the product to Windows Installer across all its versions: it must
# never change, or a new version would be installed beside an old one.
set(ZORIDOZO_MSI_PRODUCT ${PROJECT_BINARY_DIR}/msi-product.json)
file(WRITE ${ZORIDOZO_MSI_PRODUCT} "{
  \"name\": \"${PROJECT_DESCRIPTION}\",
  \"summary\": \"Draws an audio sine wave, a radio-frequency carrier and the amplitude-modulated signal\",
  \"manufacturer\": \"Example Developer\",
  \"upgrade_code\": \"{83D3F07E-4753-40C0-958A-8D5A14CCC182}\",
  \"program\": \"zoridozo.exe\",
  \"icon\": \"${PROJECT_SOURCE_DIR}/assets/app-icon.ico\",
  \"web_address\": \"${ZORIDOZO_PRODUCT_WEB_ADDRESS}\",
  \"folder\": \"${PROJECT_DESCRIPTION}\"
}
")
find_program(ZORIDOZO_PYTHON python3 REQUIRED)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME zoridozo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Example Developer")
set(CPACK_PACKAGE_FILE_NAME zoridozo-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The installer: CPack stages the same install as the zip's and
# cmake/MsiPackage.cmake hands it to packaging/make-msi.py.
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/MsiPackage.cmake)
set(CPACK_ZORIDOZO_PYTHON ${ZORIDOZO_PYTHON})
set(CPACK_ZORIDOZO_MAKE_MSI ${PROJECT_SOURCE_DIR}/packaging/make-msi.py)
set(CPACK_ZORIDOZO_MSI_PRODUCT ${ZORIDOZO_MSI_PRODUCT})
include(CPack)
