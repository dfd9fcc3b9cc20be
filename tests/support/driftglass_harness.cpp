/*
 * Drives the screen saver's tests from the Windows side. It finds the shipped preview scene
 * through Wine's Z: drive, hosts a preview box on its own message thread, injects mouse motion,
 * and counts processes by image name. PreviewBoxThread's constructor returns only once the box
 * exists or ten seconds pass. ProcessCountWatch samples counts on a background thread until its
 * destructor stops and joins it.
 */
#include "tests/support/driftglass_harness.h"

#include <tlhelp32.h>

#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

std::wstring ShippedPreviewScene()
{
    // Prefixing Z: and turning each slash into a backslash maps the Unix path onto Wine's root
    // drive, e.g. /src/ScrSsc becomes Z:\src\ScrSsc; chars are widened one by one, so only ASCII
    // survives unchanged.
    std::wstring path = L"Z:";
    for (const char* c = DRIFTGLASS_SCENE_UNIX; *c != '\0'; ++c)
        path += (*c == '/') ? L'\\' : static_cast<wchar_t>(*c);
    return path;
}

void CopyPreviewScene(const std::wstring& installFolder)
{
    CopyFolderFiles(ShippedPreviewScene(), installFolder + L"\\ScrSsc");
}

static LRESULT CALLBACK PreviewBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only a box marked QuitWithBox ends its thread's message loop when destroyed, so a box made
    // directly on a test's thread leaves that thread's loop running.
    if (message == WM_DESTROY && GetPropW(window, L"QuitWithBox") != nullptr)
        PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreatePreviewBoxWindow(int width, int height, POINT at)
{
    static const wchar_t BoxClass[] = L"DriftglassTestPreviewBox";
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = PreviewBoxProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = BoxClass;
    // Later calls fail because the class already exists; the window below still uses the first
    // registration.
    RegisterClassW(&windowClass);
    HWND box = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, BoxClass, L"Preview box", WS_POPUP | WS_VISIBLE,
                               at.x, at.y, width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    UpdateWindow(box);
    return box;
}

HWND FindPreviewChild(HWND box)
{
    return FindWindowExW(box, nullptr, L"ScrClass", L"SaverPreview");
}

PreviewBoxThread::PreviewBoxThread(int width, int height, POINT at)
{
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The thread sets threadId_ and window_ before signalling ready, so once the wait returns,
    // Window() and Close() see them.
    thread_ = std::thread([this, width, height, at, ready] {
        threadId_ = GetCurrentThreadId();
        HWND box = CreatePreviewBoxWindow(width, height, at);
        SetPropW(box, L"QuitWithBox", reinterpret_cast<HANDLE>(1));
        window_ = box;
        SetEvent(ready);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // Close posts a thread message with no window, caught here instead of dispatched;
            // destroying the box on its own thread raises WM_DESTROY, whose PostQuitMessage ends
            // the loop.
            if (message.message == WM_APP && message.hwnd == nullptr) {
                DestroyWindow(box);
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    });
    WaitForSingleObject(ready, 10000);
    CloseHandle(ready);
}

PreviewBoxThread::~PreviewBoxThread()
{
    // Close must come first: the join waits for the message loop to end, which only the box's
    // destruction brings about.
    Close();
    thread_.join();
}

void PreviewBoxThread::Close()
{
    if (IsWindow(window_))
        PostThreadMessageW(threadId_, WM_APP, 0, 0);
    // Polls for up to ten seconds; a second Close finds no window, posts nothing and returns at
    // once.
    const DWORD start = GetTickCount();
    while (IsWindow(window_) && GetTickCount() - start < 10000)
        Sleep(5);
}

void MoveMouseBy(int dx, int dy)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof(input));
}

int CountProcesses(const wchar_t* imageName)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // -1 tells the caller that no snapshot could be taken.
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    // A program's guard is the same image started by the program itself; it is
    // part of that instance, not another one.
    std::vector<PROCESSENTRY32W> named;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (lstrcmpiW(entry.szExeFile, imageName) == 0)
            named.push_back(entry);
    CloseHandle(snapshot);
    // E.g. Skyvane.exe 100 and its child 200 with parent 100 count as one; two unrelated instances
    // count as two.
    int count = 0;
    for (const PROCESSENTRY32W& process : named) {
        bool guard = false;
        for (const PROCESSENTRY32W& other : named)
            guard = guard || other.th32ProcessID == process.th32ParentProcessID;
        count += guard ? 0 : 1;
    }
    return count;
}

bool WaitUntilNoProcess(const wchar_t* imageName, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        bool found = false;
        PROCESSENTRY32W entry = {};
        entry.dwSize = sizeof(entry);
        // Unlike CountProcesses, any process of this image, guard or not, keeps the wait going; it
        // rechecks every 20 ms.
        for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
            found = lstrcmpiW(entry.szExeFile, imageName) == 0;
        CloseHandle(snapshot);
        if (!found)
            return true;
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(20);
    }
}

ProcessCountWatch::ProcessCountWatch(const wchar_t* imageName) : imageName_(imageName)
{
    // Seeded with the count at construction, and most_ only ever rises, so Most() is never below
    // the starting count.
    most_ = CountProcesses(imageName);
    thread_ = std::thread([this] {
        while (!stop_) {
            const int now = CountProcesses(imageName_.c_str());
            if (now > most_)
                most_ = now;
            Sleep(10);
        }
    });
}

ProcessCountWatch::~ProcessCountWatch()
{
    // The sampling loop sees stop_ after at most one more sample and sleep, so the join does not
    // wait long.
    stop_ = true;
    thread_.join();
}

std::wstring ProcessImagePath(DWORD processId)
{
    // A process that cannot be opened yields the marker text instead of a path.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr)
        return L"<not open>";
    wchar_t path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    // If the query fails, the zeroed buffer gives an empty string.
    QueryFullProcessImageNameW(process, 0, path, &size);
    CloseHandle(process);
    return path;
}
