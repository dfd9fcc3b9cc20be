// Program-wide values of the application shell: the host window, how the
// program was started, and what it holds of the system.
#pragma once
#include <windows.h>

enum class RunMode { Normal, Autostart, AutostartShutdown, ScreenSaver };

struct ShellState {
    HINSTANCE Instance = nullptr;
    HWND HostWindow = nullptr;
    unsigned char OsGeneration = 0;
    HANDLE InstanceMutex = nullptr;
    HANDLE GuardProcess = nullptr;
    HWINEVENTHOOK DesktopSwitchHookHandle = nullptr;
    RunMode Mode = RunMode::Normal;
    bool TimerPeriodRaised = false;
    POINT ScreenSaverCursor = {0, 0};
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
};
