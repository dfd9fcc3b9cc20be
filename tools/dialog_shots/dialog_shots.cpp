// Opens the running program's options dialog and saves a picture of it in
// each language its language list offers: dialog_shots OUTPUT_FOLDER [LIST].
// The pictures are BMP files named after the language codes ("EN.bmp");
// with a list's id, that list is shown open ("EN-1027.bmp"), to see that
// its items fit.
#include <windows.h>

#include <cstdio>
#include <string>

#include "resources/program_messages.h"

namespace {

struct Search {
    DWORD Process;
    HWND Found;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM lParam)
{
    Search& search = *reinterpret_cast<Search*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[32] = {};
    GetClassNameW(window, className, 32);
    if (process == search.Process && lstrcmpW(className, L"#32770") == 0 && IsWindowVisible(window)) {
        search.Found = window;
        return FALSE;
    }
    return TRUE;
}

template <typename Probe> HWND WaitForWindow(Probe probe)
{
    for (int i = 0; i < 300; ++i) {
        HWND window = probe();
        if (window != nullptr)
            return window;
        Sleep(100);
    }
    return nullptr;
}

bool SaveBitmap(const std::wstring& path, HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    const DWORD stride = ((width * 3 + 3) / 4) * 4;
    const DWORD size = stride * height;
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof(header) + sizeof(info.bmiHeader);
    header.bfSize = header.bfOffBits + size;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    bool saved = false;
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        saved = WriteFile(file, &header, sizeof(header), &written, nullptr) &&
                WriteFile(file, &info.bmiHeader, sizeof(info.bmiHeader), &written, nullptr) &&
                WriteFile(file, bits, size, &written, nullptr);
        CloseHandle(file);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return saved;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: dialog_shots OUTPUT_FOLDER [LIST]\n");
        return 2;
    }
    const std::wstring output = argv[1];
    const int dropped = argc > 2 ? _wtoi(argv[2]) : 0;
    HWND host = WaitForWindow([] { return FindWindowW(HostWindowClass, HostWindowTitle); });
    if (host == nullptr) {
        std::fprintf(stderr, "the program's window did not come\n");
        return 1;
    }
    // Once the host answers, start-up is over and the menu is in place.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(host, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
    PostMessageW(host, WM_COMMAND, IDM_OPTIONS, 0);
    Search search = {0, nullptr};
    GetWindowThreadProcessId(host, &search.Process);
    HWND dialog = WaitForWindow([&search] {
        search.Found = nullptr;
        EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
        return search.Found;
    });
    if (dialog == nullptr) {
        std::fprintf(stderr, "the options dialog did not open\n");
        return 1;
    }
    // The font lists shown too, so every control is in the picture.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1010, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1010)));
    HWND languages = GetDlgItem(dialog, 1024);
    const int count = static_cast<int>(SendMessageW(languages, CB_GETCOUNT, 0, 0));
    wchar_t index[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, index);
    lstrcatW(index, L"\\Lang\\LANGUAGES.ini");
    for (int i = 0; i < count; ++i) {
        SendMessageW(languages, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1024, CBN_SELCHANGE), reinterpret_cast<LPARAM>(languages));
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        if (dropped != 0)
            SendMessageW(GetDlgItem(dialog, dropped), CB_SHOWDROPDOWN, TRUE, 0);
        SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
        Sleep(300);  // X draws what the program painted a moment later
        wchar_t key[16], code[16] = {};
        swprintf(key, 16, L"%d", i);
        GetPrivateProfileStringW(L"FILES", key, L"", code, 16, index);
        const std::wstring path =
            output + L"\\" + code + (dropped != 0 ? L"-" + std::to_wstring(dropped) : std::wstring()) + L".bmp";
        const bool saved = SaveBitmap(path, dialog);
        if (dropped != 0)
            SendMessageW(GetDlgItem(dialog, dropped), CB_SHOWDROPDOWN, FALSE, 0);
        if (!saved) {
            std::fprintf(stderr, "could not save %ls\n", path.c_str());
            return 1;
        }
        std::printf("%ls\n", path.c_str());
    }
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1022, BN_CLICKED), 0);
    return 0;
}
