#include "render/d3dx_runtime.h"

#include <shellapi.h>
#include <string>

const wchar_t D3dxRuntimeDownloadPage[] = L"https://www.microsoft.com/download/details.aspx?id=35";

static const wchar_t D3dxDll[] = L"d3dx9_43.dll";

bool D3dxRuntimePresent()
{
    // Kept loaded for the life of the process: the delay-load helper then
    // finds it instead of loading it a second time.
    static HMODULE module = LoadLibraryW(D3dxDll);
    return module != nullptr;
}

void ShowD3dxRuntimeMissing(const wchar_t* program)
{
    std::wstring text = program;
    text += L" needs the DirectX End-User Runtime, which is not installed on this computer "
            L"(d3dx9_43.dll is missing).\r\n\r\n"
            L"Microsoft offers it as the \"DirectX End-User Runtime Web Installer\":\r\n";
    text += D3dxRuntimeDownloadPage;
    text += L"\r\n\r\nInstall it, then start ";
    text += program;
    text += L" again.\r\n\r\nOpen the download page now?";
    const int answer = MessageBoxW(nullptr, text.c_str(), program, MB_YESNO | MB_ICONWARNING | MB_SETFOREGROUND);
    if (answer == IDYES)
        ShellExecuteW(nullptr, L"open", D3dxRuntimeDownloadPage, nullptr, nullptr, SW_SHOWNORMAL);
}
