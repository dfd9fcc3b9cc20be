# Delay-import libraries: made from the exports of an ordinary import
# library, they bind each function of the DLL at its first call, so the DLL
# is loaded then and not before the program's first line.
#
#   skyvane_delay_import(TARGET DLL IMPORT_LIB SYMBOL_REGEX)
# defines the imported library TARGET (lib<TARGET>.a) for DLL, with every
# function of IMPORT_LIB (a file name find_library looks for) whose name
# matches SYMBOL_REGEX.

find_program(SKYVANE_NM NAMES ${MINGW_PREFIX}-nm REQUIRED)
find_program(SKYVANE_DLLTOOL NAMES ${MINGW_PREFIX}-dlltool REQUIRED)

function(skyvane_delay_import target dll import_lib symbol_regex)
  find_library(_import NAMES ${import_lib} NO_CACHE REQUIRED)
  set(_dir ${CMAKE_BINARY_DIR}/generated/${target})
  set(_def ${_dir}/${target}.def)
  file(MAKE_DIRECTORY ${_dir})

  execute_process(COMMAND ${SKYVANE_NM} ${_import} OUTPUT_VARIABLE _symbols RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "Cannot list ${_import}")
  endif()
  # Every function of the import library has its thunk ("T"). The 32-bit
  # names carry the leading underscore and the @n of stdcall.
  string(REGEX MATCHALL "[0-9a-fA-F]+ T _?${symbol_regex}" _lines "${_symbols}")
  set(_exports "LIBRARY ${dll}\nEXPORTS\n")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "^[0-9a-fA-F]+ T _?" "" _name "${_line}")
    string(APPEND _exports "${_name}\n")
  endforeach()
  file(WRITE ${_def} "${_exports}")

  set(_kill_at)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(_kill_at --kill-at)
  endif()
  # Made in its own folder under a plain name: the descriptor's symbol is
  # named after the library's path as given (render/d3dx_runtime.cpp binds
  # d3dx's imports through it by that name).
  execute_process(COMMAND ${SKYVANE_DLLTOOL} ${_kill_at} --input-def ${_def} --dllname ${dll}
                          --output-delaylib lib${target}.a
                  WORKING_DIRECTORY ${_dir}
                  RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "Cannot make the delay-import library ${_dir}/lib${target}.a")
  endif()

  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${_dir}/lib${target}.a)
endfunction()
