#pragma once
#include <windows.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/process_harness.h"
#include "tests/support/shell_tree.h"

// What standin_shell.exe answers when its "Progman" window is sent the
// registered message StandInShellQueryName with one of these as wParam.
static const wchar_t StandInShellQueryName[] = L"StandInShellQuery";
enum StandInShellQuery : WPARAM {
    StandInItemCount = 1,
    StandInItemState = 2,   // lParam: item; all LVIS_* bits of it
    StandInItemCentre = 3,  // lParam: item; MAKELRESULT(x, y) in screen coordinates
    StandInItemAt = 4,      // lParam: MAKELPARAM(x, y) in screen coordinates; the item there or -1
};

// One line of the stand-in's log: "<Window> <Event> name=value ...".
//   ListView, DefView  what their window procedures were handed: mouse
//                      messages (x, y in the list view's client coordinates,
//                      wParam), WM_CONTEXTMENU (x, y on the screen, as
//                      received), LVM_SETITEMSTATE (item, state, stateMask,
//                      result); sent=1 marks one sent from another thread.
//   Queue              the list view's mouse messages as they leave the
//                      queue; its drag detection after a right press takes
//                      the release from the queue without dispatching it.
//   ProgMan            WM_SYSCOLORCHANGE, WM_SETTINGCHANGE (desktop: the
//                      colour it paints now), "layered" (key, alpha, flags)
//                      once the layered attributes show, "unlayered".
//   Input              with KeyedBackground::LetsClicksThrough only: each
//                      button or wheel event of the whole desktop before it
//                      reaches a window (x, y on the screen, injected=1 for
//                      one synthesised with mouse_event or SendInput) and the
//                      layered attributes it met (layered, key, alpha, flags).
//   ProgMan 0x052C     the wallpaper layer request (split=1 when it changed
//                      the tree, sent=1 when sent from another thread).
//   Shell              "ready" (pid, desktop), "exit".
struct StandInLogLine {
    std::string Window;
    std::string Event;
    std::map<std::string, long long> Fields;
    std::string Text;

    bool Has(const char* name) const { return Fields.count(name) != 0; }
    // The field's value, or `missing` when the line has no such field.
    long long Field(const char* name, long long missing = -99999) const;
};

StandInLogLine ParseStandInLogLine(const std::string& text);

struct LayeredState {
    bool Layered;  // WS_EX_LAYERED in GWL_EXSTYLE
    bool Read;     // GetLayeredWindowAttributes succeeded
    COLORREF Key;
    BYTE Alpha;
    DWORD Flags;
};

// Where a click on the colour-keyed desktop background goes. Wine gives it to
// the layered window itself. LetsClicksThrough does as Windows does: while
// the key is set, the background takes no clicks (WindowFromPoint there is the
// root desktop window) and only the items do; once the key is dropped the
// whole window takes them again, from the very next mouse event on.
enum class KeyedBackground { TakesClicks, LetsClicksThrough };

// The shell's desktop windows, which Wine does not have: a full-screen
// top-level tool window "Progman" holding "SHELLDLL_DefView", which holds a
// real "SysListView32" icon view with four items in a column at the top left
// ("Documents", "Pictures", "Music", "Recycle Bin"), run as its own process.
// A newer layer's stand-in tree and the DesktopLayer setting that picks it.
struct LayerCase {
    const char* Name;
    ShellTreeKind Tree;
    const wchar_t* Setting;
};
// The Windows 10 tree (behind the icons) and the 24H2 tree (inside Progman).
extern const LayerCase NewerLayers[2];

class StandInShell {
public:
    StandInShell() = default;
    ~StandInShell();
    StandInShell(const StandInShell&) = delete;
    StandInShell& operator=(const StandInShell&) = delete;

    // Starts it with the given items selected and waits until its windows
    // are up; records a test failure and returns false when that fails.
    bool Start(const std::vector<int>& preselected = {}, KeyedBackground background = KeyedBackground::TakesClicks,
               ShellTreeKind tree = ShellTreeKind::Classic);
    // Closes it with WM_CLOSE, as the system would; true when it ended by
    // itself in time (it is killed otherwise).
    bool Stop();

    DWORD ProcessId() const { return process_.Id(); }
    HANDLE Process() const { return process_.Handle(); }
    HWND ProgMan() const { return progMan_; }
    HWND DefView() const { return defView_; }
    HWND ListView() const { return listView_; }
    // The top-level window holding "SHELLDLL_DefView" now.
    HWND IconHost() const { return GetAncestor(defView_, GA_ROOT); }
    // The "WorkerW" a wallpaper goes into: the Windows 10 tree's top-level
    // one without icons (once split), the 24H2 tree's one in "Progman".
    HWND Worker() const;

    LayeredState LayeredAttributes() const;

    // Answers of the stand-in itself; -1 (or {-1, -1}) when it does not answer.
    int ItemCount() const;
    UINT ItemState(int item) const;
    POINT ItemCentre(int item) const;
    int ItemAt(POINT screen) const;
    // A screen point over the list view where there is no item.
    POINT EmptyBackground() const;
    // A screen point in the list view's client coordinates.
    POINT ToListView(POINT screen) const;

    std::vector<StandInLogLine> Log() const;
    // The first line after the first `after` lines with this window and
    // event, waiting up to `timeoutMs` for it.
    std::optional<StandInLogLine> WaitForLog(const char* window, const char* event, DWORD timeoutMs,
                                             size_t after = 0) const;

private:
    LRESULT Query(StandInShellQuery query, LPARAM lParam) const;
    bool FindWindows(DWORD timeoutMs);

    SkyvaneProcess process_;
    HWND progMan_ = nullptr;
    HWND defView_ = nullptr;
    HWND listView_ = nullptr;
    std::wstring logPath_;
};

std::wstring StandInShellExePath();

// Puts the cursor on a screen point and waits until it stays there for a
// tenth of a second. Under Wine SetCursorPos also moves the X pointer, and a
// pointer event X sent a window before that move (a new window's mapping,
// one going away) can still move the cursor back; a click synthesised right
// after SetCursorPos then lands at the old point.
bool MoveCursorTo(POINT screen, DWORD timeoutMs);
