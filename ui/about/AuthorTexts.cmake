# zoridozo_cpp_string(<out-var> <setting> <value>)
#
# The value as the inside of a C++ string literal: backslashes, double quotes
# and question marks (which could start a trigraph) are escaped; any other
# byte stands for itself, so UTF-8 text passes through. Control characters (tab, line breaks and the rest of 1-31, 127)
# cannot appear in a one-line caption and stop the configuration with an error
# that names the setting.
function(zoridozo_cpp_string out setting value)
  foreach(code RANGE 1 31)
    string(ASCII ${code} control)
    string(FIND "${value}" "${control}" at)
    if(at GREATER -1)
      message(FATAL_ERROR "${setting} holds a control character (code ${code}); "
                          "use one line of printable text")
    endif()
  endforeach()
  string(ASCII 127 control)
  string(FIND "${value}" "${control}" at)
  if(at GREATER -1)
    message(FATAL_ERROR "${setting} holds a control character (code 127); "
                        "use one line of printable text")
  endif()
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "?" "\\?" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# zoridozo_write_author_header(<file> NAME <text> QUALIFICATION <text>
#                              PROFESSION <text> PHONE <text>)
#
# Writes a header that defines zoridozo::AuthorName, AuthorQualification,
# AuthorProfession and AuthorPhone as UTF-8 character arrays. The file is
# rewritten only when its content changes.
function(zoridozo_write_author_header file)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "NAME;QUALIFICATION;PROFESSION;PHONE" "")
  zoridozo_cpp_string(name ZORIDOZO_AUTHOR_NAME "${ARG_NAME}")
  zoridozo_cpp_string(qualification ZORIDOZO_AUTHOR_QUALIFICATION "${ARG_QUALIFICATION}")
  zoridozo_cpp_string(profession ZORIDOZO_AUTHOR_PROFESSION "${ARG_PROFESSION}")
  zoridozo_cpp_string(phone ZORIDOZO_AUTHOR_PHONE "${ARG_PHONE}")
  file(CONFIGURE OUTPUT "${file}" @ONLY CONTENT [=[
#pragma once

// Generated when the program is configured, from the ZORIDOZO_AUTHOR_* settings.

namespace zoridozo {

inline constexpr char AuthorName[] = "@name@";
inline constexpr char AuthorQualification[] = "@qualification@";
inline constexpr char AuthorProfession[] = "@profession@";
inline constexpr char AuthorPhone[] = "@phone@";

}  // namespace zoridozo
]=])
endfunction()
