#include "render/d3dx_runtime.h"

#include <delayimp.h>
#include <shellapi.h>
#include <string>

const wchar_t D3dxRuntimeDownloadPage[] = L"https://www.microsoft.com/download/details.aspx?id=35";

static const wchar_t D3dxDll[] = L"d3dx9_43.dll";

// The descriptor of the delay-import library (cmake/d3dx9_delay.cmake), by
// its symbol's own name: dlltool gives it no leading underscore on either
// target.
extern "C" const ImgDelayDescr D3dxDelayDescriptor __asm__("__DELAY_IMPORT_DESCRIPTOR_libd3dx9_43_delayed_a");
extern "C" IMAGE_DOS_HEADER __ImageBase;
extern "C" FARPROC WINAPI __delayLoadHelper2(PCImgDelayDescr descriptor, FARPROC* entry);

// Every D3DX import bound at once, so that no call ever goes through the
// delay-load stub. The x64 stub this toolchain makes keeps the integer
// argument registers across the binding but not xmm0-xmm3, so the first
// call of a function that takes floats (a projection's field of view and
// aspect) would get whatever the binding left there. (The linker leaves the
// image's delay-import directory empty, so the helper's own
// __HrLoadAllImportsForDll cannot find the descriptor; it is walked here.)
static void BindEveryD3dxImport()
{
    const ImgDelayDescr& descriptor = D3dxDelayDescriptor;
    const BYTE* image = reinterpret_cast<const BYTE*>(&__ImageBase);
    FARPROC* entry = reinterpret_cast<FARPROC*>(const_cast<BYTE*>(image) + descriptor.rvaIAT);
    const IMAGE_THUNK_DATA* name = reinterpret_cast<const IMAGE_THUNK_DATA*>(image + descriptor.rvaINT);
    for (; name->u1.AddressOfData != 0; ++name, ++entry)
        __delayLoadHelper2(&descriptor, entry);
}

static HMODULE LoadAndBindD3dx()
{
    HMODULE module = LoadLibraryW(D3dxDll);
    if (module != nullptr)
        BindEveryD3dxImport();
    return module;
}

bool D3dxRuntimePresent()
{
    // Kept loaded for the life of the process: the delay-load helper then
    // finds it instead of loading it a second time.
    static HMODULE module = LoadAndBindD3dx();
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
