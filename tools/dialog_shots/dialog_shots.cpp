// Opens the running program's options dialog and saves a picture of it in
// each language its language list offers: dialog_shots OUTPUT_FOLDER [LIST].
// The pictures are BMP files named after the language codes ("EN.bmp");
// with a list's id, that list is shown open ("EN-1027.bmp"), to see that
// its items fit.
//   dialog_shots OUTPUT_FOLDER --scale NAME
// saves the English dialog as "EN-NAME.bmp" and the tray menu, its
// wallpapers open, as "menu-NAME.bmp": the pictures of one scale.
#include <windows.h>

#include <cstdio>
#include <string>

#include "resources/program_messages.h"
#include "settings/options_rules.h"
#include "tests/support/options_dialog_driver.h"

namespace {

bool SaveScreenArea(const std::wstring& path, const RECT& rect);

bool SaveBitmap(const std::wstring& path, HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return SaveScreenArea(path, rect);
}

bool SaveScreenArea(const std::wstring& path, const RECT& rect)
{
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

struct MenuWindows {
    DWORD Process;
    RECT Union;
    int Count;
};

BOOL CALLBACK AddMenuWindow(HWND window, LPARAM lParam)
{
    auto& menus = *reinterpret_cast<MenuWindows*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (process == menus.Process && lstrcmpW(className, L"#32768") == 0 && IsWindowVisible(window)) {
        RECT rect;
        GetWindowRect(window, &rect);
        UnionRect(&menus.Union, &menus.Union, &rect);
        menus.Count += 1;
    }
    return TRUE;
}

MenuWindows ShownMenus(DWORD process)
{
    MenuWindows menus = {process, {0, 0, 0, 0}, 0};
    EnumWindows(AddMenuWindow, reinterpret_cast<LPARAM>(&menus));
    return menus;
}

HWND FirstMenuWindow(DWORD process)
{
    for (HWND window = FindWindowW(L"#32768", nullptr); window != nullptr;
         window = FindWindowExW(nullptr, window, L"#32768", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == process && IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

bool WaitForMenus(DWORD process, int count)
{
    for (int i = 0; i < 100; ++i) {
        if (ShownMenus(process).Count >= count)
            return true;
        Sleep(50);
    }
    return false;
}

// The tray menu as a right click on the icon opens it, walked down to
// "Wallpapers" and opened there by the keyboard.
bool ShootTrayMenu(HWND host, DWORD process, const std::wstring& path)
{
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 3, GetSystemMetrics(SM_CYSCREEN) - 40);
    PostMessageW(host, WM_TRAYNOTIFY, 0, WM_RBUTTONUP);
    if (!WaitForMenus(process, 1))
        return false;
    HWND menu = FirstMenuWindow(process);
    const int wallpapersItem = 4;  // after the site, the screenshot and the options; separators are skipped
    for (int i = 0; i < wallpapersItem; ++i)
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RIGHT, 0);
    WaitForMenus(process, 2);
    Sleep(300);  // X draws what the program painted a moment later
    const bool saved = SaveScreenArea(path, ShownMenus(process).Union);
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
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
    const bool scaleShots = argc > 3 && lstrcmpW(argv[2], L"--scale") == 0;
    const std::wstring scale = scaleShots ? argv[3] : L"";
    const int dropped = argc > 2 && !scaleShots ? _wtoi(argv[2]) : 0;
    HWND host = nullptr;
    for (int i = 0; i < 300 && host == nullptr; ++i) {
        host = FindWindowW(HostWindowClass, HostWindowTitle);
        if (host == nullptr)
            Sleep(100);
    }
    if (host == nullptr) {
        std::fprintf(stderr, "the program's window did not come\n");
        return 1;
    }
    // Once the host answers, start-up is over and the menu is in place.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(host, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
    PostMessageW(host, WM_COMMAND, IDM_OPTIONS, 0);
    DWORD process = 0;
    GetWindowThreadProcessId(host, &process);
    HWND dialog = WaitForOptionsDialog(process, 30000);
    if (dialog == nullptr) {
        std::fprintf(stderr, "the options dialog did not open\n");
        return 1;
    }
    // The font lists shown too, so every control is in the picture.
    ClickControl(dialog, IDC_FONT);
    const int count = scaleShots ? 1 : ListItemCount(dialog, IDC_LANGUAGE_LIST);
    wchar_t index[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, index);
    lstrcatW(index, L"\\Lang\\LANGUAGES.ini");
    for (int i = 0; i < count; ++i) {
        // The scale's pictures show the language the program started in.
        if (!scaleShots)
            PickItem(dialog, IDC_LANGUAGE_LIST, i);
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        if (dropped != 0)
            SendMessageW(GetDlgItem(dialog, dropped), CB_SHOWDROPDOWN, TRUE, 0);
        SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
        Sleep(300);  // X draws what the program painted a moment later
        const std::wstring code = scaleShots ? std::wstring(L"EN") : LanguageFileText(index, L"FILES", i);
        const std::wstring suffix =
            scaleShots ? L"-" + scale : dropped != 0 ? L"-" + std::to_wstring(dropped) : std::wstring();
        const std::wstring path = output + L"\\" + code + suffix + L".bmp";
        const bool saved = SaveBitmap(path, dialog);
        if (dropped != 0)
            SendMessageW(GetDlgItem(dialog, dropped), CB_SHOWDROPDOWN, FALSE, 0);
        if (!saved) {
            std::fprintf(stderr, "could not save %ls\n", path.c_str());
            return 1;
        }
        std::printf("%ls\n", path.c_str());
    }
    ClickControl(dialog, IDC_EXIT);
    if (scaleShots) {
        const std::wstring path = output + L"\\menu-" + scale + L".bmp";
        if (!ShootTrayMenu(host, process, path)) {
            std::fprintf(stderr, "could not take the tray menu's picture\n");
            return 1;
        }
        std::printf("%ls\n", path.c_str());
    }
    return 0;
}
