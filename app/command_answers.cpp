#include "app/command_answers.h"

#include <string>
#include <vector>

#include "app/command_rules.h"
#include "app/frame_loop.h"
#include "app/mode_changes.h"
#include "app/program_menu.h"
#include "app/skyvane_state.h"
#include "commands/command_transport.h"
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

CommandAnswer ShowWallpaper(const std::wstring& path)
{
    std::wstring mesh;
    if (FindWallpaperMesh(path, mesh) != WallpaperLookup::Found || !ShowWallpaperFile(mesh))
        return {CommandStatus::NotAWallpaper, L"not a wallpaper: " + path};
    return StoreShownWallpaper();
}

CommandAnswer StepWallpaperBy(int direction)
{
    if (!StepWallpaper(direction))
        return Refused(L"the Wallpapers folder holds no wallpaper");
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

CommandAnswer Screenshot(const std::wstring& path)
{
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
    const Admission admission = AdmitCommand(command.Action, g_app.mode, g_app.settings.Loaded);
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
    if (!SenderSharesOurSession(sender))
        return static_cast<LRESULT>(CommandStatus::NotOurs);
    Command command;
    if (message == nullptr || !UnpackCommand(message->dwData, message->lpData, message->cbData, command))
        return static_cast<LRESULT>(CommandStatus::Malformed);
    const CommandAnswer answer = CarryOut(command);
    if (!answer.Text.empty())
        SendAnswerText(sender, g_app.shell.HostWindow, answer.Text);
    return static_cast<LRESULT>(answer.Status);
}
