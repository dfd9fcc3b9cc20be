// The program brought up in this process through its own start-up phases,
// from the current folder as install folder (it needs two wallpapers): time
// to the first frame, time from a wallpaper pick to the new wallpaper's first
// frame, and what the process holds after many switches and many shutdown
// and resume cycles.
//
// usage: soak_bench.exe [SWITCHES [CYCLES]]   (defaults 1000 and 100)
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program_exit.h"
#include "app/frame_loop.h"
#include "app/mode_changes.h"
#include "app/skyvane_state.h"
#include "app/startup.h"
#include "bench/process_clock.h"
#include "bench/program_start.h"
#include "desktop/desktop_layer.h"
#include "render/camera_tour.h"
#include "resources/program_messages.h"

namespace {

// Under Wine the working set is the process's resident memory and the
// page-file use its committed memory; the private bytes and the object and
// handle counts read 0 there, and then say nothing.
void PrintHoldings(const char* when)
{
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory));
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    std::printf("%-28s resident %7.1f MB  committed %7.1f MB  private %6.1f MB  GDI %4lu  USER %4lu  handles %5lu\n",
                when, static_cast<double>(memory.WorkingSetSize) / 1048576.0,
                static_cast<double>(memory.PagefileUsage) / 1048576.0,
                static_cast<double>(memory.PrivateUsage) / 1048576.0,
                GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
                GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), handles);
}

}  // namespace

int main(int argc, char** argv)
{
    const int switches = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int cycles = argc > 2 ? std::atoi(argv[2]) : 100;
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    if (!StartProgramInThisProcess())
        return 1;
    if (g_app.catalog.Wallpapers.size() < 2) {
        std::printf("two wallpapers are needed, found %d\n", static_cast<int>(g_app.catalog.Wallpapers.size()));
        return 1;
    }
    DrawFrame();
    std::printf("first frame after %.0f ms from the process start\n", MillisecondsSinceProcessStart());
    FinishStartAfterFirstFrame();
    PrintHoldings("at the first frame");

    // Past the fade from the old wallpaper, so every frame is alike.
    for (int i = 0; i < 150; ++i) {
        g_app.frame.FrameTime = 20;
        DrawFrame();
    }
    PumpWaitingMessages();
    PrintHoldings("after the fade");

    double pickSum = 0.0;
    const int picks = 10;
    for (int i = 0; i < picks; ++i) {
        const double start = MillisecondsNow();
        PickWallpaper(1 + (i + 1) % 2);
        DrawFrame();
        pickSum += MillisecondsNow() - start;
    }
    std::printf("wallpaper pick to its first frame %.0f ms (mean of %d)\n", pickSum / picks, picks);

    PrintHoldings("after start");
    for (int i = 1; i <= switches; ++i) {
        PickWallpaper(1 + i % 2);
        DrawFrame();
        PumpWaitingMessages();
        if (i == 10 || i == 100 || i == 1000 || i == switches) {
            const std::string when = "after " + std::to_string(i) + " switches";
            PrintHoldings(when.c_str());
        }
    }
    for (int i = 1; i <= cycles; ++i) {
        ChangeMode(ModeEvent::SwitchOff);
        PumpWaitingMessages();
        ChangeMode(ModeEvent::SwitchOn);
        DrawFrame();
        PumpWaitingMessages();
        if (i == 10 || i == cycles) {
            const std::string when = "after " + std::to_string(i) + " shutdown cycles";
            PrintHoldings(when.c_str());
        }
    }
    ExitProgram();
}
