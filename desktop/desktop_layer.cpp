#include "desktop/desktop_layer.h"

#include "app/cover_check.h"
#include "app/skyvane_state.h"
#include "desktop/tray_icon.h"
#include "desktop/tray_menu.h"
#include "packages/scene_loading.h"
#include "packages/scene_switching.h"
#include "resources/resource_ids.h"

typedef HRESULT(WINAPI* DwmIsCompositionEnabledProc)(BOOL*);
typedef HRESULT(WINAPI* DwmEnableCompositionProc)(UINT);

void SetComposition(bool enable)
{
    HMODULE dwm = LoadLibraryW(L"dwmapi.dll");
    if (dwm == nullptr)
        return;
    auto isEnabled = reinterpret_cast<DwmIsCompositionEnabledProc>(
        reinterpret_cast<void*>(GetProcAddress(dwm, "DwmIsCompositionEnabled")));
    auto enableComposition = reinterpret_cast<DwmEnableCompositionProc>(
        reinterpret_cast<void*>(GetProcAddress(dwm, "DwmEnableComposition")));
    BOOL enabled = FALSE;
    if (isEnabled != nullptr && enableComposition != nullptr && SUCCEEDED(isEnabled(&enabled))) {
        if (enabled && !enable)
            enableComposition(0);
        else if (!enabled && enable)
            enableComposition(1);
    }
    FreeLibrary(dwm);
}

void EnterDesktopLayer()
{
    g_app.desktop.SavedDesktopColour = GetSysColor(COLOR_DESKTOP);
    g_app.desktop.DesktopLayerEntered = true;
}

void LeaveDesktopLayerStyle()
{
    HWND progMan = g_app.shell.ProgManWindow;
    if (progMan == nullptr)
        return;
    SetWindowLongW(progMan, GWL_EXSTYLE, GetWindowLongW(progMan, GWL_EXSTYLE) & ~WS_EX_LAYERED);
}

void RestoreDesktopColour()
{
    const INT element = COLOR_DESKTOP;
    const COLORREF colour = g_app.desktop.SavedDesktopColour;
    SetSysColors(1, &element, &colour);
}

void EnterShutdownMode()
{
    DesktopState& desktop = g_app.desktop;
    desktop.SwitchInProgress = true;
    desktop.ShutdownMode = true;
    ShowShutdownInTrayMenu(true);
    SetTrayIcon(IDI_SHUTDOWN);
    RestoreDesktopColour();
    LeaveDesktopLayerStyle();
    ReleaseGraphics(true);
    SetComposition(true);
    desktop.SwitchInProgress = false;
}

void ResumeFromShutdown()
{
    DesktopState& desktop = g_app.desktop;
    desktop.SwitchInProgress = true;
    ShowShutdownInTrayMenu(false);
    SetComposition(false);
    if (g_app.shell.RefindProgMan) {
        g_app.shell.RefindProgMan = false;
        g_app.shell.ProgManWindow = FindWindowW(L"ProgMan", nullptr);
        g_app.shell.RootDesktopWindow = GetDesktopWindow();
    }
    SetTrayIcon(IDI_RUNNING);
    desktop.ShutdownMode = false;
    ResumeGraphicsAfterShutdown();
}

void WallpaperGuard()
{
}
