#pragma once
#include <windows.h>

// d3dx9_43.dll is delay-loaded (cmake/d3dx9_delay.cmake): both programs ask
// for it first thing, so a computer without the DirectX End-User Runtime
// gets a box that says what to install instead of the system's "DLL not
// found" error, and the desktop is never touched.

// True when d3dx9_43.dll loads and every D3DX function the program uses is
// bound to it. It stays loaded; call this before any D3DX function.
bool D3dxRuntimePresent();

// The box that names the missing runtime and Microsoft's download page, and
// opens that page when the user asks. `program` is the box's caption and the
// name the text gives.
void ShowD3dxRuntimeMissing(const wchar_t* program);

// Microsoft's page for the DirectX End-User Runtime Web Installer.
extern const wchar_t D3dxRuntimeDownloadPage[];
