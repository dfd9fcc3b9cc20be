// The shell's desktop window trees of each Windows generation, built in the
// calling process: by standin_shell.exe for tests that run Skyvane beside it,
// and by tests that need the shell's windows in their own process (Wine shows
// nothing a process draws into a child of another process's window).
#pragma once
#include <windows.h>

// Classic      a top-level "Progman" holding "SHELLDLL_DefView", which holds
//              the "SysListView32" icon view (Vista, 7, and 8 to 11 until a
//              wallpaper asks for more).
// Windows10    the same, until "Progman" is sent 0x052C: then the icon view
//              moves into a top-level "WorkerW", and an empty top-level
//              "WorkerW" appears behind it, in front of "Progman".
// Windows24H2  "Progman" holding "SHELLDLL_DefView" on top and a "WorkerW"
//              (the picture) at the bottom.
// After the Windows 10 split the icon view is see-through where it has no
// icon (a colour key on the "WorkerW" that holds it), as the shell lets what
// lies behind the icons show. A child window takes no colour key, so the
// 24H2 icon view hides what lies below it here.
enum class ShellTreeKind { Classic, Windows10, Windows24H2 };

static const UINT SpawnWorkerMessage = 0x052C;
static const COLORREF SeeThroughKey = RGB(0xFF, 0x00, 0xFF);

struct ShellTree {
    ShellTreeKind Kind = ShellTreeKind::Classic;
    HWND ProgMan = nullptr;
    HWND DefView = nullptr;
    HWND ListView = nullptr;
    // The newer trees' "WorkerW": behind the icons (Windows 10, after the
    // split), inside "Progman" (24H2).
    HWND Worker = nullptr;
    // Windows 10 after the split: the top-level "WorkerW" holding the icons.
    HWND IconHost = nullptr;
    // Wine applies a colour key only now and then when the window's surface
    // is new; a region cut to the items always shows what lies behind, but
    // lets the clicks on the empty desktop through to it as well.
    bool SeeThroughByRegion = false;
};

// Registers the classes and builds the tree with four items ("Documents",
// "Pictures", "Music", "Recycle Bin") in a column at the top left, on
// `background` (SeeThroughKey for a Windows 10 tree). The
// procedures are the callers'; they call AnswerShellMessage first.
bool CreateShellTree(ShellTree& tree, ShellTreeKind kind, WNDPROC progManProc, WNDPROC defViewProc,
                     COLORREF background, bool seeThroughByRegion = false);
// Places the items (the list view lays them out afresh on its first paint).
void PlaceShellItems(const ShellTree& tree);

// The items' rectangles in `topLevel`'s coordinates, for a window region.
HRGN ShellItemsRegion(HWND listView, HWND topLevel);

// What every generation does with the shell's own messages: 0x052C splits the
// Windows 10 tree once (true when it did), WM_SIZE keeps children filling,
// WM_DISPLAYCHANGE lays the top-level windows over the desktop as it is now.
// The windows cover the virtual screen, every monitor, as the shell's do.
// True when `message` was handled and `result` holds the answer.
bool AnswerShellMessage(ShellTree& tree, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result);

// Destroys the windows (the classes stay registered for the next tree).
void DestroyShellTree(ShellTree& tree);
