#include "desktop/desktop_layer.h"

#include "desktop/keyed_picture.h"
#include "desktop/layer_choice.h"
#include "desktop/layer_kinds.h"
#include "desktop/layer_window_area.h"
#include "desktop/restore_record.h"
#include "desktop/shell_tree.h"
#include "desktop/snapshot.h"
#include "desktop/wallpaper_window.h"
#include "render/display_monitors.h"

namespace {

const DesktopLayerKind& Kind(const DesktopState& desktop)
{
    return LayerKindOf(desktop.Layer);
}

void ReadOldWallpaperPath(DesktopState& desktop)
{
    desktop.OldWallpaperPath = CurrentWallpaper();
}

void RemoveWallpaperPicture()
{
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(L""), SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
}

void RedrawDesktop(const DesktopState& desktop)
{
    RedrawWindow(desktop.RootDesktopWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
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

// The shell is asked for its wallpaper layer only where one may be used:
// the request changes the desktop's window tree for good.
LayerKind ChooseDesktopLayer(const DesktopState& desktop, DesktopLayerSetting setting)
{
    ShellOffer offer;
    offer.CompositionStaysOn = CompositionEnabled();
    if (setting == DesktopLayerSetting::BehindIcons || setting == DesktopLayerSetting::Win24H2 ||
        (setting == DesktopLayerSetting::Auto && offer.CompositionStaysOn))
        AskShellForWallpaperWorker(desktop.ProgManWindow);
    offer.WorkerInProgMan = FindWorkerInProgMan(desktop.ProgManWindow) != nullptr;
    return ChooseLayerKind(setting, offer);
}

bool IsOwnPicture(const std::wstring& path)
{
    return lstrcmpiW(path.c_str(), SnapshotWallpaperPath().c_str()) == 0 ||
           lstrcmpiW(path.c_str(), KeyedPicturePath().c_str()) == 0;
}

// The desktop's picture is one the user chose: none of Skyvane's, and not
// the empty desktop the classic layer itself leaves.
bool UsersPictureOnDesktop(const DesktopState& desktop, const std::wstring& wallpaper)
{
    return !IsOwnPicture(wallpaper) && !(wallpaper.empty() && Kind(desktop).RemovesWallpaperPicture);
}

// What the layer is about to change, kept until it is given back; and,
// where the picture is the user's own, kept as the user's desktop the
// uninstaller gives back. A picture the user chose since the last time is
// the one kept.
void RecordDesktopBeforeTakingIt(const DesktopState& desktop)
{
    const DesktopLayerKind& kind = Kind(desktop);
    const RestoreRecord record =
        RecordOfDesktop(kind.UserColour(desktop), kind.RemovesWallpaperPicture && desktop.ProgManWindow != nullptr);
    WriteRestoreRecord(record);
    if (!IsOwnPicture(record.Wallpaper))
        KeepUsersDesktop(record, SnapshotWallpaperPath());
}

// The newer layers leave the user's picture under the scene, where the user
// may change it while Skyvane runs: the one there as the snapshot replaces
// it is the user's latest.
void KeepUsersLatestPicture(const DesktopState& desktop)
{
    const RestoreRecord record = RecordOfDesktop(Kind(desktop).UserColour(desktop), false);
    if (UsersPictureOnDesktop(desktop, record.Wallpaper))
        KeepUsersDesktop(record, SnapshotWallpaperPath());
}

// What the other monitors keep: the desktop's picture and layout as they
// are now, or the user's own as first kept where Skyvane's picture is on
// the desktop; the user's colour either way.
RestoreRecord UsersLook(const DesktopState& desktop)
{
    RestoreRecord look = RecordOfDesktop(desktop.SavedDesktopColour, false);
    if (IsOwnPicture(look.Wallpaper) && !ReadUsersDesktop(look))
        look.Wallpaper.clear();
    look.DesktopColour = desktop.SavedDesktopColour;
    return look;
}

// The key colour over the primary alone, the user's look over the other
// monitors, as the desktop picture. False when it could not be written.
bool PutKeyedPicture(DesktopState& desktop, const std::vector<DisplayMonitor>& monitors, const LayerRequest& request)
{
    const RestoreRecord look = UsersLook(desktop);
    if (!WriteKeyedPicture(monitors, look, LayerKeyColour, request.WallpaperSpans))
        return false;
    std::wstring path = KeyedPicturePath();
    // The notice of the change below comes while it is made: the picture is
    // known by then, so it is not taken for somebody else's.
    desktop.SeenWallpaperTime = LastWriteTimeOf(path.c_str());
    WriteDesktopRegistry(request.OsGeneration);
    if (request.WallpaperSpans)
        WriteWallpaperLayout(L"0", SpannedWallpaperStyle);
    else
        WriteWallpaperLayout(L"1", L"0");
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, &path[0], SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
    return true;
}

// The scene shows through the key colour. On the root desktop window it
// reaches the primary only: with more monitors, the others keep the user's
// look instead of a dark hole.
void RemovePictureWhereTheLayerDoes(DesktopState& desktop, const LayerRequest& request)
{
    if (Kind(desktop).RemovesWallpaperPicture) {
        const std::vector<DisplayMonitor> monitors = ListDisplayMonitors();
        if (monitors.size() > 1 && PutKeyedPicture(desktop, monitors, request))
            return;
        RemoveWallpaperPicture();
    }
    WriteDesktopRegistry(request.OsGeneration);
}

}  // namespace

void FitDesktopPictureToMonitors(DesktopState& desktop, const LayerRequest& request)
{
    if (desktop.DesktopTaken && Kind(desktop).RemovesWallpaperPicture)
        RemovePictureWhereTheLayerDoes(desktop, request);
}

void FindShellWindows(DesktopState& desktop)
{
    desktop.ProgManWindow = FindWindowW(L"ProgMan", nullptr);
    desktop.RootDesktopWindow = GetDesktopWindow();
}

void PlaceDesktopLayer(DesktopState& desktop, const LayerRequest& request)
{
    DestroyWallpaperWindow(desktop.WallpaperWindow);
    desktop.Layer = ChooseDesktopLayer(desktop, request.Setting);
    desktop.WallpaperWindow = Kind(desktop).CreateLayerWindow(request.Instance, desktop.ProgManWindow);
    // A shell without the expected windows: the classic layer is all there is.
    if (desktop.WallpaperWindow == nullptr)
        desktop.Layer = LayerKind::Classic;
    else if (request.Layout == MonitorLayoutSetting::Primary)
        FitLayerWindow(desktop, request.Layout);
}

HWND LayerDrawWindow(const DesktopState& desktop)
{
    // Between the shell's end and its restart notice a new device still has
    // a window to go on; the notice moves the scene to the new layer.
    if (desktop.WallpaperWindow == nullptr || !LayerWindowAlive(desktop))
        return desktop.RootDesktopWindow;
    return desktop.WallpaperWindow;
}

bool LayerWindowAlive(const DesktopState& desktop)
{
    HWND window = desktop.WallpaperWindow;
    // Windows takes a child along when another process's parent goes; Wine
    // leaves it behind without one.
    return window == nullptr || (IsWindow(window) && IsWindow(GetParent(window)));
}

// The primary monitor in `parent`'s client coordinates.
static RECT PrimaryMonitorIn(HWND parent)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    const POINT origin = {0, 0};
    if (!GetMonitorInfoW(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &info))
        return {0, 0, 0, 0};
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&info.rcMonitor), 2);
    return info.rcMonitor;
}

// Where Skyvane's window belongs in its parent now.
static RECT FittedArea(HWND window, MonitorLayoutSetting layout)
{
    HWND parent = GetParent(window);
    RECT client = {};
    GetClientRect(parent, &client);
    return LayerWindowArea(client, PrimaryMonitorIn(parent), layout);
}

void FitLayerWindow(const DesktopState& desktop, MonitorLayoutSetting layout)
{
    HWND window = desktop.WallpaperWindow;
    if (window == nullptr || !LayerWindowAlive(desktop))
        return;
    const RECT area = FittedArea(window, layout);
    SetWindowPos(window, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

bool LayerWindowFits(const DesktopState& desktop, MonitorLayoutSetting layout)
{
    HWND window = desktop.WallpaperWindow;
    if (window == nullptr || !LayerWindowAlive(desktop))
        return true;
    const RECT area = FittedArea(window, layout);
    RECT now = {};
    GetWindowRect(window, &now);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&now), 2);
    return EqualRect(&area, &now) != FALSE;
}

bool FindDesktopLayerAgain(DesktopState& desktop, const LayerRequest& request, bool switchedOff, bool fullScreen)
{
    if (switchedOff) {
        desktop.RefindProgMan = true;
        return false;
    }
    desktop.ProgManWindow = FindWindowW(L"ProgMan", nullptr);
    if (!desktop.DesktopTaken)
        return false;
    const bool wasOnRoot = desktop.WallpaperWindow == nullptr;
    PlaceDesktopLayer(desktop, request);
    const bool onRoot = desktop.WallpaperWindow == nullptr;
    Kind(desktop).TakeLook(desktop);
    // The root window never goes away: a device on it stays good.
    return !(wasOnRoot && onRoot) && !fullScreen;
}

void TakeDesktop(DesktopState& desktop)
{
    desktop.SavedDesktopColour = GetSysColor(COLOR_DESKTOP);
    desktop.SeenDesktopColour = desktop.SavedDesktopColour;
    RecordDesktopBeforeTakingIt(desktop);
    // The newer layers are drawn under the icons by the shell itself: the
    // colour, the picture and "Progman" stay as the user has them.
    Kind(desktop).TakeLook(desktop);
    ReadOldWallpaperPath(desktop);
    desktop.DesktopTaken = true;
}

void ClearDesktopPicture(DesktopState& desktop, const LayerRequest& request)
{
    RemovePictureWhereTheLayerDoes(desktop, request);
    RedrawDesktop(desktop);
}

void TakeDesktopAgain(DesktopState& desktop, const LayerRequest& request)
{
    // While switched off the desktop was the user's: a colour chosen then is
    // the one to give back next time.
    const COLORREF colour = GetSysColor(COLOR_DESKTOP);
    if (colour != LayerKeyColour) {
        desktop.SavedDesktopColour = colour;
        desktop.SeenDesktopColour = colour;
    }
    if (desktop.RefindProgMan) {
        desktop.RefindProgMan = false;
        FindShellWindows(desktop);
    }
    PlaceDesktopLayer(desktop, request);
    RecordDesktopBeforeTakingIt(desktop);
    RemovePictureWhereTheLayerDoes(desktop, request);
    Kind(desktop).TakeLook(desktop);
    // The layer is up again; exit must now give the desktop back.
    desktop.DesktopTaken = true;
}

void GiveDesktopBack(DesktopState& desktop, IDirect3DDevice9* lastFrame, const SnapshotPart& snapshot)
{
    const DesktopLayerKind& kind = Kind(desktop);
    KeepUsersLatestPicture(desktop);
    kind.GiveColourBack(desktop);
    SaveSnapshotWallpaper(lastFrame, snapshot);
    kind.GiveStyleBack(desktop);
    DeleteRestoreRecord();
    desktop.DesktopTaken = false;
}

void CloseDesktopLayer(DesktopState& desktop)
{
    DestroyWallpaperWindow(desktop.WallpaperWindow);
}

void AbandonDesktopLayer(DesktopState& desktop)
{
    Kind(desktop).GiveStyleBack(desktop);
    DestroyWallpaperWindow(desktop.WallpaperWindow);
    // Exit then leaves the desktop alone: it has no frame to snapshot.
    desktop.DesktopTaken = false;
}

WallpaperChange LookAtWallpaperChange(DesktopState& desktop)
{
    // The newer layers cover the user's wallpaper without removing it.
    if (!Kind(desktop).RemovesWallpaperPicture)
        return WallpaperChange::None;
    ReadOldWallpaperPath(desktop);
    const COLORREF colour = GetSysColor(COLOR_DESKTOP);
    // The key colour is ours, never the user's: keeping it as the colour to
    // give back would lose the user's own for good.
    if (colour != LayerKeyColour)
        desktop.SavedDesktopColour = colour;
    const FILETIME time = LastWriteTimeOf(desktop.OldWallpaperPath.c_str());
    if (SameTime(time, desktop.SeenWallpaperTime) && colour == desktop.SeenDesktopColour) {
        desktop.OwnWallpaperChange = false;
        return WallpaperChange::None;
    }
    if (desktop.OwnWallpaperChange) {
        desktop.OwnWallpaperChange = false;
        desktop.SeenWallpaperTime = time;
        desktop.SeenDesktopColour = colour;
        return WallpaperChange::Ours;
    }
    return WallpaperChange::Theirs;
}

void TakeDesktopBack(DesktopState& desktop, const LayerRequest& request)
{
    // A picture the user chose while the layer ran is the one to give back.
    if (UsersPictureOnDesktop(desktop, CurrentWallpaper()))
        RecordDesktopBeforeTakingIt(desktop);
    desktop.OwnWallpaperChange = true;
    RemovePictureWhereTheLayerDoes(desktop, request);
    Kind(desktop).TakeLook(desktop);
}

const wchar_t* OldWallpaperPicture(const DesktopState& desktop)
{
    return desktop.OldWallpaperPath.c_str();
}
