/*
 * Runs standin_shell.exe as a process of its own and talks to it from the test. Start builds the
 * command line, launches it, waits for its "Shell ready" log line and then looks up its windows by
 * owning process id. The item queries go to its "Progman" as a registered message, while Log and
 * WaitForLog reread its log file and parse each finished line into window, event and name=value
 * fields. Stop asks it to close with WM_CLOSE, kills it and clears the handles, so queries are
 * only meaningful between Start and Stop.
 */
#include "tests/support/standin_shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "tests/support/process_harness.h"
#include "tests/support/test_paths.h"

// Each newer tree kind paired with the DesktopLayer value that picks it.
const LayerCase NewerLayers[2] = {
    {"Windows 10 tree, behind the icons", ShellTreeKind::Windows10, L"behind-icons"},
    {"24H2 tree, inside Progman", ShellTreeKind::Windows24H2, L"24h2"},
};

std::wstring StandInShellExePath()
{
    // Maps the Unix path onto Wine's Z: drive: "/a/b" becomes "Z:\a\b"; each byte becomes one wide
    // character.
    std::wstring path = L"Z:";
    for (const char* c = STANDIN_SHELL_EXE_UNIX; *c != '\0'; ++c)
        path += (*c == '/') ? L'\\' : static_cast<wchar_t>(*c);
    return path;
}

long long StandInLogLine::Field(const char* name, long long missing) const
{
    const auto found = Fields.find(name);
    return found == Fields.end() ? missing : found->second;
}

// The first two words are the window and the event; among the rest, only name=value words count,
// and later duplicates win. Base 0 takes hex too: "ProgMan 0x052C split=1 key=0xFF" gives Event
// "0x052C", split 1 and key 255.
StandInLogLine ParseStandInLogLine(const std::string& text)
{
    StandInLogLine line;
    line.Text = text;
    std::istringstream words(text);
    words >> line.Window >> line.Event;
    std::string word;
    while (words >> word) {
        const size_t equals = word.find('=');
        if (equals != std::string::npos)
            line.Fields[word.substr(0, equals)] = std::strtoll(word.c_str() + equals + 1, nullptr, 0);
    }
    return line;
}

static std::wstring LogFolder()
{
    static const std::wstring folder = MakeScratchFolder(L"standin-shell");
    return folder;
}

StandInShell::~StandInShell()
{
    Stop();
}

bool StandInShell::Start(const std::vector<int>& preselected, KeyedBackground background, ShellTreeKind tree)
{
    Stop();
    if (FindWindowW(L"Progman", nullptr) != nullptr) {
        ADD_FAILURE() << "a \"Progman\" window exists already; a stand-in was left running?";
        return false;
    }
    // The counter is shared by all instances, so each start gets its own log; a file of that name
    // left from an earlier run is deleted first.
    static int started = 0;
    logPath_ = LogFolder() + L"\\log-" + std::to_wstring(++started) + L".txt";
    DeleteFileW(logPath_.c_str());
    std::wstring arguments = L"--log \"" + logPath_ + L"\"";
    for (size_t i = 0; i < preselected.size(); ++i)
        arguments += (i == 0 ? L" --select " : L",") + std::to_wstring(preselected[i]);
    if (background == KeyedBackground::LetsClicksThrough)
        arguments += L" --see-through-key";
    // The classic tree passes no --tree option.
    if (tree == ShellTreeKind::Windows10)
        arguments += L" --tree win10";
    else if (tree == ShellTreeKind::Windows24H2)
        arguments += L" --tree 24h2";

    if (!process_.Start(StandInShellExePath(), LogFolder(), arguments)) {
        ADD_FAILURE() << "cannot start the stand-in shell, error " << GetLastError();
        return false;
    }
    if (!WaitForLog("Shell", "ready", 10000)) {
        // WaitForExit(0) only reports the exit code, if the process has already ended.
        ADD_FAILURE() << "the stand-in shell did not come up (exit code " << process_.WaitForExit(0) << ")";
        Stop();
        return false;
    }
    if (!FindWindows(2000)) {
        ADD_FAILURE() << "the stand-in shell's windows were not found";
        Stop();
        return false;
    }
    return true;
}

bool StandInShell::FindWindows(DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    do {
        HWND window = nullptr;
        while ((window = FindWindowExW(nullptr, window, L"Progman", nullptr)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == process_.Id())
                progMan_ = window;
        }
        if (progMan_ != nullptr) {
            // Once it is found, DefView and the list view are looked up once with no retry; only a
            // missing "Progman" is retried every 20 ms.
            defView_ = FindWindowExW(progMan_, nullptr, L"SHELLDLL_DefView", nullptr);
            listView_ = FindWindowExW(defView_, nullptr, L"SysListView32", nullptr);
            return defView_ != nullptr && listView_ != nullptr;
        }
        Sleep(20);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

bool StandInShell::Stop()
{
    // Nothing was started, so there is nothing to stop.
    if (process_.Handle() == nullptr)
        return true;
    if (process_.Running() && progMan_ != nullptr)
        PostMessageW(progMan_, WM_CLOSE, 0, 0);
    // The stop counts as clean only for exit code 0 within 5 s; Kill is called either way.
    const bool clean = process_.WaitForExit(5000) == 0;
    process_.Kill();
    progMan_ = defView_ = listView_ = nullptr;
    return clean;
}

namespace {

struct WorkerSearch {
    DWORD ProcessId;
    HWND Found;
};

BOOL CALLBACK FindEmptyWorker(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<WorkerSearch*>(lParam);
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Windows of other processes, of other classes, or a "WorkerW" holding DefView (the icon host)
    // are passed over; FALSE stops at the first match.
    if (owner != search->ProcessId || lstrcmpW(name, L"WorkerW") != 0 ||
        FindWindowExW(window, nullptr, L"SHELLDLL_DefView", nullptr) != nullptr)
        return TRUE;
    search->Found = window;
    return FALSE;
}

}  // namespace

HWND StandInShell::Worker() const
{
    // A 24H2 child of "Progman" comes first; otherwise the empty top-level one of a split Windows
    // 10 tree is searched for, and null is left for the classic tree or before the split.
    HWND inside = FindWindowExW(progMan_, nullptr, L"WorkerW", nullptr);
    if (inside != nullptr)
        return inside;
    WorkerSearch search = {process_.Id(), nullptr};
    EnumWindows(FindEmptyWorker, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

LayeredState StandInShell::LayeredAttributes() const
{
    LayeredState state = {};
    state.Layered = (GetWindowLongPtrW(progMan_, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    state.Read = GetLayeredWindowAttributes(progMan_, &state.Key, &state.Alpha, &state.Flags) != FALSE;
    return state;
}

LRESULT StandInShell::Query(StandInShellQuery query, LPARAM lParam) const
{
    static const UINT message = RegisterWindowMessageW(StandInShellQueryName);
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(progMan_, message, query, lParam, SMTO_ABORTIFHUNG, 2000, &result)) {
        ADD_FAILURE() << "the stand-in shell did not answer query " << query;
        return -1;
    }
    return static_cast<LRESULT>(result);
}

int StandInShell::ItemCount() const
{
    return static_cast<int>(Query(StandInItemCount, 0));
}

UINT StandInShell::ItemState(int item) const
{
    return static_cast<UINT>(Query(StandInItemState, item));
}

POINT StandInShell::ItemCentre(int item) const
{
    const LRESULT packed = Query(StandInItemCentre, item);
    // The casts to short sign-extend, so a monitor left of the primary keeps its negative x:
    // 0xFFF6 becomes -10.
    return {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
}

int StandInShell::ItemAt(POINT screen) const
{
    return static_cast<int>(Query(StandInItemAt, MAKELPARAM(screen.x, screen.y)));
}

POINT StandInShell::EmptyBackground() const
{
    RECT rect = {};
    GetWindowRect(listView_, &rect);
    // The middle is tried first and then 50 px in from the bottom right; the first point with no
    // item wins.
    const POINT candidates[] = {
        {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2},
        {rect.right - 50, rect.bottom - 50},
    };
    for (const POINT& candidate : candidates) {
        if (ItemAt(candidate) == -1)
            return candidate;
    }
    ADD_FAILURE() << "no empty background found on the stand-in's list view";
    return {-1, -1};
}

POINT StandInShell::ToListView(POINT screen) const
{
    ScreenToClient(listView_, &screen);
    return screen;
}

std::vector<StandInLogLine> StandInShell::Log() const
{
    std::vector<StandInLogLine> lines;
    HANDLE file = CreateFileW(logPath_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lines;
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        text.append(buffer, read);
    CloseHandle(file);
    size_t start = 0;
    size_t end = 0;
    // A line without its end is still being written and is left for later.
    while ((end = text.find('\n', start)) != std::string::npos) {
        std::string line = text.substr(start, end - start);
        // Strips a CR so both CRLF and LF endings parse alike.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(ParseStandInLogLine(line));
        start = end + 1;
    }
    return lines;
}

std::optional<StandInLogLine> StandInShell::WaitForLog(const char* window, const char* event, DWORD timeoutMs,
                                                       size_t after) const
{
    const DWORD start = GetTickCount();
    for (;;) {
        const std::vector<StandInLogLine> lines = Log();
        // Lines before `after` are skipped. The whole log is reread every 20 ms, and it is checked
        // at least once even with a timeout of zero.
        for (size_t i = after; i < lines.size(); ++i) {
            if (lines[i].Window == window && lines[i].Event == event)
                return lines[i];
        }
        if (GetTickCount() - start >= timeoutMs)
            return std::nullopt;
        Sleep(20);
    }
}

bool MoveCursorTo(POINT screen, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    DWORD arrived = start;
    SetCursorPos(screen.x, screen.y);
    while (GetTickCount() - start < timeoutMs) {
        POINT now = {};
        GetCursorPos(&now);
        // Each time the cursor is found elsewhere it is put back and the 100 ms count restarts; it
        // returns true only after a full tenth of a second at the point.
        if (now.x != screen.x || now.y != screen.y) {
            SetCursorPos(screen.x, screen.y);
            arrived = GetTickCount();
        } else if (GetTickCount() - arrived >= 100) {
            return true;
        }
        Sleep(10);
    }
    return false;
}
