# Debian packages GoogleTest for the build machine only; a cross-build (MinGW)
# compiles it from the source that libgtest-dev ships, as a static library.
find_package(GTest QUIET)
if(NOT GTest_FOUND AND CMAKE_CROSSCOMPILING AND EXISTS /usr/src/googletest/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  if(EMSCRIPTEN)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)  # Qt for the web has no threads either
  endif()
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
elseif(NOT GTest_FOUND)
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# zoridozo_add_test(<name> SOURCES ... [LIBRARIES ...] [QT] [LABELS ...])
#
# One test executable with the project's strict warnings. Without QT it is a
# GoogleTest program whose cases CTest lists one by one; with QT it is a Qt Test
# program run on the offscreen platform, so it needs no display (on Windows on
# the windows platform, the one a Windows Qt has, under Wine's display).
function(zoridozo_add_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBRARIES;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} zoridozo_warnings)
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set(platform offscreen)
    if(WIN32)
      set(platform windows)
      # The windows platform shows real windows on the one display the tree's
      # tests share, where another test's window could take the focus or the
      # keys meant for this one's.
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK windows_display)
    endif()
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=${platform};LC_ALL=C.UTF-8"
      LABELS "qt;${ARG_LABELS}")
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "core;${ARG_LABELS}")
  endif()
endfunction()
