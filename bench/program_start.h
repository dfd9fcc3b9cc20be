// The program's own start-up phases in this process, for the benchmarks
// that time what comes after them.
#pragma once
#include <windows.h>

#include <cstdio>

#include "app/mode_changes.h"
#include "app/session_end_watch.h"
#include "app/skyvane_state.h"
#include "app/startup.h"
#include "render/camera_tour.h"

// The live wallpaper up and start-up over; false, and said so, when the
// program did not start. As in the program, the caller finishes the start
// (FinishStartAfterFirstFrame) once its first frame is drawn.
inline bool StartProgramInThisProcess()
{
    BuildBuiltInStops(g_app.tour);
    StartSessionEndWatch(g_app.shell);
    CreateProgramWindows(GetModuleHandleW(nullptr));
    if (StartSettings() != StartStatus::Running || StartLiveWallpaper() != StartStatus::Running) {
        std::printf("the program did not start\n");
        return false;
    }
    EndStartup();
    return true;
}
