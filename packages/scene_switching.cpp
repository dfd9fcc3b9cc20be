#include "packages/scene_switching.h"

#include <shlwapi.h>

#include "input/mouse.h"
#include "packages/failed_wallpapers.h"
#include "packages/scene_loading.h"
#include "packages/screen_saver_window.h"
#include "packages/wallpaper_catalog.h"
#include "render/camera_tour.h"
#include "render/desktop_edges.h"
#include "render/display_monitors.h"
#include "render/graphics_device.h"
#include "resources/program_messages.h"

namespace {

// A box for the user, or, while a command waits for its answer, the
// failure kept for that answer.
void ReportWallpaperFailure(SwitchState& switching, WallpaperFailure failure)
{
    if (switching.NoticesHeld) {
        switching.HeldFailure = failure;
        return;
    }
    if (failure == WallpaperFailure::Missing)
        ShowMissingWallpaperNotice();
    else
        ShowUnloadableWallpaperNotice();
}

// Full screen on the host window while the screen saver shows the scene,
// otherwise windowed on the root desktop window.
DeviceRequest DeviceRequestFor(const DisplayState& display, HWND focusWindow)
{
    return {focusWindow, display.HostWindow, display.DesktopWindow, display.ShutdownMode};
}

// On the host window for the screen saver: full screen, or windowed when
// the window lies over every monitor.
DeviceRequest ScreenSaverRequest(const DisplayState& display, ScreenSaverCover cover)
{
    if (cover == ScreenSaverCover::FullScreen)
        return DeviceRequestFor(display, display.HostWindow);
    return {display.HostWindow, display.HostWindow, display.HostWindow, display.ShutdownMode};
}

DeviceRequest RequestWhereShown(const DisplayState& display)
{
    if (!display.ScreenSaverMode)
        return DeviceRequestFor(display, display.DesktopWindow);
    return ScreenSaverRequest(display, ScreenSaverCoverFor(ListDisplayMonitors().size()));
}

// The wallpaper onto the device just made; a file that is there but cannot
// be loaded is reported (LoadScene reports one that is not there).
bool LoadOnDevice(WallpaperParts& parts, const wchar_t* meshPath)
{
    const std::wstring path = meshPath;
    // LoadScene tells of a missing file in a box of its own.
    if (parts.switching.NoticesHeld && !PathFileExistsW(path.c_str())) {
        parts.switching.HeldFailure = WallpaperFailure::Missing;
        return false;
    }
    BeginWallpaperTrial(parts.switching, path);
    if (SUCCEEDED(LoadScene(parts.render, parts.CurrentWallpaperPath, path.c_str())))
        return true;
    EndWallpaperTrial(parts.switching);
    if (PathFileExistsW(path.c_str()))
        ReportWallpaperFailure(parts.switching, WallpaperFailure::Unloadable);
    return false;
}

void LoadOnNewDevice(WallpaperParts& parts, const DeviceRequest& request, const wchar_t* meshPath)
{
    CreateGraphicsDevice(parts.render, request);
    // Nothing may draw with a device that could not be made.
    if (parts.render.graphics.Device == nullptr)
        return;
    LoadOnDevice(parts, meshPath);
}

// Copies first: the path may be the current wallpaper's own buffer.
void LoadInPlace(WallpaperParts& parts, const DisplayState& display, const wchar_t* meshPath)
{
    const std::wstring path = meshPath;
    ReleaseGraphics(parts, false);
    LoadOnNewDevice(parts, RequestWhereShown(display), path.c_str());
    CancelTourMove(parts.render.tour, parts.render.camera, parts.render.settings, display.FrameClock);
}

SwitchOutcome HandOverToResume(WallpaperParts& parts, const wchar_t* meshPath)
{
    parts.CurrentWallpaperPath = meshPath;
    return SwitchOutcome::ResumeNeeded;
}

}  // namespace

bool AutoChangeDue(DWORD now, DWORD lastChange, int minutes)
{
    return now - lastChange > static_cast<DWORD>(minutes) * 60000u;
}

SwitchOutcome SwitchToWallpaper(WallpaperParts& parts, const DisplayState& display, const wchar_t* meshPath)
{
    if (!PathFileExistsW(meshPath)) {
        ReportWallpaperFailure(parts.switching, WallpaperFailure::Missing);
        return SwitchOutcome::NoWallpaper;
    }
    if (display.ShutdownMode && !display.ScreenSaverMode)
        return HandOverToResume(parts, meshPath);
    LoadInPlace(parts, display, meshPath);
    return SwitchOutcome::Loaded;
}

ReloadOutcome TryReloadOnNewDevice(WallpaperParts& parts, const DisplayState& display)
{
    // A failed attempt leaves nothing behind, so the next starts clean.
    if (CreateGraphicsDevice(parts.render, DeviceRequestFor(display, display.DesktopWindow)) != S_OK)
        return ReloadOutcome::NoDevice;
    const bool loaded = LoadOnDevice(parts, parts.CurrentWallpaperPath.c_str());
    InitMouse(parts.input, display.Instance);
    return loaded ? ReloadOutcome::Loaded : ReloadOutcome::WallpaperFailed;
}

LONG EnterScreenSaverMode(WallpaperParts& parts, const DisplayState& display)
{
    if (!display.ShutdownMode)
        ReleaseGraphics(parts, true);
    else
        parts.switching.LastAutoChange = display.FrameClock - 1;
    const std::vector<DisplayMonitor> monitors = ListDisplayMonitors();
    const ScreenSaverCover cover = ScreenSaverCoverFor(monitors.size());
    const LONG style = ShowScreenSaverWindow(display.HostWindow, cover, DesktopBounds(monitors));
    LoadOnNewDevice(parts, ScreenSaverRequest(display, cover), parts.CurrentWallpaperPath.c_str());
    InitMouse(parts.input, display.Instance);
    ShowCursor(FALSE);
    return style;
}

int AutoChangePosition(const WallpaperCatalog& catalog, int lastPosition)
{
    const int count = static_cast<int>(catalog.Wallpapers.size());
    // A wallpaper that ended a run is left out until the user picks it.
    const int following = NextWallpaperPosition(lastPosition, count);
    const int unmarked = FirstUnmarkedWallpaper(catalog, following);
    return unmarked != 0 ? unmarked : following;
}

SwitchOutcome AutoChangeStep(WallpaperParts& parts, const DisplayState& display, const WallpaperCatalog& catalog,
                             int position)
{
    const DWORD now = display.FrameClock;
    const WallpaperEntry* next = WallpaperAt(catalog, position);
    const wchar_t* path = next != nullptr ? next->Path.c_str() : nullptr;
    const bool shutdown = display.ShutdownMode;
    SwitchOutcome outcome = SwitchOutcome::Loaded;
    if (path != nullptr && lstrcmpiW(path, parts.CurrentWallpaperPath.c_str()) == 0 && !shutdown) {
        // Already showing: nothing to load.
    } else if (path == nullptr || !PathFileExistsW(path)) {
        ShowMissingWallpaperNotice();
        outcome = SwitchOutcome::NoWallpaper;
    } else if (shutdown && !display.ScreenSaverMode) {
        outcome = HandOverToResume(parts, path);
    } else {
        LoadInPlace(parts, display, path);
    }
    parts.switching.LastAutoChange = now - 1;
    return outcome;
}

void ResumeGraphicsAfterShutdown(WallpaperParts& parts, const DisplayState& display)
{
    LoadOnNewDevice(parts, DeviceRequestFor(display, display.DesktopWindow), parts.CurrentWallpaperPath.c_str());
    InitMouse(parts.input, display.Instance);
    RestartTourTimer(parts.render.tour, display.FrameClock);
}
