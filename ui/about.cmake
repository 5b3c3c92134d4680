# The product and author windows.
target_sources(zoridozo_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AboutWindows.cpp ${CMAKE_CURRENT_LIST_DIR}/AboutWindows.h)
