# What a cross-build for Windows (cmake/MingwToolchain.cmake) needs beyond
# the Linux one: test programs run under Wine through the tree's wine-run,
# which finds Qt's and MinGW's runtime DLLs, and resources built without
# zstd when the target's Qt cannot read it.
#
# zoridozo_windows_emulator() comes first, before any executable, so that
# every test program is run through wine-run; zoridozo_windows_runtime()
# comes once Qt is found, and writes wine-run.
set(ZORIDOZO_WINE_RUN ${PROJECT_BINARY_DIR}/wine-run)

macro(zoridozo_windows_emulator)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZORIDOZO_WINE_RUN})
endmacro()

# The folder of each MinGW runtime DLL, as the compiler itself finds it.
function(zoridozo_mingw_runtime_dlls out_var)
  set(dlls)
  foreach(name libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not find ${name}")
    endif()
    get_filename_component(path "${path}" REALPATH)
    list(APPEND dlls ${path})
  endforeach()
  set(${out_var} ${dlls} PARENT_SCOPE)
endfunction()

macro(zoridozo_windows_runtime)
  # Debian's host rcc compresses with zstd unless told not to; a target Qt
  # built without it cannot read such resources. qt_add_resources asks the
  # target's feature itself, AUTORCC does not.
  if(NOT QT_FEATURE_zstd)
    list(APPEND CMAKE_AUTORCC_OPTIONS --no-zstd)
  endif()
  zoridozo_mingw_runtime_dlls(ZORIDOZO_MINGW_RUNTIME_DLLS)
  get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
  if(NOT qt_core_dll)
    get_target_property(qt_core_dll Qt6::Core LOCATION)
  endif()
  get_filename_component(ZORIDOZO_QT_BIN_DIR "${qt_core_dll}" DIRECTORY)
  set(dll_dirs ${ZORIDOZO_QT_BIN_DIR})
  foreach(dll IN LISTS ZORIDOZO_MINGW_RUNTIME_DLLS)
    get_filename_component(dir "${dll}" DIRECTORY)
    list(APPEND dll_dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dll_dirs)
  set(ZORIDOZO_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
  list(JOIN dll_dirs ";" ZORIDOZO_WINE_DLL_DIRS)
  configure_file(${PROJECT_SOURCE_DIR}/tests/wine/wine-run.in ${ZORIDOZO_WINE_RUN} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endmacro()
