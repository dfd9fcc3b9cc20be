#include "app/startup.h"

#include <windows.h>
#include <wtsapi32.h>

#include "app/clean_exit.h"
#include "app/frame_loop.h"
#include "app/host_window.h"
#include "app/run_mode.h"
#include "app/skyvane_state.h"
#include "app/startup_error.h"
#include "desktop/desktop_layer.h"
#include "desktop/host_window_proc.h"
#include "desktop/tray_icon.h"
#include "desktop/tray_menu.h"
#include "input/mouse.h"
#include "packages/scene_loading.h"
#include "packages/scene_switching.h"
#include "render/camera_tour.h"
#include "render/graphics_device.h"
#include "settings/registry_text.h"
#include "settings/settings_store.h"

static const wchar_t InstanceMutexName[] = L"SkyvaneMEx";
static const DWORD AutostartDelay = 34000;

// A second start only wakes the running instance and leaves.
static void EndIfAlreadyRunning()
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, InstanceMutexName);
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        g_app.shell.InstanceMutex = mutex;
        return;
    }
    SendMessageW(FindWindowW(HostWindowClass, HostWindowTitle), WM_ANOTHER_INSTANCE, 0, 0);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    ExitProcess(0);
}

static unsigned char ReadOsGeneration()
{
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const bool read = GetVersionExW(&version) != FALSE;
#pragma GCC diagnostic pop
    return OsGenerationFromVersion(read, version.dwMajorVersion);
}

// The autostart entry runs from wherever Windows starts it; the install
// folder comes from the registry. Without it there is nothing to run.
static void EnterInstallFolder()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Skyvane\\", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        ExitProcess(0);
    wchar_t path[1024] = {};
    if (!ReadRegistryText(key, L"Path", 1023, path, 1024))
        ExitProcess(0);
    SetCurrentDirectoryW(path);
    RegCloseKey(key);
}

static void StartLiveWallpaper()
{
    if (CreateGraphicsDevice(g_app.shell.RootDesktopWindow) != S_OK) {
        ShowStartupError(L"Can't init Direct3D");
        CleanExit();
        ExitProcess(0);
    }
    if (LoadScene(g_app.CurrentWallpaperPath) != S_OK) {
        ShowStartupError(L"Can't load scene");
        CleanExit();
        ExitProcess(0);
    }
    if (!InitMouse())
        ShowStartupError(L"Can't init input");
    EnterDesktopLayer();
}

static void RunMessageLoop()
{
    MSG message;
    for (;;) {
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                return;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } else if (g_app.desktop.ShutdownMode && !g_app.shell.ScreenSaverMode) {
            Sleep(170);
        } else {
            RunFrame();
        }
    }
}

int SkyvaneMain(HINSTANCE instance, const wchar_t* arguments)
{
    ShellState& shell = g_app.shell;
    g_app.desktop.ShutdownMode = false;
    EndIfAlreadyRunning();
    shell.Instance = instance;
    shell.OsGeneration = ReadOsGeneration();
    BuildBuiltInStops();

    shell.Mode = RunModeFromArguments(arguments);
    if (shell.Mode == RunMode::Autostart || shell.Mode == RunMode::AutostartShutdown)
        EnterInstallFolder();
    if (shell.Mode == RunMode::Autostart)
        Sleep(AutostartDelay);
    if (shell.Mode == RunMode::AutostartShutdown) {
        g_app.desktop.ShutdownMode = true;
        shell.RefindProgMan = true;
    }
    if (shell.Mode != RunMode::ScreenSaver && shell.Mode != RunMode::AutostartShutdown)
        SetComposition(false);

    // The user's own desktop colour, given back whenever the layer goes,
    // also after a start that began switched off.
    g_app.desktop.SavedDesktopColour = GetSysColor(COLOR_DESKTOP);
    g_app.desktop.SeenDesktopColour = g_app.desktop.SavedDesktopColour;
    shell.ProgManWindow = FindWindowW(L"ProgMan", nullptr);
    shell.RootDesktopWindow = GetDesktopWindow();
    shell.HostWindow = CreateHostWindow(instance);
    AddTrayIcon();
    BuildTrayMenu();
    LoadSettings();
    BeginFramePacing();

    switch (shell.Mode) {
    case RunMode::ScreenSaver:
        shell.StartedForScreenSaver = true;
        EnterScreenSaverMode();
        break;
    case RunMode::AutostartShutdown:
        break;
    case RunMode::Normal:
    case RunMode::Autostart:
        StartLiveWallpaper();
        break;
    }

    WTSRegisterSessionNotification(shell.HostWindow, NOTIFY_FOR_THIS_SESSION);
    shell.DesktopSwitchHookHandle =
        SetWinEventHook(EVENT_SYSTEM_DESKTOPSWITCH, EVENT_SYSTEM_DESKTOPSWITCH, nullptr, DesktopSwitchHook, 0, 0,
                        WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNTHREAD);

    RunMessageLoop();
    CleanExit();
    ExitProcess(0);
}
