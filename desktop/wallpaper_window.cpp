#include "desktop/wallpaper_window.h"

#include "resources/program_messages.h"

// The host window lives on the same thread as this window.
static BOOL CALLBACK TellHostToRepaint(HWND window, LPARAM)
{
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (lstrcmpW(name, HostWindowClass) != 0)
        return TRUE;
    PostMessageW(window, WM_WALLPAPER_REPAINT, 0, 0);
    return FALSE;
}

// The device paints the window: asked to paint, it hands the asking on to
// the program, which presents the scene again.
static void PaintWallpaperWindow(HWND window)
{
    ValidateRect(window, nullptr);
    EnumThreadWindows(GetCurrentThreadId(), TellHostToRepaint, 0);
}

static LRESULT CALLBACK WallpaperWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: PaintWallpaperWindow(window); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

static bool RegisterWallpaperWindowClass(HINSTANCE instance)
{
    WNDCLASSW known = {};
    if (GetClassInfoW(instance, WallpaperWindowClass, &known))
        return true;
    WNDCLASSW windowClass = {};
    // No background brush: nothing flashes between frames.
    windowClass.lpfnWndProc = WallpaperWindowProc;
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
