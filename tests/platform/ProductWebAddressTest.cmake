# cmake -DMODULE=<cmake/ProductWebAddress.cmake> -P ProductWebAddressTest.cmake
#
# Checks the product web address rules on a table of addresses, then runs the
# configure-time check in a cmake process of its own for one good and one bad
# address. With -DCHECK_ONE=<address> it only runs that check.
cmake_minimum_required(VERSION 3.25)
include(${MODULE})

if(DEFINED CHECK_ONE)
  zoridozo_check_product_web_address("${CHECK_ONE}" host)
  message(STATUS "host is ${host}")
  return()
endif()

set(failures 0)

# Accepted addresses and their host parts, as pairs.
set(good
  "http://www.example.com" "www.example.com"
  "http://x.com" "x.com"
  "http://Sub-Domain.Example-1.org" "Sub-Domain.Example-1.org"
  "http://1.2.3.4" "1.2.3.4"
  "http://a.b.c.d.e.f" "a.b.c.d.e.f")
list(LENGTH good count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET good ${i} address)
  list(GET good ${j} expected)
  zoridozo_product_web_address_problem("${address}" problem host)
  if(NOT problem STREQUAL "" OR NOT host STREQUAL expected)
    message(SEND_ERROR "\"${address}\": expected host \"${expected}\", got \"${host}\" (${problem})")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# Refused addresses, each with words its explanation must contain. The
# addresses are written with "|" for the list separator and "~" for a
# backslash, both of which the list would otherwise take apart.
string(REPEAT "a" 61 a61)
string(REPEAT "a" 62 a62)
string(REPEAT "a" 63 a63)
string(REPEAT "a" 64 a64)
set(bad
  "https://x.com"            "https"
  "HTTP://x.com"             "lower case"
  "ftp://x.com"              "does not start"
  "javascript:alert(1)"      "does not start"
  "http:/x.com"              "does not start"
  ""                         "does not start"
  "http://"                  "no host"
  "http://x.com/path"        "path"
  "http://x.com/"            "trailing"
  "http://x.com:80"          "port"
  "http://user@x.com"        "user info"
  "http://x.com?q=1"         "query"
  "http://x.com#top"         "fragment"
  "http://a b.com"           "blank"
  "http://x.com\t"           "blank"
  "http://x.com\n"           "blank"
  "http://\"x\".com"         "quote"
  "http://'x'.com"           "quote"
  "http://x.com|rm"          "character other"
  "http://x.com~"            "character other"
  "http://x.com$(id)"        "character other"
  "http://bücher.de"         "character other"
  "http://localhost"         "no dot"
  "http://.x.com"            "empty label"
  "http://x..com"            "empty label"
  "http://x.com."            "empty label"
  "http://-x.com"            "\"-\""
  "http://x-.com"            "\"-\""
  "http://x.-com"            "\"-\""
  "http://${a64}.com"        "63"
  "http://${a63}.${a63}.${a63}.${a62}" "253")
list(LENGTH bad count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET bad ${i} address)
  list(GET bad ${j} word)
  string(REPLACE "|" ";" address "${address}")
  string(REPLACE "~" "\\" address "${address}")
  zoridozo_product_web_address_problem("${address}" problem host)
  string(FIND "${problem}" "${word}" at)
  if(problem STREQUAL "" OR at LESS 0 OR NOT host STREQUAL "")
    message(SEND_ERROR "\"${address}\": expected a problem with \"${word}\", got \"${problem}\" and host \"${host}\"")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# The longest label and host that are still host names.
zoridozo_product_web_address_problem("http://${a63}.com" problem host)
if(NOT problem STREQUAL "")
  message(SEND_ERROR "a 63-character label was refused: ${problem}")
  math(EXPR failures "${failures} + 1")
endif()
zoridozo_product_web_address_problem("http://${a63}.${a63}.${a63}.${a61}" problem host)
if(NOT problem STREQUAL "")
  message(SEND_ERROR "a 253-character host was refused: ${problem}")
  math(EXPR failures "${failures} + 1")
endif()

# The check itself stops a configuration, saying what is wrong and what is
# expected, and lets a good address through.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DMODULE=${MODULE} "-DCHECK_ONE=http://x.com:80" -P ${CMAKE_CURRENT_LIST_FILE}
  RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
# CMake wraps its messages; one blank between words makes them searchable.
string(REGEX REPLACE "[ \t\r\n]+" " " error "${error}")
if(result EQUAL 0 OR NOT error MATCHES "ZORIDOZO_PRODUCT_WEB_ADDRESS is \"http://x.com:80\": it has a port"
   OR NOT error MATCHES "Expected an http address of a bare host")
  message(SEND_ERROR "a bad address passed the check (${result}): ${error}")
  math(EXPR failures "${failures} + 1")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -DMODULE=${MODULE} "-DCHECK_ONE=http://www.example.com" -P ${CMAKE_CURRENT_LIST_FILE}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
if(NOT result EQUAL 0 OR NOT output MATCHES "host is www.example.com")
  message(SEND_ERROR "the default address was refused (${result}): ${output}${error}")
  math(EXPR failures "${failures} + 1")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} product web address cases failed")
endif()
