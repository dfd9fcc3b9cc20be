/*
 * Registers the host window class with HostWindowProc and the program icon, then creates that
 * window hidden and sized to the root desktop window.
 */
#include "app/host_window.h"

#include "app/skyvane_state.h"
#include "app/host_window_proc.h"
#include "resources/resource_ids.h"

HWND CreateHostWindow(HINSTANCE instance)
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = HostWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SKYVANE));
    windowClass.lpszClassName = HostWindowClass;
    RegisterClassExW(&windowClass);

    // Zeroed, so a failed GetWindowRect yields a window of no size.
    RECT desktop = {0, 0, 0, 0};
    GetWindowRect(g_app.desktop.RootDesktopWindow, &desktop);
    HWND window = CreateWindowExW(0, HostWindowClass, HostWindowTitle, WS_DLGFRAME, 0, 0,
                                  desktop.right, desktop.bottom, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_HIDE);
    return window;
}
