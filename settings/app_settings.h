// Every option of the program, one field per registry value.
#pragma once
#include <windows.h>

// Which desktop layer to use: found out at run time, or forced (for trouble
// with a particular shell, and for tests).
enum class DesktopLayerSetting { Auto, Classic, BehindIcons, Win24H2 };

// How the scene is laid over several monitors: a view framed for each
// monitor's own shape, one view across the whole desktop, or the primary
// monitor alone.
enum class MonitorLayoutSetting { PerMonitor, Span, Primary };

struct AppSettings {
    bool ShutSlowDown = false;
    int AutoChangeW = 0;
    bool ChangeCamPos = false;
    float ChangeCamInterval = 0.0f;
    bool BorderRotate = false;
    bool CursorRotate = false;
    bool WhelEyesRotate = false;
    bool WhelZoom = false;
    unsigned char GraphicsQuality = 0;
    bool MeshMode = false;
    bool ShowFPS = false;
    bool UseCaptions = false;
    wchar_t FontCaptions[32] = {};
    DWORD FontColor = 0;
    int FontSize = 0;
    int LastWpIn = 0;
    wchar_t Language[16] = {};
    DesktopLayerSetting DesktopLayer = DesktopLayerSetting::Auto;
    // Draw nothing while on the battery, while the energy saver is on, or
    // while the session is shown on another computer.
    bool PauseOnBattery = false;
    bool PauseOnEnergySaver = false;
    bool PauseInRemoteSession = false;
    MonitorLayoutSetting MonitorLayout = MonitorLayoutSetting::PerMonitor;

    bool StartWithWindows = false;
    bool StartInShutdownMode = false;
    bool UseAsScreensaver = false;
    bool FirstStartTour = false;

    bool Loaded = false;
};
