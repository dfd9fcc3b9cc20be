#include "desktop/desktop_layer.h"

#include "app/skyvane_state.h"
#include "desktop/mouse_pass.h"
#include "desktop/restore_record.h"
#include "desktop/snapshot.h"
#include "desktop/tray_icon.h"
#include "desktop/tray_menu.h"
#include "packages/scene_loading.h"
#include "packages/scene_switching.h"
#include "render/scene_drawing.h"
#include "render/wallpaper_fade.h"
#include "resources/program_messages.h"
#include "resources/resource_ids.h"

namespace {

typedef HRESULT(WINAPI* DwmIsCompositionEnabledProc)(BOOL*);
typedef HRESULT(WINAPI* DwmEnableCompositionProc)(UINT);

void SetDesktopColour(COLORREF colour)
{
    const INT element = COLOR_DESKTOP;
    SetSysColors(1, &element, &colour);
}

void ApplyLayerStyle()
{
    HWND progMan = g_app.desktop.ProgManWindow;
    if (progMan == nullptr)
        return;
    SetWindowLongW(progMan, GWL_EXSTYLE, GetWindowLongW(progMan, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(progMan, LayerKeyColour, LayerOpacity, LWA_COLORKEY | LWA_ALPHA);
}

void ReadOldWallpaperPath()
{
    SystemParametersInfoW(SPI_GETDESKWALLPAPER, 256, g_app.desktop.OldWallpaperPath, 0);
}

void RemoveWallpaperPicture()
{
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(L""), SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
}

void RedrawDesktop()
{
    RedrawWindow(g_app.desktop.RootDesktopWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

FILETIME LastWriteTimeOf(const wchar_t* path)
{
    FILETIME time = {0, 0};
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(path, &found);
    if (search != INVALID_HANDLE_VALUE) {
        time = found.ftLastWriteTime;
        FindClose(search);
    }
    return time;
}

bool SameTime(const FILETIME& a, const FILETIME& b)
{
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// The user's old wallpaper starts to fall away, unless it already does.
void StartFadeFromOldWallpaper()
{
    if (g_app.fade.FadeActive)
        return;
    RenderParts parts = ProgramRender();
    DrawWallpaperFade(parts, g_app.frame.FrameTime,
                      {g_app.desktop.OldWallpaperPath, g_app.desktop.SavedDesktopColour});
}

// What the layer is about to change, kept until it is given back.
void RecordDesktopBeforeTakingIt()
{
    const DesktopState& desktop = g_app.desktop;
    WriteRestoreRecord(RecordOfDesktop(desktop.SavedDesktopColour, desktop.ProgManWindow != nullptr));
}

void ReleaseProgramGraphics()
{
    WallpaperParts parts = ProgramWallpaper();
    ReleaseGraphics(parts, true);
}

}  // namespace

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
    DesktopState& desktop = g_app.desktop;
    desktop.SavedDesktopColour = GetSysColor(COLOR_DESKTOP);
    desktop.SeenDesktopColour = desktop.SavedDesktopColour;
    RecordDesktopBeforeTakingIt();
    SetDesktopColour(LayerKeyColour);
    ApplyLayerStyle();
    ReadOldWallpaperPath();
    StartFadeFromOldWallpaper();
    desktop.DesktopLayerEntered = true;
    RemoveWallpaperPicture();
    WriteDesktopRegistry();
    RedrawDesktop();
}

void LeaveDesktopLayerStyle()
{
    HWND progMan = g_app.desktop.ProgManWindow;
    if (progMan == nullptr)
        return;
    SetWindowLongW(progMan, GWL_EXSTYLE, GetWindowLongW(progMan, GWL_EXSTYLE) & ~WS_EX_LAYERED);
}

void RestoreDesktopColour()
{
    SetDesktopColour(g_app.desktop.SavedDesktopColour);
}

void LeaveDesktopLayer()
{
    if (g_app.desktop.ShutdownMode || !g_app.desktop.DesktopLayerEntered)
        return;
    SaveSnapshotWallpaper();
    LeaveDesktopLayerStyle();
    ReleaseProgramGraphics();
    RemoveTrayIcon();
    RestoreDesktopColour();
    DeleteRestoreRecord();
}

void AbandonDesktopLayer()
{
    LeaveDesktopLayerStyle();
    // Shutdown mode keeps the exit from snapshotting a frame it does not
    // have and from touching the desktop any further.
    g_app.desktop.ShutdownMode = true;
}

void EnterShutdownMode()
{
    DesktopState& desktop = g_app.desktop;
    desktop.SwitchInProgress = true;
    desktop.ShutdownMode = true;
    ShowScreenshotItemEnabled(false);
    ShowShutdownChecked(true);
    SetTrayIcon(IDI_SHUTDOWN);
    RestoreDesktopColour();
    SaveSnapshotWallpaper();
    LeaveDesktopLayerStyle();
    ReleaseProgramGraphics();
    SetComposition(true);
    DeleteRestoreRecord();
    desktop.SwitchInProgress = false;
}

void ResumeFromShutdown()
{
    DesktopState& desktop = g_app.desktop;
    desktop.SwitchInProgress = true;
    ShowScreenshotItemEnabled(true);
    SetComposition(false);
    if (desktop.RefindProgMan) {
        desktop.RefindProgMan = false;
        desktop.ProgManWindow = FindWindowW(L"ProgMan", nullptr);
        desktop.RootDesktopWindow = GetDesktopWindow();
    }
    ShowShutdownChecked(false);
    SetTrayIcon(IDI_RUNNING);
    RecordDesktopBeforeTakingIt();
    RemoveWallpaperPicture();
    WriteDesktopRegistry();
    ApplyLayerStyle();
    SetDesktopColour(LayerKeyColour);
    desktop.ShutdownMode = false;
    // The layer is up again; exit must now give the desktop back.
    desktop.DesktopLayerEntered = true;
    WallpaperParts parts = ProgramWallpaper();
    ResumeGraphicsAfterShutdown(parts, ProgramDisplay());
    desktop.SwitchInProgress = false;
}

void WallpaperGuard()
{
    DesktopState& desktop = g_app.desktop;
    ReadOldWallpaperPath();
    const COLORREF colour = GetSysColor(COLOR_DESKTOP);
    // The key colour is ours, never the user's: keeping it as the colour to
    // give back would lose the user's own for good.
    if (colour != LayerKeyColour)
        desktop.SavedDesktopColour = colour;
    const FILETIME time = LastWriteTimeOf(desktop.OldWallpaperPath);
    if (SameTime(time, desktop.SeenWallpaperTime) && colour == desktop.SeenDesktopColour) {
        desktop.OwnWallpaperChange = false;
        return;
    }
    if (desktop.OwnWallpaperChange) {
        desktop.OwnWallpaperChange = false;
        desktop.SeenWallpaperTime = time;
        desktop.SeenDesktopColour = colour;
        return;
    }
    // Somebody else changed the wallpaper or the desktop colour: show their
    // picture falling away and take the desktop back.
    StartFadeFromOldWallpaper();
    DesktopMousePass();
    RenderParts parts = ProgramRender();
    if (RenderFrame(parts, ProgramFrame()).PostFirstStartDone)
        PostMessageW(g_app.shell.HostWindow, WM_COMMAND, IDM_FIRST_START_DONE, 0);
    desktop.OwnWallpaperChange = true;
    RemoveWallpaperPicture();
    SetDesktopColour(LayerKeyColour);
    WriteDesktopRegistry();
}
