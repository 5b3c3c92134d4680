# The zip a Windows user unpacks and starts zoridozo.exe from: the program,
# the Qt and MinGW runtime DLLs it loads, next to it, and the Qt plugins it
# uses in the folders Qt looks for them beside the program: the windows
# platform, the GIF and JPEG readers (banner and photograph) and the Vista
# style, Qt's default on Windows. Everything is stripped.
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
install(CODE "
  set(OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(STRIP \"${CMAKE_STRIP}\")
  set(DLL_DIRS \"${dll_dirs}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallWindowsDlls.cmake\")")

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME zoridozo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Example Developer")
set(CPACK_PACKAGE_FILE_NAME zoridozo-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
