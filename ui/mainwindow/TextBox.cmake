# The text box on its own with what screen readers see of it (library
# zoridozo_textbox): the main window links it, and the fuzz tree, which builds
# no window, builds it for its fuzzer.
add_library(zoridozo_textbox STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AccessibleControl.cpp ${CMAKE_CURRENT_LIST_DIR}/AccessibleControl.h
  ${CMAKE_CURRENT_LIST_DIR}/EditHistory.cpp ${CMAKE_CURRENT_LIST_DIR}/EditHistory.h
  ${CMAKE_CURRENT_LIST_DIR}/TextBoxModel.cpp ${CMAKE_CURRENT_LIST_DIR}/TextBoxModel.h
  ${CMAKE_CURRENT_LIST_DIR}/TextLayoutWindow.cpp ${CMAKE_CURRENT_LIST_DIR}/TextLayoutWindow.h
  ${CMAKE_CURRENT_LIST_DIR}/TextBox.cpp ${CMAKE_CURRENT_LIST_DIR}/TextBoxInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextBox.h
  ${CMAKE_CURRENT_LIST_DIR}/AccessibleTextBox.cpp ${CMAKE_CURRENT_LIST_DIR}/AccessibleTextBox.h)
target_include_directories(zoridozo_textbox PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zoridozo_textbox PUBLIC zoridozo_common Qt6::Widgets PRIVATE zoridozo_warnings)
set_target_properties(zoridozo_textbox PROPERTIES AUTOMOC ON)
