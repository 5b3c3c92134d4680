# The window's speed and memory: click_bench times a draw button's click up to
# its repainted picture area (Google Benchmark); startup-bench compares the
# program's start-up to its first painted frame and its peak memory with a
# bare Qt window's under Xvfb, and prints every figure side by side:
#
#   cmake --build <build dir> --target window-bench
add_executable(click_bench ${CMAKE_CURRENT_LIST_DIR}/ClickBench.cpp
                           ${CMAKE_CURRENT_LIST_DIR}/WindowBenchMain.cpp)
target_link_libraries(click_bench PRIVATE zoridozo_ui zoridozo_test_support benchmark::benchmark zoridozo_warnings)

add_executable(bare_window ${CMAKE_CURRENT_LIST_DIR}/BareWindow.cpp)
target_link_libraries(bare_window PRIVATE Qt6::Widgets zoridozo_warnings)

find_package(X11 REQUIRED)
add_executable(first_frame_probe ${CMAKE_CURRENT_LIST_DIR}/FirstFrameProbe.cpp)
target_link_libraries(first_frame_probe PRIVATE X11::X11 zoridozo_warnings)

add_custom_target(window-bench
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/startup-bench
          --program $<TARGET_FILE:zoridozo> --bare $<TARGET_FILE:bare_window>
          --probe $<TARGET_FILE:first_frame_probe> --click $<TARGET_FILE:click_bench>
  DEPENDS zoridozo bare_window first_frame_probe click_bench
  USES_TERMINAL
  VERBATIM)

# text_box_bench: the AF box with long texts, key to repaint and memory after
# replacing them; `--line-edit` measures a Qt line edit instead. Prints its
# figures (docs/windows.md, "Long texts"):
#
#   cmake --build <build dir> --target text-box-bench
add_executable(text_box_bench ${CMAKE_CURRENT_LIST_DIR}/TextBoxBench.cpp)
target_link_libraries(text_box_bench PRIVATE zoridozo_ui zoridozo_test_support Qt6::Test
                                             zoridozo_warnings)
add_custom_target(text-box-bench
  COMMAND $<TARGET_FILE:text_box_bench>
  DEPENDS text_box_bench
  USES_TERMINAL
  VERBATIM)

# window_fonts_bench: the constructor of one window, the first in its
# process; font-fit-bench times the three windows with Liberation and with
# thousands of faces and no Liberation (docs/windows.md, "Fonts"):
#
#   cmake --build <build dir> --target font-fit-bench
add_executable(window_fonts_bench ${CMAKE_CURRENT_LIST_DIR}/WindowFontsBench.cpp)
target_link_libraries(window_fonts_bench PRIVATE zoridozo_ui zoridozo_product_info zoridozo_test_support
                                                 zoridozo_warnings)
add_custom_target(font-fit-bench
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/font-fit-bench --bench $<TARGET_FILE:window_fonts_bench>
          --faces ${PROJECT_SOURCE_DIR}/tests/common/make-faces.py
  DEPENDS window_fonts_bench
  USES_TERMINAL
  VERBATIM)

# page_bridge_bench: what the web page's mirror of the windows costs: a first
# read, a key in a box of 2, 1 Ki and 1 Mi characters, a focus move, each up
# to the batch sent, with the batch's size (docs/speed.md):
#
#   cmake --build <build dir> --target page_bridge_bench && <build dir>/bench/page_bridge_bench
if(TARGET zoridozo_webaccess)
  add_executable(page_bridge_bench ${CMAKE_CURRENT_LIST_DIR}/PageBridgeBench.cpp
                                   ${CMAKE_CURRENT_LIST_DIR}/WindowBenchMain.cpp)
  target_link_libraries(page_bridge_bench PRIVATE zoridozo_webaccess zoridozo_ui
                        zoridozo_test_support Qt6::Test benchmark::benchmark zoridozo_warnings)
endif()
