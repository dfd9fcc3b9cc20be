# d3dx9_43.dll is not part of Windows: it comes with the DirectX End-User
# Runtime, which a fresh Windows does not have. Linked the usual way, a
# missing DLL stops the programs before their first line with the system's
# own "DLL not found" box. A delay-import library made from the same exports
# binds each function at its first call instead, so a program can look for
# the DLL itself first and tell the user what to install
# (render/d3dx_runtime.cpp).
#
# Defines the target d3dx9_43_delayed to link instead of d3dx9_43.

find_library(SKYVANE_D3DX_IMPORT_LIB NAMES libd3dx9_43.a REQUIRED)
find_program(SKYVANE_NM NAMES ${MINGW_PREFIX}-nm REQUIRED)
find_program(SKYVANE_DLLTOOL NAMES ${MINGW_PREFIX}-dlltool REQUIRED)

set(_d3dx_dir ${CMAKE_BINARY_DIR}/generated/d3dx9_delay)
set(_d3dx_def ${_d3dx_dir}/d3dx9_43.def)
set(_d3dx_lib ${_d3dx_dir}/libd3dx9_43_delayed.a)
file(MAKE_DIRECTORY ${_d3dx_dir})

execute_process(COMMAND ${SKYVANE_NM} ${SKYVANE_D3DX_IMPORT_LIB}
                OUTPUT_VARIABLE _d3dx_symbols RESULT_VARIABLE _d3dx_result)
if(NOT _d3dx_result EQUAL 0)
  message(FATAL_ERROR "Cannot list ${SKYVANE_D3DX_IMPORT_LIB}")
endif()
# Every export of the import library is a function (each has its thunk, "T").
# The 32-bit names carry the leading underscore and the @n of stdcall.
string(REGEX MATCHALL "[0-9a-fA-F]+ T _?D3DX[A-Za-z0-9_@]+" _d3dx_lines "${_d3dx_symbols}")
set(_d3dx_exports "LIBRARY d3dx9_43.dll\nEXPORTS\n")
foreach(_line IN LISTS _d3dx_lines)
  string(REGEX REPLACE "^[0-9a-fA-F]+ T _?" "" _name "${_line}")
  string(APPEND _d3dx_exports "${_name}\n")
endforeach()
file(WRITE ${_d3dx_def} "${_d3dx_exports}")

set(_d3dx_kill_at)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(_d3dx_kill_at --kill-at)
endif()
# Made in its own folder under a plain name: the descriptor's symbol is
# named after the library's path as given, and render/d3dx_runtime.cpp
# binds every import through it by that name.
execute_process(COMMAND ${SKYVANE_DLLTOOL} ${_d3dx_kill_at} --input-def ${_d3dx_def} --dllname d3dx9_43.dll
                        --output-delaylib libd3dx9_43_delayed.a
                WORKING_DIRECTORY ${_d3dx_dir}
                RESULT_VARIABLE _d3dx_result)
if(NOT _d3dx_result EQUAL 0)
  message(FATAL_ERROR "Cannot make the delay-import library ${_d3dx_lib}")
endif()

add_library(d3dx9_43_delayed STATIC IMPORTED)
set_target_properties(d3dx9_43_delayed PROPERTIES IMPORTED_LOCATION ${_d3dx_lib})
