#include "app/startup.h"

#include <windows.h>
#include <wtsapi32.h>

#include <string>
#include <vector>

#include "app/crash_report.h"
#include "app/frame_loop.h"
#include "app/guard.h"
#include "app/host_window.h"
#include "app/instance_claim.h"
#include "app/mode_changes.h"
#include "app/program_exit.h"
#include "app/program_menu.h"
#include "app/program_settings.h"
#include "app/run_mode.h"
#include "app/screen_watch.h"
#include "app/session_end_watch.h"
#include "app/skyvane_state.h"
#include "app/startup_error.h"
#include "commands/command_arguments.h"
#include "commands/command_client.h"
#include "commands/command_proof.h"
#include "desktop/desktop_layer.h"
#include "desktop/tray_icon.h"
#include "desktop/tray_menu.h"
#include "input/mouse.h"
#include "packages/failed_wallpapers.h"
#include "packages/scene_loading.h"
#include "packages/wallpaper_catalog.h"
#include "render/camera_tour.h"
#include "render/d3dx_runtime.h"
#include "render/graphics_device.h"
#include "resources/program_messages.h"
#include "settings/options_dialog.h"
#include "settings/registry_text.h"
#include "settings/settings_store.h"

static const DWORD AutostartDelay = 34000;

// A second start only wakes the running instance and leaves.
StartStatus ClaimSingleInstance()
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, InstanceMutexName);
    const DWORD error = GetLastError();
    if (ClaimFromMutexResult(mutex != nullptr, error) != InstanceClaim::AnotherRuns) {
        g_app.shell.InstanceMutex = mutex;
        return StartStatus::Running;
    }
    SendMessageW(FindWindowW(HostWindowClass, HostWindowTitle), WM_ANOTHER_INSTANCE, 0, 0);
    if (mutex != nullptr)
        CloseHandle(mutex);
    return StartStatus::AlreadyRunning;
}

static void ReadOsVersion(ShellState& shell)
{
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const bool read = GetVersionExW(&version) != FALSE;
#pragma GCC diagnostic pop
    shell.OsGeneration = OsGenerationFromVersion(read, version.dwMajorVersion);
    shell.WallpaperSpans = SystemSpansWallpaper(read, version.dwMajorVersion, version.dwMinorVersion);
}

// The autostart entry runs from wherever Windows starts it. The program
// finds its own files beside its executable; the stored install folder
// only tells that it is still installed: without it there is nothing to
// run. The value is read, never changed here.
static bool InstallFolderStored()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ProgramKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    std::wstring path;
    const bool found = ReadWholeRegistryText(key, L"Path", path);
    RegCloseKey(key);
    return found;
}

StartStatus PrepareRunMode(RunMode mode)
{
    ShellState& shell = g_app.shell;
    shell.Mode = mode;
    if (mode == RunMode::Autostart || mode == RunMode::AutostartShutdown) {
        if (!InstallFolderStored())
            return StartStatus::NoInstallFolder;
    }
    if (mode == RunMode::Autostart)
        Sleep(AutostartDelay);
    // Switched off from the start, the shell may not be up yet.
    if (mode == RunMode::AutostartShutdown)
        g_app.desktop.RefindProgMan = true;
    if (mode != RunMode::ScreenSaver && mode != RunMode::AutostartShutdown)
        SetComposition(false);
    return StartStatus::Running;
}

void CreateProgramWindows(HINSTANCE instance)
{
    ShellState& shell = g_app.shell;
    DesktopState& desktop = g_app.desktop;
    shell.Instance = instance;
    ReadOsVersion(shell);
    // The user's own desktop colour, given back whenever the layer goes,
    // also after a start that began switched off.
    desktop.SavedDesktopColour = GetSysColor(COLOR_DESKTOP);
    desktop.SeenDesktopColour = desktop.SavedDesktopColour;
    FindShellWindows(desktop);
    // Before the window a sender finds: its commands carry this.
    shell.CommandProof = PublishNewCommandProof();
    shell.HostWindow = CreateHostWindow(instance);
    shell.TrayAfterFirstFrame = true;
    LoadWallpaperMenu();
}

StartStatus StartSettings()
{
    if (!LoadProgramSettings())
        return StartStatus::NoWallpaper;
    BeginFramePacing();
    return StartStatus::Running;
}

// The wallpaper to start with onto the device. One that cannot be loaded
// is marked and the next one is tried, with no box: a balloon names what
// was left out once the tray icon is there. False when none could be.
static bool LoadWallpaperToStartWith(RenderParts& parts)
{
    const std::wstring first = g_app.CurrentWallpaperPath;
    std::vector<std::wstring> tried;
    for (;;) {
        const std::wstring path = g_app.CurrentWallpaperPath;
        tried.push_back(path);
        // A file that is not there is passed over without a mark: it is
        // no fault of its own, and a mark would only be pruned again.
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            BeginWallpaperTrial(g_app.switching, path);
            if (LoadScene(parts, g_app.CurrentWallpaperPath, path.c_str()) == S_OK)
                break;
            EndWallpaperTrial(g_app.switching);
            MarkWallpaper(path);
        }
        if (!TakeNextWallpaperToStartWith(tried)) {
            const std::wstring text = L"\"" + WallpaperMenuName(first) +
                                      L"\" could not be loaded, nor any other wallpaper. Skyvane is switched off: "
                                      L"pick a wallpaper in its menu.";
            ShowTrayBalloon(g_app.tray, L"No wallpaper could be loaded", text.c_str(), L"");
            return false;
        }
    }
    if (tried.size() > 1) {
        const std::wstring text = L"\"" + WallpaperMenuName(first) + L"\" could not be loaded, so \"" +
                                  WallpaperMenuName(g_app.CurrentWallpaperPath) +
                                  L"\" is shown instead. Pick it in the wallpaper menu to try it again.";
        ShowTrayBalloon(g_app.tray, L"A wallpaper was left out", text.c_str(), L"");
    }
    return true;
}

StartStatus StartScene()
{
    PlaceDesktopLayer(g_app.desktop, ProgramLayerRequest());
    RenderParts parts = ProgramRender();
    HWND drawWindow = LayerDrawWindow(g_app.desktop);
    const DeviceRequest request = {drawWindow, g_app.shell.HostWindow, drawWindow, SwitchedOff(g_app.mode)};
    if (CreateGraphicsDevice(parts, request) != S_OK)
        return StartStatus::DeviceFailed;
    if (!LoadWallpaperToStartWith(parts))
        return StartStatus::SceneFailed;
    return StartStatus::Running;
}

// No wallpaper could be loaded: the program runs switched off, the desktop
// as the user has it (it was never taken) and the menu there to pick from.
static void StartWithoutWallpaper()
{
    WallpaperParts parts = ProgramWallpaper();
    ReleaseGraphics(parts, false);
    CloseDesktopLayer(g_app.desktop);
    SetComposition(true);
    ChangeMode(ModeEvent::StartedSwitchedOff);
}

StartStatus StartLiveWallpaper()
{
    const StartStatus status = StartScene();
    if (status == StartStatus::SceneFailed) {
        StartWithoutWallpaper();
        return StartStatus::Running;
    }
    if (status != StartStatus::Running)
        return status;
    EnterDesktopLayer();
    g_app.shell.MouseAfterFirstFrame = true;
    return StartStatus::Running;
}

void AddProgramTrayIcon()
{
    ShellState& shell = g_app.shell;
    if (!shell.TrayAfterFirstFrame)
        return;
    shell.TrayAfterFirstFrame = false;
    AddTrayIcon(g_app.tray, shell.HostWindow, shell.Instance, SwitchedOff(g_app.mode));
}

void FinishStartAfterFirstFrame()
{
    AddProgramTrayIcon();
    ShellState& shell = g_app.shell;
    if (!shell.MouseAfterFirstFrame || !DrawsFrames(g_app.mode))
        return;
    shell.MouseAfterFirstFrame = false;
    if (g_app.input.DirectInput != nullptr)
        return;
    if (!InitMouse(g_app.input, shell.Instance))
        ShowStartupError(L"Can't init input");
}

void WatchSession()
{
    ShellState& shell = g_app.shell;
    WTSRegisterSessionNotification(shell.HostWindow, NOTIFY_FOR_THIS_SESSION);
    shell.DesktopSwitchHookHandle =
        SetWinEventHook(EVENT_SYSTEM_DESKTOPSWITCH, EVENT_SYSTEM_DESKTOPSWITCH, nullptr, DesktopSwitchHook, 0, 0,
                        WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNTHREAD);
    StartScreenWatch();
}

StartStatus StartProgram(HINSTANCE instance, RunMode mode)
{
    ChangeMode(StartEventOf(mode));
    StartStatus status = ClaimSingleInstance();
    if (status != StartStatus::Running)
        return status;
    GiveBackAfterBadEnd();
    MarkWallpaperLeftOnTrial();
    PruneWallpaperMarks();
    // Before anything of the desktop changes, so no moment goes unguarded.
    StartGuard();
    BuildBuiltInStops(g_app.tour);
    status = PrepareRunMode(mode);
    if (status != StartStatus::Running)
        return status;
    StartSessionEndWatch(g_app.shell);
    CreateProgramWindows(instance);
    status = StartSettings();
    if (status != StartStatus::Running)
        return status;

    // The screen saver's run and a start switched off make no scene here:
    // the end of start-up leads to them.
    if (mode == RunMode::Normal || mode == RunMode::Autostart) {
        status = StartLiveWallpaper();
        if (status != StartStatus::Running)
            return status;
    }
    WatchSession();
    EndStartup();
    return StartStatus::Running;
}

void EndFailedStart(StartStatus status)
{
    // Shown first, while the last error is still the failed call's.
    switch (status) {
    case StartStatus::DeviceFailed: ShowStartupError(L"Can't init Direct3D"); break;
    case StartStatus::NoWallpaper:
        MessageBoxW(g_app.shell.HostWindow, L"Sorry, You have not wallpapers.", L"Notification", MB_OK);
        break;
    case StartStatus::Running:
    case StartStatus::SceneFailed:
    case StartStatus::AlreadyRunning:
    case StartStatus::NoInstallFolder: break;
    }
    ExitProgram();
}

// Messages first; then, while the wallpaper runs, a frame whenever one is
// due. In between, and all the time it is switched off, the thread sleeps
// until a message comes, so it wakes for nothing else.
static void RunMessageLoop()
{
    MSG message;
    for (;;) {
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                return;
            // Tab, Esc and Enter move through and close the options dialog.
            if (OptionsDialogMessage(g_app.options, message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
            continue;
        }
        if (!DrawsFrames(g_app.mode)) {
            FinishStartAfterFirstFrame();
            WaitForMessages(INFINITE);
            continue;
        }
        const DWORD wait = TimeToNextFrame();
        if (wait != 0)
            WaitForMessages(wait);
        // A wait that ran out with nothing woken found the queue empty: the
        // frame starts without asking the server for messages once more.
        if (wait == 0 || (!g_app.frame.Woken && TimeToNextFrame() == 0)) {
            ActOnFrameFindings(RunFrame());
            FinishStartAfterFirstFrame();
        }
    }
}

int SkyvaneMain(HINSTANCE instance, const wchar_t* arguments)
{
    if (IsGuardCommand(arguments))
        return RunGuard(arguments);
    // A command for the running program: no window, no desktop, no D3DX.
    if (IsVerbCommandLine(arguments))
        return RunVerbsWithoutConsole(arguments);
    // Before anything else of the program: without D3DX it cannot draw, and
    // the desktop must not be taken only to be given back.
    if (!D3dxRuntimePresent()) {
        ShowD3dxRuntimeMissing(L"Skyvane");
        return 0;
    }
    InstallCrashReporter();
    const StartStatus status = StartProgram(instance, RunModeFromArguments(arguments));
    if (status != StartStatus::Running)
        EndFailedStart(status);
    RunMessageLoop();
    ExitProgram();
}
