#include "screensaver/hand_off.h"

#include <shellapi.h>

#include "resources/program_messages.h"
#include "resources/resource_ids.h"
#include "screensaver/driftglass_state.h"

static LRESULT CALLBACK HandOffWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SCREENSAVER: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

static HWND CreateHandOffWindow(HINSTANCE instance)
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_CLASSDC;
    windowClass.lpfnWndProc = HandOffWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_DRIFTGLASS));
    windowClass.lpszClassName = ScreenSaverWindowClass;
    RegisterClassExW(&windowClass);
    RECT desktop = {};
    GetWindowRect(GetDesktopWindow(), &desktop);
    HWND window = CreateWindowExW(0, ScreenSaverWindowClass, ScreenSaverWindowTitle, WS_OVERLAPPEDWINDOW, 0, 0,
                                  desktop.right, desktop.bottom, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_HIDE);
    return window;
}

static HANDLE StartSkyvane(const std::wstring& installFolder)
{
    const std::wstring program = installFolder + L"\\Skyvane.exe";
    SHELLEXECUTEINFOW start = {};
    start.cbSize = sizeof(start);
    // No box from the shell when Skyvane is missing: nobody sits at a
    // screen saver to answer it.
    start.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    start.lpFile = program.c_str();
    start.lpParameters = L"/s";
    start.lpDirectory = installFolder.c_str();
    start.nShow = SW_SHOWDEFAULT;
    if (!ShellExecuteExW(&start))
        return nullptr;
    return start.hProcess;
}

// Skyvane's process, which the hand-off watches: the running one, told to
// show its scene full screen, or a new one started for it. Null when there
// is none to watch.
static HANDLE HandOverToSkyvane(const std::wstring& installFolder)
{
    HWND skyvane = FindWindowW(HostWindowClass, HostWindowTitle);
    if (skyvane == nullptr)
        return StartSkyvane(installFolder);
    DWORD processId = 0;
    GetWindowThreadProcessId(skyvane, &processId);
    // Opened before the send, so an end during it is still seen.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    SendMessageW(skyvane, WM_SCREENSAVER, 0, 0);
    return process;
}

// Until Skyvane's notice has posted the quit, or Skyvane is gone without
// giving one (killed, failed to start, or refused as a second instance).
static void WaitForSkyvane(HANDLE skyvane)
{
    MSG message;
    for (;;) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                return;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (MsgWaitForMultipleObjectsEx(1, &skyvane, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0)
            return;
    }
}

void RunFullScreen(HINSTANCE instance, const std::wstring& installFolder)
{
    // Skyvane tells only one hand-off window to quit; a second run would
    // wait for a notice that never comes.
    if (FindWindowW(ScreenSaverWindowClass, ScreenSaverWindowTitle) != nullptr)
        return;
    HandOffState& handOff = g_saver.handOff;
    handOff.Window = CreateHandOffWindow(instance);
    HANDLE skyvane = HandOverToSkyvane(installFolder);
    if (skyvane != nullptr) {
        WaitForSkyvane(skyvane);
        CloseHandle(skyvane);
    }
    DestroyWindow(handOff.Window);
    handOff.Window = nullptr;
}
