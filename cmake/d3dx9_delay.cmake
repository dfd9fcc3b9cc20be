# d3dx9_43.dll is not part of Windows: it comes with the DirectX End-User
# Runtime, which a fresh Windows does not have. Linked the usual way, a
# missing DLL stops the programs before their first line with the system's
# own "DLL not found" box. Delay-imported, each function is bound at its
# first call instead, so a program can look for the DLL itself first and
# tell the user what to install (render/d3dx_runtime.cpp).
#
# Defines the target d3dx9_43_delayed to link instead of d3dx9_43.
include(${CMAKE_CURRENT_LIST_DIR}/delay_import.cmake)
skyvane_delay_import(d3dx9_43_delayed d3dx9_43.dll libd3dx9_43.a "D3DX[A-Za-z0-9_@]+")
