#include "desktop/desktop_layer.h"

#include "app/skyvane_state.h"
#include "desktop/layer_choice.h"
#include "desktop/mouse_pass.h"
#include "desktop/restore_record.h"
#include "desktop/shell_tree.h"
#include "desktop/snapshot.h"
#include "desktop/tray_icon.h"
#include "desktop/tray_menu.h"
#include "desktop/wallpaper_window.h"
#include "packages/scene_loading.h"
#include "packages/scene_switching.h"
#include "render/scene_drawing.h"
#include "render/wallpaper_fade.h"
#include "resources/program_messages.h"
#include "resources/resource_ids.h"

namespace {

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

bool Classic()
{
    return g_app.desktop.Layer == LayerKind::Classic;
}

// What the layer is about to change, kept until it is given back. The newer
// layers leave the colour alone, so the colour now is the user's.
void RecordDesktopBeforeTakingIt()
{
    const DesktopState& desktop = g_app.desktop;
    const COLORREF userColour = Classic() ? desktop.SavedDesktopColour : GetSysColor(COLOR_DESKTOP);
    WriteRestoreRecord(RecordOfDesktop(userColour, Classic() && desktop.ProgManWindow != nullptr));
}

void ReleaseProgramGraphics()
{
    WallpaperParts parts = ProgramWallpaper();
    ReleaseGraphics(parts, true);
}

void LeaveDesktopLayerStyle()
{
    HWND progMan = g_app.desktop.ProgManWindow;
    if (progMan == nullptr || !Classic())
        return;
    SetWindowLongW(progMan, GWL_EXSTYLE, GetWindowLongW(progMan, GWL_EXSTYLE) & ~WS_EX_LAYERED);
}

void RestoreDesktopColour()
{
    if (Classic())
        SetDesktopColour(g_app.desktop.SavedDesktopColour);
}

// The shell is asked for its wallpaper layer only where one may be used:
// the request changes the desktop's window tree for good.
LayerKind ChooseDesktopLayer()
{
    const DesktopLayerSetting setting = g_app.settings.DesktopLayer;
    ShellOffer offer;
    offer.CompositionStaysOn = CompositionEnabled();
    if (setting == DesktopLayerSetting::BehindIcons || setting == DesktopLayerSetting::Win24H2 ||
        (setting == DesktopLayerSetting::Auto && offer.CompositionStaysOn))
        AskShellForWallpaperWorker(g_app.desktop.ProgManWindow);
    offer.WorkerInProgMan = FindWorkerInProgMan(g_app.desktop.ProgManWindow) != nullptr;
    return ChooseLayerKind(setting, offer);
}

HWND CreateLayerWindow(LayerKind layer)
{
    HINSTANCE instance = g_app.shell.Instance;
    HWND progMan = g_app.desktop.ProgManWindow;
    switch (layer) {
    case LayerKind::BehindIcons: return CreateWallpaperWindow(instance, FindWorkerBehindIcons(), nullptr, false);
    case LayerKind::Win24H2: {
        HWND icons = FindWindowExW(progMan, nullptr, L"SHELLDLL_DefView", nullptr);
        return icons == nullptr ? nullptr : CreateWallpaperWindow(instance, progMan, icons, true);
    }
    case LayerKind::Classic: break;
    }
    return nullptr;
}

}  // namespace

void PlaceDesktopLayer()
{
    DesktopState& desktop = g_app.desktop;
    DestroyWallpaperWindow(desktop.WallpaperWindow);
    desktop.Layer = ChooseDesktopLayer();
    if (Classic())
        return;
    desktop.WallpaperWindow = CreateLayerWindow(desktop.Layer);
    // A shell without the expected windows: the classic layer is all there is.
    if (desktop.WallpaperWindow == nullptr)
        desktop.Layer = LayerKind::Classic;
}

HWND LayerDrawWindow()
{
    const DesktopState& desktop = g_app.desktop;
    // Between the shell's end and its restart notice a new device still has
    // a window to go on; the notice moves the scene to the new layer.
    if (desktop.WallpaperWindow == nullptr || !LayerWindowAlive())
        return desktop.RootDesktopWindow;
    return desktop.WallpaperWindow;
}

bool LayerWindowAlive()
{
    HWND window = g_app.desktop.WallpaperWindow;
    // Windows takes a child along when another process's parent goes; Wine
    // leaves it behind without one.
    return window == nullptr || (IsWindow(window) && IsWindow(GetParent(window)));
}

void FitLayerWindow()
{
    HWND window = g_app.desktop.WallpaperWindow;
    if (window == nullptr || !LayerWindowAlive())
        return;
    RECT client = {};
    GetClientRect(GetParent(window), &client);
    SetWindowPos(window, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool FindDesktopLayerAgain()
{
    DesktopState& desktop = g_app.desktop;
    if (desktop.ShutdownMode) {
        // The next resume looks the new windows up.
        desktop.RefindProgMan = true;
        return false;
    }
    desktop.ProgManWindow = FindWindowW(L"ProgMan", nullptr);
    if (!desktop.DesktopLayerEntered)
        return false;
    const bool wasClassic = Classic();
    PlaceDesktopLayer();
    if (Classic())
        ApplyLayerStyle();
    // The classic device draws on the root window, which never goes away;
    // full screen, the scene comes to the new layer when the mode ends.
    return !(wasClassic && Classic()) && !g_app.shell.ScreenSaverMode;
}

void EnterDesktopLayer()
{
    DesktopState& desktop = g_app.desktop;
    desktop.SavedDesktopColour = GetSysColor(COLOR_DESKTOP);
    desktop.SeenDesktopColour = desktop.SavedDesktopColour;
    RecordDesktopBeforeTakingIt();
    // The newer layers are drawn under the icons by the shell itself: the
    // colour, the picture and "Progman" stay as the user has them.
    if (Classic()) {
        SetDesktopColour(LayerKeyColour);
        ApplyLayerStyle();
    }
    ReadOldWallpaperPath();
    StartFadeFromOldWallpaper();
    desktop.DesktopLayerEntered = true;
    if (Classic())
        RemoveWallpaperPicture();
    WriteDesktopRegistry();
    RedrawDesktop();
}

void LeaveDesktopLayer()
{
    DesktopState& desktop = g_app.desktop;
    if (desktop.ShutdownMode || !desktop.DesktopLayerEntered) {
        DestroyWallpaperWindow(desktop.WallpaperWindow);
        return;
    }
    SaveSnapshotWallpaper();
    LeaveDesktopLayerStyle();
    ReleaseProgramGraphics();
    DestroyWallpaperWindow(desktop.WallpaperWindow);
    RemoveTrayIcon();
    RestoreDesktopColour();
    DeleteRestoreRecord();
}

void AbandonDesktopLayer()
{
    LeaveDesktopLayerStyle();
    DestroyWallpaperWindow(g_app.desktop.WallpaperWindow);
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
    // After the device that drew on it; the shell paints its own
    // background, the snapshot, where it was.
    DestroyWallpaperWindow(desktop.WallpaperWindow);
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
    PlaceDesktopLayer();
    RecordDesktopBeforeTakingIt();
    if (Classic())
        RemoveWallpaperPicture();
    WriteDesktopRegistry();
    if (Classic()) {
        ApplyLayerStyle();
        SetDesktopColour(LayerKeyColour);
    }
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
    // The newer layers cover the user's wallpaper without removing it.
    if (!Classic())
        return;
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
