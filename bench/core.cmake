# bench_drawings: the three drawings, on a surface that discards the calls and
# rendered into a picture, side by side with the bare computation of their
# samples. Run: build/bench/bench_drawings (README, "Speed of the drawings").
if(NOT TARGET Qt6::Gui)
  find_package(Qt6 6.4 QUIET COMPONENTS Gui)
endif()
if(NOT TARGET Qt6::Gui)
  message(STATUS "Qt 6 Gui not found: no bench_drawings")
  return()
endif()
add_executable(bench_drawings DrawingsBench.cpp
  ${PROJECT_SOURCE_DIR}/ui/ImageSurface.cpp ${PROJECT_SOURCE_DIR}/ui/ImageSurface.h)
target_link_libraries(bench_drawings PRIVATE zoridozo_signal Qt6::Gui benchmark::benchmark
                                             zoridozo_warnings)
