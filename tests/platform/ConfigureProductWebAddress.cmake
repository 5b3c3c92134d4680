# cmake -DSOURCE=<project> -DWORK=<scratch folder> -DGENERATOR=<generator>
#       -DCOMPILER=<C++ compiler> -P ConfigureProductWebAddress.cmake
#
# Configures the whole project twice: with a refused product web address,
# which must stop the configuration saying what is wrong, and with an accepted
# address of its own, which must reach the generated header together with its
# host.
cmake_minimum_required(VERSION 3.25)

function(configure_with address folder)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/${folder} -G ${GENERATOR}
            -DCMAKE_CXX_COMPILER=${COMPILER} -DZORIDOZO_BUILD_TESTS=OFF -DZORIDOZO_BUILD_BENCH=OFF
            "-DZORIDOZO_PRODUCT_WEB_ADDRESS=${address}"
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
  # CMake wraps its messages; one blank between words makes them searchable.
  string(REGEX REPLACE "[ \t\r\n]+" " " error "${error}")
  set(result "${result}" PARENT_SCOPE)
  set(error "${error}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})

configure_with("javascript:alert(1)" refused)
string(FIND "${error}" "ZORIDOZO_PRODUCT_WEB_ADDRESS is \"javascript:alert(1)\": it does not start with \"http://\"" said)
if(result EQUAL 0 OR said LESS 0)
  message(FATAL_ERROR "the refused address did not stop the configuration (${result}): ${error}")
endif()

configure_with("http://Lab-7.zoridozo.example.org" accepted)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the accepted address stopped the configuration: ${error}")
endif()
file(READ ${WORK}/accepted/generated/ProductInfo.h header)
foreach(line
    "ProductWebAddress[] = \"http://Lab-7.zoridozo.example.org\";"
    "ProductWebHost[] = \"Lab-7.zoridozo.example.org\";")
  string(FIND "${header}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the generated header lacks ${line}:\n${header}")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
