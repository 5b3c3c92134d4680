# The program: the main window and the embedded icons and pictures.
add_executable(zoridozo ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
if(EXISTS ${PROJECT_SOURCE_DIR}/assets/assets.qrc)
  target_sources(zoridozo PRIVATE ${PROJECT_SOURCE_DIR}/assets/assets.qrc)
endif()
set_target_properties(zoridozo PROPERTIES AUTORCC ON)
target_link_libraries(zoridozo PRIVATE zoridozo_ui zoridozo_warnings)
target_compile_definitions(zoridozo PRIVATE ZORIDOZO_APP_ID="${ZORIDOZO_APP_ID}")
