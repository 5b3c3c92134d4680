# Run at install time (install(CODE), cmake/WindowsPackage.cmake): copies
# every DLL that the installed program and plugins import, and that those
# import in turn, from DLL_DIRS into the install prefix beside the program;
# a name found in none of them is Windows' own. Then strips every binary.
# Windows matches DLL names without regard to case, so the search does too.
#
#   OBJDUMP, STRIP     MinGW's tools
#   DLL_DIRS           the folders of Qt's and the compiler's runtime DLLs, "|" between
#   SOURCE_DATE_EPOCH  the time strip writes into the binaries' headers
cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" DLL_DIRS "${DLL_DIRS}")
foreach(dir IN LISTS DLL_DIRS)
  file(GLOB dlls "${dir}/*.dll")
  foreach(dll IN LISTS dlls)
    get_filename_component(name "${dll}" NAME)
    string(TOLOWER "${name}" name)
    if(NOT DEFINED found_${name})
      set(found_${name} "${dll}")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE queue "${CMAKE_INSTALL_PREFIX}/*.exe" "${CMAKE_INSTALL_PREFIX}/*.dll")
set(copied)
while(queue)
  list(POP_FRONT queue binary)
  execute_process(COMMAND "${OBJDUMP}" -p "${binary}" OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${binary}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  foreach(import IN LISTS imports)
    string(REGEX REPLACE "^DLL Name: " "" name "${import}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" name)
    if(DEFINED found_${name} AND NOT name IN_LIST copied)
      list(APPEND copied ${name})
      file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}" TYPE SHARED_LIBRARY FILES "${found_${name}}")
      get_filename_component(file_name "${found_${name}}" NAME)
      list(APPEND queue "${CMAKE_INSTALL_PREFIX}/${file_name}")
    endif()
  endforeach()
endwhile()

# Debian's MinGW runtime DLLs carry their symbols (libstdc++-6.dll is 23 MB).
set(ENV{SOURCE_DATE_EPOCH} "${SOURCE_DATE_EPOCH}")
file(GLOB_RECURSE binaries "${CMAKE_INSTALL_PREFIX}/*.exe" "${CMAKE_INSTALL_PREFIX}/*.dll")
foreach(binary IN LISTS binaries)
  execute_process(COMMAND "${STRIP}" --strip-all "${binary}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${STRIP} cannot strip ${binary}")
  endif()
endforeach()
