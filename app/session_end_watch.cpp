#include "app/session_end_watch.h"

#include "packages/failed_wallpapers.h"
#include "resources/program_messages.h"

namespace {

LRESULT CALLBACK SessionEndWatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION:
        if (wParam != FALSE)
            ForgetWallpaperTrial();
        return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

DWORD WINAPI RunSessionEndWatch(void*)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = SessionEndWatchProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = SessionEndWatchClass;
    RegisterClassW(&windowClass);
    // Top level, never shown: the end of the session is told to top-level
    // windows only. It goes with this thread.
    if (CreateWindowExW(WS_EX_TOOLWINDOW, SessionEndWatchClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                        windowClass.hInstance, nullptr) == nullptr)
        return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}

}  // namespace

// The thread makes its window while start-up goes on: nothing waits for it.
void StartSessionEndWatch(ShellState& shell)
{
    if (shell.SessionEndWatchThread != nullptr)
        return;
    shell.SessionEndWatchThread = CreateThread(nullptr, 0, RunSessionEndWatch, nullptr, 0, &shell.SessionEndWatchThreadId);
}

void StopSessionEndWatch(ShellState& shell)
{
    if (shell.SessionEndWatchThread == nullptr)
        return;
    // Told again until it ends: a thread that has not come to its messages
    // yet has no queue to take the first one.
    for (int i = 0; i < 200 && WaitForSingleObject(shell.SessionEndWatchThread, 10) == WAIT_TIMEOUT; ++i)
        PostThreadMessageW(shell.SessionEndWatchThreadId, WM_QUIT, 0, 0);
    CloseHandle(shell.SessionEndWatchThread);
    shell.SessionEndWatchThread = nullptr;
    shell.SessionEndWatchThreadId = 0;
}
