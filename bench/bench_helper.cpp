// Small Windows-side helper for the benchmark script:
//   bench_helper.exe cover          a plain window over the whole screen, until killed
//   bench_helper.exe command NAME   posts the menu command NAME (shutdown, exit) to the running Skyvane
//   bench_helper.exe wait-host MS   waits up to MS for Skyvane's host window; 0 when it is there
//   bench_helper.exe wait-shell MS  the same for the stand-in shell's desktop window
//   bench_helper.exe park-cursor    puts the cursor in the middle of the screen, away from the
//                                   edges where it would turn the camera
//   bench_helper.exe counts-hold    makes the frame-count mapping that SKYVANE_FRAME_COUNTS names
//                                   and keeps it until killed
//   bench_helper.exe counts         prints its frames, presents and wakes: "F P W"
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "app/frame_counts.h"
#include "resources/program_messages.h"

static const struct {
    const wchar_t* Name;
    UINT Command;
} MenuCommands[] = {{L"shutdown", IDM_SHUTDOWN}, {L"exit", IDM_EXIT}};

static int PostCommand(const wchar_t* name)
{
    HWND host = FindWindowW(HostWindowClass, HostWindowTitle);
    for (const auto& command : MenuCommands) {
        if (wcscmp(name, command.Name) == 0)
            return host != nullptr && PostMessageW(host, WM_COMMAND, command.Command, 0) ? 0 : 1;
    }
    return 2;
}

static int Cover()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SkyvaneBenchCover";
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"cover", WS_POPUP | WS_VISIBLE, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    if (window == nullptr)
        return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}

static bool CountsName(wchar_t (&name)[128])
{
    const DWORD length = GetEnvironmentVariableW(FrameCountsVariable, name, 128);
    return length != 0 && length < 128;
}

static int HoldCounts()
{
    wchar_t name[128];
    if (!CountsName(name))
        return 2;
    HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(FrameCounts), name);
    if (mapping == nullptr)
        return 1;
    Sleep(INFINITE);
    return 0;
}

static int PrintCounts()
{
    wchar_t name[128];
    if (!CountsName(name))
        return 2;
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, name);
    if (mapping == nullptr)
        return 1;
    const FrameCounts* counts =
        static_cast<const FrameCounts*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(FrameCounts)));
    if (counts == nullptr)
        return 1;
    std::printf("%ld %ld %ld\n", counts->Frames, counts->Presents, counts->Wakes);
    UnmapViewOfFile(counts);
    CloseHandle(mapping);
    return 0;
}

static int ParkCursor()
{
    return SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2) ? 0 : 1;
}

// 0 once a top-level window of the class (and title) exists, 1 when
// `limitMs` passed first.
static int WaitForWindow(const wchar_t* windowClass, const wchar_t* title, DWORD limitMs)
{
    const DWORD start = GetTickCount();
    while (FindWindowW(windowClass, title) == nullptr) {
        if (GetTickCount() - start > limitMs)
            return 1;
        Sleep(20);
    }
    return 0;
}

int wmain(int argc, wchar_t** argv)
{
    if (argc >= 2 && wcscmp(argv[1], L"cover") == 0)
        return Cover();
    if (argc >= 2 && wcscmp(argv[1], L"park-cursor") == 0)
        return ParkCursor();
    if (argc >= 2 && wcscmp(argv[1], L"counts-hold") == 0)
        return HoldCounts();
    if (argc >= 2 && wcscmp(argv[1], L"counts") == 0)
        return PrintCounts();
    if (argc >= 3 && wcscmp(argv[1], L"command") == 0)
        return PostCommand(argv[2]);
    if (argc >= 3 && wcscmp(argv[1], L"wait-host") == 0)
        return WaitForWindow(HostWindowClass, HostWindowTitle, wcstoul(argv[2], nullptr, 10));
    if (argc >= 3 && wcscmp(argv[1], L"wait-shell") == 0)
        return WaitForWindow(L"Progman", nullptr, wcstoul(argv[2], nullptr, 10));
    return 2;
}
