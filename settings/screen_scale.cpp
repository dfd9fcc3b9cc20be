/*
 * Converts sizes between 96 dpi and a window's or monitor's dpi, and finds those dpi values on
 * both older and newer systems. The lookups try the per-window or per-monitor call when the system
 * has it. Otherwise they fall back to LOGPIXELSY of the screen DC, and to 96 when even that fails.
 */
#include "settings/screen_scale.h"

int ScaleForDpi(int size, UINT dpi)
{
    if (dpi == 0)
        return size;
    // MulDiv rounds to the nearest pixel: 7 at 120 dpi is 7 * 120 / 96 = 8.75, so 9.
    return MulDiv(size, static_cast<int>(dpi), static_cast<int>(BaseDpi));
}

RECT ScaleRectForDpi(const RECT& rect, UINT fromDpi, UINT toDpi)
{
    if (fromDpi == 0 || toDpi == 0)
        return rect;
    const int to = static_cast<int>(toDpi);
    const int from = static_cast<int>(fromDpi);
    // Example from 96 to 144 dpi: left 10 and right 21 become 15 and 32 (31.5 rounded), so the
    // width grows from 11 to 17.
    return {MulDiv(rect.left, to, from), MulDiv(rect.top, to, from), MulDiv(rect.right, to, from),
            MulDiv(rect.bottom, to, from)};
}

static UINT SystemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : BaseDpi;
}

// Both calls are newer than the oldest Windows the program runs on, so they
// are looked up rather than linked.
UINT WindowDpi(HWND window)
{
    using DpiForWindow = UINT(WINAPI*)(HWND);
    // Looked up once per process; a null window, or a 0 from the call, falls back to the system
    // dpi.
    static const auto dpiForWindow =
        reinterpret_cast<DpiForWindow>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow"));
    const UINT dpi = dpiForWindow != nullptr && window != nullptr ? dpiForWindow(window) : 0;
    return dpi != 0 ? dpi : SystemDpi();
}

UINT MonitorDpi(HMONITOR monitor)
{
    using DpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const HMODULE shcore = LoadLibraryW(L"shcore.dll");
    static const auto dpiForMonitor =
        shcore != nullptr ? reinterpret_cast<DpiForMonitor>(GetProcAddress(shcore, "GetDpiForMonitor")) : nullptr;
    // 0 is MDT_EFFECTIVE_DPI; only the vertical value is used.
    const int EffectiveDpi = 0;
    UINT x = 0, y = 0;
    if (dpiForMonitor != nullptr && monitor != nullptr && SUCCEEDED(dpiForMonitor(monitor, EffectiveDpi, &x, &y)) &&
        y != 0)
        return y;
    return SystemDpi();
}
