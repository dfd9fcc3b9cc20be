// Program-wide values of the application shell: the host window, how the
// program was started, and what it holds of the system.
#pragma once
#include <windows.h>

#include <string>

#include "app/draw_rules.h"

enum class RunMode { Normal, Autostart, AutostartShutdown, ScreenSaver };

struct ShellState {
    HINSTANCE Instance = nullptr;
    HWND HostWindow = nullptr;
    unsigned char OsGeneration = 0;
    // The system can lay one wallpaper picture over every monitor.
    bool WallpaperSpans = false;
    HANDLE InstanceMutex = nullptr;
    // This run's proof that a command comes from the desktop's user
    // (commands/command_proof.h); empty: no command is taken.
    std::wstring CommandProof;
    HANDLE GuardProcess = nullptr;
    HWINEVENTHOOK DesktopSwitchHookHandle = nullptr;
    // The thread that hears the session end while this one is busy
    // (session_end_watch.cpp).
    HANDLE SessionEndWatchThread = nullptr;
    DWORD SessionEndWatchThreadId = 0;
    // What the frame loop watches (app/screen_watch.h).
    HPOWERNOTIFY EnergySaverNotice = nullptr;
    static const int WindowGoneHookCount = 3;
    HWINEVENTHOOK WindowGoneHooks[WindowGoneHookCount] = {};
    RunMode Mode = RunMode::Normal;
    bool TimerPeriodRaised = false;
    POINT ScreenSaverCursor = {0, 0};
    // The host window's style outside screen saver mode, which changes it.
    LONG HostWindowStyle = 0;
    // The tray icon and the mouse come once the first frame is up
    // (FinishStartAfterFirstFrame).
    bool TrayAfterFirstFrame = false;
    bool MouseAfterFirstFrame = false;
};

// The frame driver's clock, pacing and activity-throttling counters.
struct FrameLoopState {
    DWORD FrameClock = 0;
    DWORD FrameTime = 1;
    POINT CursorPos = {0, 0};
    DWORD CoverCheckCount = 0;
    DWORD CoveredSeconds = 0;
    bool DesktopCovered = false;
    POINT LastCursorPos = {0, 0};
    DWORD LastCursorMoveTime = 0;
    DWORD MeshModePhase = 0;
    DWORD MeshModePeriod = 40000;
    DWORD MeshModeReference = 0;
    DWORD LostDeviceCheckedAt = 0;

    // Only a picture that changed is drawn; in between the loop sleeps.
    PictureFacts Presented = {};  // what the last present showed
    bool SceneRenewed = true;     // a new wallpaper, device or window: the next frame draws
    bool RepaintAsked = false;    // the system asked for the picture again
    bool NextFrameAtCap = false;  // the last frame drew: the next one sees whether it moves on
    bool Woken = false;           // the mouse or a message came while the loop slept
    bool Resting = false;         // a rest condition held at the last check
};
