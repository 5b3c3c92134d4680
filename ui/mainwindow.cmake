# The main window, its picture areas and the percentage box.
target_sources(zoridozo_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frmVudavaduZiviVI.cpp ${CMAKE_CURRENT_LIST_DIR}/frmVudavaduZiviVI.h
  ${CMAKE_CURRENT_LIST_DIR}/PercentBox.cpp ${CMAKE_CURRENT_LIST_DIR}/PercentBox.h
  ${CMAKE_CURRENT_LIST_DIR}/PicArea.cpp ${CMAKE_CURRENT_LIST_DIR}/PicArea.h
  ${CMAKE_CURRENT_LIST_DIR}/SessionEnd.cpp ${CMAKE_CURRENT_LIST_DIR}/SessionEnd.h)
