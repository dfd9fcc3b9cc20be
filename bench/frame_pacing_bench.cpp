// Frame pacing of the real frame driver: runs RunFrame on a real device
// presenting into the desktop window, with the camera touring without a
// stop so every frame is drawn, and prints the frame rate at the cap, the
// spread of frame-to-frame times and the CPU the process used.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/frame_loop.h"
#include "app/mode_changes.h"
#include "app/skyvane_state.h"
#include "render/camera_tour.h"
#include "render/graphics_device.h"

static double Percentile(const std::vector<double>& sorted, double p)
{
    const size_t index = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[index];
}

static double CpuSeconds()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    ResetSkyvaneState();
    HWND root = GetDesktopWindow();
    g_app.desktop.RootDesktopWindow = root;
    g_app.settings.GraphicsQuality = 1;
    g_app.settings.ChangeCamPos = true;
    g_app.settings.ChangeCamInterval = 0.0f;
    BuildBuiltInStops(g_app.tour);
    RenderParts parts = ProgramRender();
    if (CreateGraphicsDevice(parts, {root, nullptr, root, false}) != S_OK) {
        std::printf("no Direct3D device\n");
        return 1;
    }
    // Start-up over: the program runs and its frames are drawn.
    ChangeMode(ModeEvent::StartDone);
    BeginFramePacing();

    LARGE_INTEGER frequency, start, now, previous;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    previous = start;
    const double cpuStart = CpuSeconds();
    std::vector<double> intervals;
    for (;;) {
        ActOnFrameFindings(RunFrame());
        // As the message loop paces the frames: wait for the next one, answering
        // whatever message comes meanwhile.
        for (DWORD wait = TimeToNextFrame(); wait != 0; wait = TimeToNextFrame()) {
            WaitForMessages(wait);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
        }
        QueryPerformanceCounter(&now);
        intervals.push_back(1000.0 * static_cast<double>(now.QuadPart - previous.QuadPart) /
                            static_cast<double>(frequency.QuadPart));
        previous = now;
        if (static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart) >= seconds)
            break;
    }
    const double elapsed = static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    const double cpu = CpuSeconds() - cpuStart;
    EndFramePacing();

    std::vector<double> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (double v : intervals)
        sum += v;
    const size_t under20 = static_cast<size_t>(
        std::count_if(intervals.begin(), intervals.end(), [](double v) { return v < 19.5; }));
    std::printf("display %ux%u, %zu frames in %.2f s\n", g_app.graphics.DisplayWidth, g_app.graphics.DisplayHeight,
                intervals.size(), elapsed);
    std::printf("frames per second     %.2f (cap 50)\n", static_cast<double>(intervals.size()) / elapsed);
    std::printf("frame time ms         mean %.2f  min %.2f  p5 %.2f  median %.2f  p95 %.2f  max %.2f\n",
                sum / static_cast<double>(intervals.size()), sorted.front(), Percentile(sorted, 0.05),
                Percentile(sorted, 0.5), Percentile(sorted, 0.95), sorted.back());
    std::printf("frames under 19.5 ms  %zu\n", under20);
    std::printf("cpu                   %.1f%% of one core\n", 100.0 * cpu / elapsed);
    return 0;
}
