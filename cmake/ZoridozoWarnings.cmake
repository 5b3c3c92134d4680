# Every target of the project links zoridozo_warnings; ZORIDOZO_WERROR (on in
# CI) turns the warnings into errors.
add_library(zoridozo_warnings INTERFACE)
target_compile_options(zoridozo_warnings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -ffp-contract=off>
  $<$<CXX_COMPILER_ID:MSVC>:/W4 /fp:precise>)
if(ZORIDOZO_WERROR)
  target_compile_options(zoridozo_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Werror>
    $<$<CXX_COMPILER_ID:MSVC>:/WX>)
endif()
