#include "app/command_answers.h"

#include <string>
#include <vector>

#include "app/command_rules.h"
#include "app/frame_loop.h"
#include "app/mode_changes.h"
#include "app/program_menu.h"
#include "app/skyvane_state.h"
#include "commands/command_transport.h"
#include "commands/screenshot_path.h"
#include "desktop/tray_icon.h"
#include "desktop/snapshot.h"
#include "packages/wallpaper_catalog.h"
#include "resources/program_messages.h"
#include "settings/settings_store.h"

namespace {

struct CommandAnswer {
    CommandStatus Status;
    std::wstring Text;
};

CommandAnswer Done(const std::wstring& text = L"")
{
    return {CommandStatus::Done, text};
}

CommandAnswer Refused(const std::wstring& reason)
{
    return {CommandStatus::Refused, reason};
}

// The wallpaper a command switched to is the one the next start shows,
// however this run ends.
CommandAnswer StoreShownWallpaper()
{
    StoreLastWallpaper(g_app.CurrentWallpaperPath.c_str());
    return Done();
}

// The sender waits for the answer: a wallpaper that cannot be shown is
// said in it, and in a balloon, never in a box the handler would wait on.
void HoldWallpaperNotices()
{
    g_app.switching.NoticesHeld = true;
    g_app.switching.HeldFailure = WallpaperFailure::None;
}

WallpaperFailure TakeHeldFailure()
{
    const WallpaperFailure failure = g_app.switching.HeldFailure;
    g_app.switching.NoticesHeld = false;
    g_app.switching.HeldFailure = WallpaperFailure::None;
    return failure;
}

CommandAnswer WallpaperNotShown(WallpaperFailure failure, const std::wstring& path)
{
    const std::wstring reason = failure == WallpaperFailure::Missing
                                    ? L"the wallpaper's file is gone: " + path
                                    : L"the wallpaper could not be loaded: " + path;
    ShowTrayBalloon(g_app.tray, L"A wallpaper could not be shown", reason.c_str(), L"");
    return Refused(reason);
}

CommandAnswer ShowWallpaper(const std::wstring& path)
{
    std::wstring mesh;
    if (FindWallpaperMesh(path, mesh) != WallpaperLookup::Found)
        return {CommandStatus::NotAWallpaper, L"not a wallpaper: " + path};
    HoldWallpaperNotices();
    const bool shown = ShowWallpaperFile(mesh);
    const WallpaperFailure failure = TakeHeldFailure();
    if (!shown)
        return WallpaperNotShown(failure, mesh);
    return StoreShownWallpaper();
}

CommandAnswer StepWallpaperBy(int direction)
{
    HoldWallpaperNotices();
    const bool stepped = StepWallpaper(direction);
    const WallpaperFailure failure = TakeHeldFailure();
    if (!stepped)
        return Refused(L"the Wallpapers folder holds no wallpaper");
    // Left as a pick from the menu leaves it; the answer names the one tried.
    if (failure != WallpaperFailure::None) {
        const WallpaperEntry* tried = WallpaperAt(g_app.catalog, g_app.settings.LastWpIn);
        return WallpaperNotShown(failure, tried != nullptr ? tried->Path : g_app.CurrentWallpaperPath);
    }
    return StoreShownWallpaper();
}

// Switched off or on, as the tray's switch: done when the mode says so after.
CommandAnswer Switch(ModeEvent event, bool switchedOffAfter)
{
    ChangeMode(event);
    if (SwitchedOff(g_app.mode) != switchedOffAfter)
        return Refused(switchedOffAfter ? L"Skyvane did not switch off" : L"Skyvane did not switch on");
    return Done();
}

// What is at a screenshot's path now: nothing, a file and its first
// bytes, or something else (a folder, a device, a link).
ScreenshotTarget LookAtScreenshotTarget(const std::wstring& path)
{
    ScreenshotTarget there;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return there;
    there.What = ScreenshotTarget::Other;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0)
        return there;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return there;
    if (GetFileType(file) == FILE_TYPE_DISK) {
        char start[8] = {};
        DWORD read = 0;
        if (ReadFile(file, start, sizeof(start), &read, nullptr)) {
            there.What = ScreenshotTarget::File;
            there.Start.assign(start, read);
        }
    }
    CloseHandle(file);
    return there;
}

CommandAnswer Screenshot(const std::wstring& path)
{
    if (!path.empty()) {
        const ScreenshotPathFault fault = JudgeScreenshotPath(path, LookAtScreenshotTarget(path));
        if (fault != ScreenshotPathFault::None)
            return Refused(ScreenshotPathFaultText(fault, path));
    }
    IDirect3DDevice9* device = g_app.graphics.Device;
    if (device == nullptr)
        return Refused(L"there is no frame to save");
    // The back buffer after a present may hold an older frame: the current
    // picture is drawn into it first, as the tray's screenshot does.
    ComposeCurrentPicture();
    const std::wstring written = path.empty() ? TakeScreenshot(device, g_app.tray)
                                              : (SaveScreenshotAs(device, path) ? path : std::wstring());
    if (written.empty())
        return Refused(L"the screenshot could not be written");
    return Done(written);
}

CommandAnswer CameraToNextStop()
{
    StartCameraChangeNow();
    return Done();
}

// The menu and the dialog run their own loops: they come after the answer.
CommandAnswer Later(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostMessageW(g_app.shell.HostWindow, message, wParam, lParam);
    return Done();
}

CommandAnswer AskToExit()
{
    // A tray menu open now runs a loop of its own that would hold the way out.
    EndMenu();
    ChangeMode(ModeEvent::ExitAsked);
    return Done();
}

BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT area, LPARAM monitors)
{
    reinterpret_cast<std::vector<RECT>*>(monitors)->push_back(*area);
    return TRUE;
}

CommandAnswer Status()
{
    StatusFacts facts;
    facts.Mode = g_app.mode;
    facts.Covered = g_app.frame.DesktopCovered;
    facts.Wallpaper = g_app.CurrentWallpaperPath;
    facts.CameraStop = g_app.tour.TourStopIndex;
    facts.Layer = g_app.desktop.Layer;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&facts.Monitors));
    return Done(StatusLine(facts));
}

CommandAnswer CarryOut(const Command& command)
{
    const Admission admission =
        AdmitCommand(command.Action, g_app.mode, g_app.settings.Loaded, g_app.switching.SwitchUnderWay);
    if (admission.Status != CommandStatus::Done)
        return {admission.Status, admission.Reason != nullptr ? admission.Reason : L""};
    switch (command.Action) {
    case Verb::Wallpaper: return ShowWallpaper(command.Argument);
    case Verb::Next: return StepWallpaperBy(1);
    case Verb::Previous: return StepWallpaperBy(-1);
    case Verb::Off: return Switch(ModeEvent::SwitchOff, true);
    case Verb::On: return Switch(ModeEvent::SwitchOn, false);
    case Verb::Toggle: return Switch(ModeEvent::Toggle, !SwitchedOff(g_app.mode));
    case Verb::Screenshot: return Screenshot(command.Argument);
    case Verb::CameraNext: return CameraToNextStop();
    case Verb::Options: return Later(WM_COMMAND, IDM_OPTIONS, 0);
    case Verb::Menu: return Later(WM_TRAYNOTIFY, 0, WM_RBUTTONUP);
    case Verb::Exit: return AskToExit();
    case Verb::Status: return Status();
    case Verb::Help: break;
    }
    return {CommandStatus::Malformed, L""};
}

}  // namespace

LRESULT AnswerCommandMessage(HWND sender, const COPYDATASTRUCT* message)
{
    if (message == nullptr)
        return static_cast<LRESULT>(CommandStatus::Malformed);
    Command command;
    switch (UnpackCommand(message->dwData, message->lpData, message->cbData, g_app.shell.CommandProof, command)) {
    case CommandCheck::Taken: break;
    case CommandCheck::Malformed: return static_cast<LRESULT>(CommandStatus::Malformed);
    case CommandCheck::Unproven: return static_cast<LRESULT>(CommandStatus::NotOurs);
    }
    // The window the text goes back to is the sender's word, and proves
    // nothing; the proof did.
    const CommandAnswer answer = CarryOut(command);
    if (!answer.Text.empty())
        SendAnswerText(sender, g_app.shell.HostWindow, answer.Text);
    return static_cast<LRESULT>(answer.Status);
}
