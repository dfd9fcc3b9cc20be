#include "desktop/wallpaper_window.h"

#include "resources/program_messages.h"

static bool RegisterWallpaperWindowClass(HINSTANCE instance)
{
    WNDCLASSW known = {};
    if (GetClassInfoW(instance, WallpaperWindowClass, &known))
        return true;
    WNDCLASSW windowClass = {};
    // Nothing to handle: the device paints it, and no background brush
    // means nothing flashes between frames.
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = WallpaperWindowClass;
    return RegisterClassW(&windowClass) != 0;
}

HWND CreateWallpaperWindow(HINSTANCE instance, HWND parent, HWND above, bool layered)
{
    if (parent == nullptr || !RegisterWallpaperWindowClass(instance))
        return nullptr;
    // Sized to the parent, not the monitor: a child as large as the monitor
    // can be promoted to a full-screen overlay above the icons and taskbar.
    RECT client = {};
    GetClientRect(parent, &client);
    HWND window = CreateWindowExW(0, WallpaperWindowClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, client.right,
                                  client.bottom, parent, nullptr, instance, nullptr);
    if (window == nullptr)
        return nullptr;
    // The compositor may refuse a child that is layered already when it
    // joins the tree, so the style comes after.
    if (layered) {
        SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
        SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
    }
    const HWND insertAfter = above != nullptr ? above : HWND_TOP;
    SetWindowPos(window, insertAfter, 0, 0, client.right, client.bottom, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return window;
}

void DestroyWallpaperWindow(HWND& window)
{
    if (window != nullptr && IsWindow(window))
        DestroyWindow(window);
    window = nullptr;
}
