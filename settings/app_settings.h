// Every option of the program, one field per registry value.
#pragma once
#include <windows.h>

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

    bool StartWithWindows = false;
    bool StartInShutdownMode = false;
    bool UseAsScreensaver = false;
    bool FirstStartTour = false;

    bool Loaded = false;
};
