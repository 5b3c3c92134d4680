# The web-page launcher and the program end.
include(${PROJECT_SOURCE_DIR}/cmake/ProductWebAddress.cmake)

set(ZORIDOZO_PRODUCT_WEB_ADDRESS "http://www.example.com" CACHE STRING
    "The product's home page, opened on exit: \"http://\" and a bare host name")
zoridozo_check_product_web_address("${ZORIDOZO_PRODUCT_WEB_ADDRESS}" ZORIDOZO_PRODUCT_WEB_HOST)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ProductInfo.h.in
  ${PROJECT_BINARY_DIR}/generated/ProductInfo.h @ONLY)

target_include_directories(zoridozo_ui PUBLIC ${PROJECT_BINARY_DIR}/generated)
target_sources(zoridozo_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/WebPageLauncher.cpp ${CMAKE_CURRENT_LIST_DIR}/WebPageLauncher.h
  ${PROJECT_BINARY_DIR}/generated/ProductInfo.h)
if(WIN32)
  target_sources(zoridozo_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ShellExecuteService.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellExecuteService.h)
else()
  target_sources(zoridozo_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/XdgOpenService.cpp ${CMAKE_CURRENT_LIST_DIR}/XdgOpenService.h)
endif()
