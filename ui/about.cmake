# The product and author windows.
include(${CMAKE_CURRENT_LIST_DIR}/AuthorTexts.cmake)

set(ZORIDOZO_AUTHOR_NAME "A. N. Author" CACHE STRING
    "Author's name, shown in the author window")
set(ZORIDOZO_AUTHOR_QUALIFICATION "B.Sc. Electronics" CACHE STRING
    "Author's qualification, shown in the author window")
set(ZORIDOZO_AUTHOR_PROFESSION "Teacher of electronics and electrical technology" CACHE STRING
    "Author's profession, shown in the author window (up to two lines)")
set(ZORIDOZO_AUTHOR_PHONE "555-0123" CACHE STRING
    "Author's telephone number, shown after \"Contact #. \" in the author window")

zoridozo_write_author_header(${PROJECT_BINARY_DIR}/generated/AuthorInfo.h
  NAME "${ZORIDOZO_AUTHOR_NAME}"
  QUALIFICATION "${ZORIDOZO_AUTHOR_QUALIFICATION}"
  PROFESSION "${ZORIDOZO_AUTHOR_PROFESSION}"
  PHONE "${ZORIDOZO_AUTHOR_PHONE}")

target_include_directories(zoridozo_ui PRIVATE ${PROJECT_BINARY_DIR}/generated)
target_sources(zoridozo_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AboutWindows.cpp ${CMAKE_CURRENT_LIST_DIR}/AboutWindows.h
  ${CMAKE_CURRENT_LIST_DIR}/ClickLabel.cpp ${CMAKE_CURRENT_LIST_DIR}/ClickLabel.h
  ${CMAKE_CURRENT_LIST_DIR}/ClickTracker.cpp ${CMAKE_CURRENT_LIST_DIR}/ClickTracker.h
  ${CMAKE_CURRENT_LIST_DIR}/ImageControl.cpp ${CMAKE_CURRENT_LIST_DIR}/ImageControl.h
  ${CMAKE_CURRENT_LIST_DIR}/InformationWindow.cpp ${CMAKE_CURRENT_LIST_DIR}/InformationWindow.h
  ${CMAKE_CURRENT_LIST_DIR}/LineControl.cpp ${CMAKE_CURRENT_LIST_DIR}/LineControl.h
  ${CMAKE_CURRENT_LIST_DIR}/frmAboutProduct.cpp ${CMAKE_CURRENT_LIST_DIR}/frmAboutProduct.h
  ${CMAKE_CURRENT_LIST_DIR}/frmAboutProgrammer.cpp ${CMAKE_CURRENT_LIST_DIR}/frmAboutProgrammer.h)
