# The product web address is fixed when the program is built. It ends up in a
# C++ string literal and is handed to the platform's open service, so it is
# held to a narrow form: "http://" and a bare host name, nothing else.
#
# zoridozo_product_web_address_problem(<address> <problem-var> <host-var>)
#   Sets <problem-var> to a sentence saying what is wrong with <address>, or to
#   an empty text when it is acceptable; then <host-var> holds its host part
#   (e.g. "www.example.com"), otherwise it is empty.
#
# zoridozo_check_product_web_address(<address> <host-var>)
#   The same check, stopping the configuration with FATAL_ERROR on a problem.
#
# Accepted: exactly "http://" followed by a host name made of labels of
# letters, digits and hyphens separated by single dots, at least two labels,
# no label starting or ending with a hyphen, labels of at most 63 characters
# and the host of at most 253. Nothing may follow the host: no port, path
# (not even a lone trailing "/"), query, fragment, user info, blank or quote.

set(ZORIDOZO_PRODUCT_WEB_ADDRESS_FORM
    "an http address of a bare host such as \"http://www.example.com\": exactly \"http://\", then a host name of letters, digits, hyphens and dots with at least one dot and no label starting or ending with \"-\", and nothing after the host (no port, path or trailing \"/\", query, user info, blanks or quotes)")

function(zoridozo_product_web_address_problem address problem_var host_var)
  set(problem "")
  set(host "")
  string(LENGTH "${address}" length)
  if(length LESS 7)
    set(scheme "${address}")
  else()
    string(SUBSTRING "${address}" 0 7 scheme)
  endif()
  if(NOT scheme STREQUAL "http://")
    if(address MATCHES "^[Hh][Tt][Tt][Pp][Ss]://")
      set(problem "it uses https://, but the program opens its page with \"http://\"")
    elseif(address MATCHES "^[Hh][Tt][Tt][Pp]://")
      set(problem "its scheme must be written in lower case: \"http://\"")
    else()
      set(problem "it does not start with \"http://\"")
    endif()
  else()
    string(SUBSTRING "${address}" 7 -1 rest)
    string(REGEX MATCH "[^A-Za-z0-9.-]" bad "${rest}")
    if(rest STREQUAL "")
      set(problem "it has no host name after \"http://\"")
    elseif(NOT bad STREQUAL "" OR rest MATCHES "[^A-Za-z0-9.-]")
      # The second test catches a character the regex engine returns as empty
      # (a list separator or a byte it cannot show).
      if(bad STREQUAL "/")
        set(problem "it has a path or a trailing \"/\" after the host")
      elseif(bad STREQUAL ":")
        set(problem "it has a port after the host")
      elseif(bad STREQUAL "@")
        set(problem "it has user info before the host")
      elseif(bad STREQUAL "?")
        set(problem "it has a query after the host")
      elseif(bad STREQUAL "#")
        set(problem "it has a fragment after the host")
      elseif(bad MATCHES "[ \t\r\n]")
        set(problem "it contains a blank")
      elseif(bad STREQUAL "\"" OR bad STREQUAL "'" OR bad STREQUAL "`")
        set(problem "it contains a quote")
      else()
        set(problem "its host name contains a character other than letters, digits, hyphens and dots")
      endif()
    elseif(NOT rest MATCHES "\\.")
      set(problem "its host name has no dot")
    else()
      string(LENGTH "${rest}" host_length)
      # Only letters, digits, hyphens and dots are left, so the dots can
      # safely become list separators.
      string(REPLACE "." ";" labels "${rest}")
      foreach(label IN LISTS labels)
        string(LENGTH "${label}" label_length)
        if(label_length EQUAL 0)
          set(problem "its host name has an empty label (a leading, trailing or doubled dot)")
          break()
        elseif(label MATCHES "^-" OR label MATCHES "-$")
          set(problem "its host name has a label that starts or ends with \"-\"")
          break()
        elseif(label_length GREATER 63)
          set(problem "its host name has a label longer than 63 characters")
          break()
        endif()
      endforeach()
      if(problem STREQUAL "" AND host_length GREATER 253)
        set(problem "its host name is longer than 253 characters")
      endif()
      if(problem STREQUAL "")
        set(host "${rest}")
      endif()
    endif()
  endif()
  set(${problem_var} "${problem}" PARENT_SCOPE)
  set(${host_var} "${host}" PARENT_SCOPE)
endfunction()

function(zoridozo_check_product_web_address address host_var)
  zoridozo_product_web_address_problem("${address}" problem host)
  if(NOT problem STREQUAL "")
    message(FATAL_ERROR
      "ZORIDOZO_PRODUCT_WEB_ADDRESS is \"${address}\": ${problem}. "
      "Expected ${ZORIDOZO_PRODUCT_WEB_ADDRESS_FORM}.")
  endif()
  set(${host_var} "${host}" PARENT_SCOPE)
endfunction()
