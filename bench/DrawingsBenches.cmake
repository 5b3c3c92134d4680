# bench_drawings: the three drawings, on a surface that discards the calls and
# rendered into their pictures, side by side with the bare computation of
# their samples and a plain QPainter program; it prints the ratios and exits 1
# when one misses its target. Run: build-rel/bench/bench_drawings (docs/speed.md,
# "Speed of the drawings").
add_executable(bench_drawings DrawingsBench.cpp)
target_link_libraries(bench_drawings PRIVATE zoridozo_surface zoridozo_stand_ins benchmark::benchmark zoridozo_warnings)
