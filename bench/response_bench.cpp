// Response times, which the tests check only as counts or against wide
// margins:
//   response_bench.exe move N     N mouse moves under the running Skyvane (its camera following the
//                                 cursor, counting into the mapping SKYVANE_FRAME_COUNTS names), each
//                                 timed from the move to its frame
//   response_bench.exe answer N   N messages sent to the running Skyvane's host window, each timed
//                                 to its answer
//   response_bench.exe reload N   the program brought up in this process from the current folder as
//                                 install folder: N display changes, each handler timed, its new device
//                                 made at once (a refused one would stop at the notice it shows)
#include <windows.h>

#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/frame_counts.h"
#include "app/frame_loop.h"
#include "app/mode_changes.h"
#include "app/program_exit.h"
#include "app/skyvane_state.h"
#include "app/startup.h"
#include "bench/process_clock.h"
#include "bench/program_start.h"
#include "render/camera_tour.h"
#include "resources/program_messages.h"

namespace {

void PrintTimes(const char* what, std::vector<double> times)
{
    if (times.empty()) {
        std::printf("%-44s none\n", what);
        return;
    }
    std::sort(times.begin(), times.end());
    std::printf("%-44s median %7.1f ms  slowest %7.1f ms  (%d)\n", what, times[times.size() / 2], times.back(),
                static_cast<int>(times.size()));
}

template <typename Condition> bool PollUntil(Condition condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(1);
    }
    return true;
}

const FrameCounts* OpenCounts()
{
    wchar_t name[128] = {};
    const DWORD length = GetEnvironmentVariableW(FrameCountsVariable, name, 128);
    if (length == 0 || length >= 128)
        return nullptr;
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, name);
    if (mapping == nullptr)
        return nullptr;
    return static_cast<const FrameCounts*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(FrameCounts)));
}

// No present for `stillMs`.
bool Still(const FrameCounts& counts, DWORD stillMs, DWORD timeoutMs)
{
    LONG last = counts.Presents;
    DWORD since = GetTickCount();
    return PollUntil(
        [&] {
            if (counts.Presents != last) {
                last = counts.Presents;
                since = GetTickCount();
            }
            return GetTickCount() - since >= stillMs;
        },
        timeoutMs);
}

int TimeMoves(int count)
{
    const FrameCounts* counts = OpenCounts();
    if (counts == nullptr) {
        std::printf("no frame counts\n");
        return 1;
    }
    std::vector<double> delays;
    for (int move = 0; move < count; ++move) {
        if (!Still(*counts, 500, 10000))
            continue;
        const LONG presents = counts->Presents;
        const DWORD movedAt = timeGetTime();
        mouse_event(MOUSEEVENTF_MOVE, move % 2 == 0 ? 40 : -40, 0, 0, 0);
        if (PollUntil([&] { return counts->Presents != presents; }, 5000))
            delays.push_back(static_cast<double>(counts->LastPresentAt - movedAt));
    }
    PrintTimes("a mouse move to its frame", delays);
    return 0;
}

int TimeAnswers(int count)
{
    HWND host = FindWindowW(HostWindowClass, HostWindowTitle);
    if (host == nullptr) {
        std::printf("no Skyvane\n");
        return 1;
    }
    std::vector<double> answers;
    for (int i = 0; i < count; ++i) {
        const double start = MillisecondsNow();
        DWORD_PTR result = 0;
        if (SendMessageTimeoutW(host, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0)
            answers.push_back(MillisecondsNow() - start);
        Sleep(23 + 7 * (i % 11));  // spread over the period of any loop that looks now and then
    }
    PrintTimes("a message answered, switched off", answers);
    return 0;
}

// The handler's own time for each display change; then until the program
// runs on its new device.
std::vector<double> TimeDisplayChanges(int count)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const double start = MillisecondsNow();
        SendMessageW(g_app.shell.HostWindow, WM_DISPLAYCHANGE, 32,
                     MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
        times.push_back(MillisecondsNow() - start);
        PollUntil(
            [] {
                PumpWaitingMessages();
                return g_app.mode.Mode == ProgramMode::Running;
            },
            20000);
        DrawFrame();
    }
    return times;
}

int TimeReloads(int count)
{
    if (!StartProgramInThisProcess())
        return 1;
    DrawFrame();
    FinishStartAfterFirstFrame();
    PrintTimes("a display change handled onto a new device", TimeDisplayChanges(count));
    ExitProgram();
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int count = argc > 2 ? std::atoi(argv[2]) : 10;
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "move")
        return TimeMoves(count);
    if (mode == "answer")
        return TimeAnswers(count);
    if (mode == "reload")
        return TimeReloads(count);
    std::printf("usage: response_bench.exe move|answer|reload [COUNT]\n");
    return 2;
}
