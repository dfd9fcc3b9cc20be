// The stand-in shell against the real platform: later tests of the desktop
// layer and of the click hand-over trust what these prove of it.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <initializer_list>

#include "app/cover_check.h"
#include "app/skyvane_state.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/standin_shell.h"

namespace {

// This is the same colour the program's tests expect on the desktop while the layer runs.
const COLORREF ColourKey = RGB(0x22, 0x22, 0x22);
// The window's opacity, out of 255, used together with the colour key.
const BYTE Opacity = 220;

std::string LogText(const StandInShell& shell)
{
    std::string text = "stand-in log:\n";
    for (const StandInLogLine& line : shell.Log())
        text += "  " + line.Text + "\n";
    return text;
}

// The real cursor is moved first. mouse_event is called without a move flag, so the press and
// release land where the cursor already is.
void Click(POINT screen, DWORD down, DWORD up)
{
    ASSERT_TRUE(MoveCursorTo(screen, 3000)) << "the cursor does not stay at " << screen.x << "," << screen.y;
    mouse_event(down, 0, 0, 0, 0);
    mouse_event(up, 0, 0, 0, 0);
}

// Polls every 50 ms and checks at least once, even with a zero timeout. The unsigned subtraction
// of tick counts stays right when the tick count wraps.
bool WaitForScreenPixelOtherThan(POINT at, COLORREF colour, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    do {
        if (ScreenPixel(at) != colour)
            return true;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

// The desktop colour of the whole session, put back at the end of the test.
struct DesktopColourChange {
    const INT Element = COLOR_DESKTOP;
    // The session's colour is saved when the object is built, and the destructor puts it back even
    // if an assert ends the test early.
    const COLORREF Saved = GetSysColor(COLOR_DESKTOP);
    bool Set(COLORREF colour) { return SetSysColors(1, &Element, &colour) != FALSE; }
    ~DesktopColourChange() { SetSysColors(1, &Element, &Saved); }
};

// The key and opacity are set only when the layered style is added; removing the style drops them.
void SetLayer(HWND window, bool layered)
{
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    SetWindowLongPtrW(window, GWL_EXSTYLE, layered ? exStyle | WS_EX_LAYERED : exStyle & ~WS_EX_LAYERED);
    if (layered)
        SetLayeredWindowAttributes(window, ColourKey, Opacity, LWA_COLORKEY | LWA_ALPHA);
}

bool DisplayCovered()
{
    // Program state is reset first, so the cover check starts with no earlier result.
    ResetSkyvaneState();
    return DesktopCoveredNow();
}

TEST(StandInShell, IsFoundByTheClassNamesTheShellUses)
{
    ASSERT_EQ(nullptr, FindWindowW(L"ProgMan", nullptr)) << "Wine itself has no shell desktop window";
    StandInShell shell;
    ASSERT_TRUE(shell.Start());

    const HWND progMan = FindWindowW(L"ProgMan", nullptr);
    ASSERT_EQ(shell.ProgMan(), progMan) << "class names match regardless of case";
    wchar_t title[64] = {};
    GetWindowTextW(progMan, title, 64);
    EXPECT_STREQ(L"Program Manager", title);
    const HWND defView = FindWindowExW(progMan, nullptr, L"SHELLDLL_DefView", nullptr);
    ASSERT_NE(nullptr, defView);
    EXPECT_EQ(shell.DefView(), defView);
    const HWND listView = FindWindowExW(defView, nullptr, L"SysListView32", nullptr);
    ASSERT_NE(nullptr, listView);
    EXPECT_EQ(shell.ListView(), listView);
    // The list view must be in large-icon mode.
    EXPECT_EQ(LVS_ICON, GetWindowLongPtrW(listView, GWL_STYLE) & LVS_TYPEMASK);

    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // ProgMan, DefView and the list view must each cover the whole screen exactly.
    for (HWND window : {progMan, defView, listView}) {
        RECT rect;
        GetWindowRect(window, &rect);
        EXPECT_TRUE(EqualRect(&screen, &rect)) << "not full screen: " << rect.left << "," << rect.top << " "
                                               << rect.right << "," << rect.bottom;
    }
}

TEST(StandInShell, HoldsFourItemsAtTheTopLeftAndEmptyBackground)
{
    StandInShell shell;
    ASSERT_TRUE(shell.Start());
    ASSERT_EQ(4, shell.ItemCount());
    const LONG width = GetSystemMetrics(SM_CXSCREEN);
    const LONG height = GetSystemMetrics(SM_CYSCREEN);
    // Each item's centre must lie in the screen's left quarter and upper half and must hit-test to
    // that same item. No item starts selected.
    for (int item = 0; item < 4; ++item) {
        const POINT centre = shell.ItemCentre(item);
        EXPECT_LT(centre.x, width / 4) << "item " << item;
        EXPECT_GT(centre.y, 0) << "item " << item;
        EXPECT_LT(centre.y, height / 2) << "item " << item;
        EXPECT_EQ(item, shell.ItemAt(centre)) << "item " << item << " at " << centre.x << "," << centre.y;
        EXPECT_EQ(0u, shell.ItemState(item) & LVIS_SELECTED) << "item " << item;
    }
    const POINT empty = shell.EmptyBackground();
    EXPECT_EQ(-1, shell.ItemAt(empty));
    // Asking for the centre of an index past the last item gives an x of -1.
    EXPECT_EQ(-1, shell.ItemCentre(4).x) << "there is no fifth item";
}

TEST(StandInShell, ColourKeySetFromAnotherProcessLetsWhatIsBehindShow)
{
    StandInShell shell;
    ASSERT_TRUE(shell.Start());
    const POINT empty = shell.EmptyBackground();
    const POINT icon = shell.ItemCentre(0);
    DesktopColourChange desktop;
    // If the saved colour already equalled the key, the wait below would pass without any repaint.
    ASSERT_NE(ColourKey, desktop.Saved);
    ASSERT_TRUE(desktop.Set(ColourKey));
    ASSERT_TRUE(WaitForScreenPixel(empty, ColourKey, 3000))
        << "the background follows the desktop colour; shows " << std::hex << ScreenPixel(empty) << "\n"
        << LogText(shell);
    // The icon pixel is recorded, so the check after layering can tell whether the icons come back
    // unchanged.
    const COLORREF iconColour = ScreenPixel(icon);

    SetLayer(shell.ProgMan(), true);
    EXPECT_TRUE(WaitForScreenPixelOtherThan(empty, ColourKey, 3000)) << "the background stays opaque";
    // The repaint after the style change can show what is behind for a moment.
    EXPECT_TRUE(WaitForScreenPixel(icon, iconColour, 3000)) << "the icons stay";

    // Without the layer, the background must show the key colour again.
    SetLayer(shell.ProgMan(), false);
    EXPECT_TRUE(WaitForScreenPixel(empty, ColourKey, 3000)) << "shows " << std::hex << ScreenPixel(empty)
                                                            << " after the layer is gone";
}

TEST(StandInShell, TakesLayeredAttributesFromAnotherProcess)
{
    StandInShell shell;
    ASSERT_TRUE(shell.Start());
    const HWND progMan = FindWindowW(L"ProgMan", nullptr);
    const LayeredState before = shell.LayeredAttributes();
    EXPECT_FALSE(before.Layered);
    // An unlayered window has no attributes to read.
    EXPECT_FALSE(before.Read);

    SetWindowLongPtrW(progMan, GWL_EXSTYLE, GetWindowLongPtrW(progMan, GWL_EXSTYLE) | WS_EX_LAYERED);
    ASSERT_TRUE(SetLayeredWindowAttributes(progMan, ColourKey, Opacity, LWA_COLORKEY | LWA_ALPHA))
        << "error " << GetLastError();
    const LayeredState layered = shell.LayeredAttributes();
    EXPECT_TRUE(layered.Layered);
    ASSERT_TRUE(layered.Read);
    EXPECT_EQ(ColourKey, layered.Key);
    EXPECT_EQ(Opacity, layered.Alpha);
    EXPECT_EQ(static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA), layered.Flags);
    const auto logged = shell.WaitForLog("ProgMan", "layered", 3000);
    ASSERT_TRUE(logged) << LogText(shell);
    EXPECT_EQ(static_cast<long long>(ColourKey), logged->Field("key")) << logged->Text;
    EXPECT_EQ(Opacity, logged->Field("alpha")) << logged->Text;

    SetWindowLongPtrW(progMan, GWL_EXSTYLE, GetWindowLongPtrW(progMan, GWL_EXSTYLE) & ~WS_EX_LAYERED);
    const LayeredState after = shell.LayeredAttributes();
    EXPECT_FALSE(after.Layered);
    // Removing only the style also makes the attributes unreadable.
    EXPECT_FALSE(after.Read) << "the attributes go with the style";
    EXPECT_TRUE(shell.WaitForLog("ProgMan", "unlayered", 3000)) << LogText(shell);
    EXPECT_TRUE(shell.Stop()) << "ends cleanly on WM_CLOSE";
}

TEST(StandInShell, SynthesisedLeftClickReachesTheListView)
{
    StandInShell shell;
    ASSERT_TRUE(shell.Start());
    const POINT centre = shell.ItemCentre(1);
    const POINT client = shell.ToListView(centre);
    // Only log lines written after this index count, so earlier clicks cannot satisfy the waits.
    const size_t before = shell.Log().size();
    Click(centre, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);

    const auto down = shell.WaitForLog("ListView", "WM_LBUTTONDOWN", 3000, before);
    ASSERT_TRUE(down) << LogText(shell);
    EXPECT_EQ(client.x, down->Field("x")) << down->Text;
    EXPECT_EQ(client.y, down->Field("y")) << down->Text;
    EXPECT_EQ(MK_LBUTTON, down->Field("wParam")) << down->Text;
    // A field of 0 means the press was posted through the input queue, not sent directly.
    EXPECT_EQ(0, down->Field("sent")) << "came through the input queue: " << down->Text;
    const auto up = shell.WaitForLog("ListView", "WM_LBUTTONUP", 3000, before);
    ASSERT_TRUE(up) << LogText(shell);
    EXPECT_EQ(client.x, up->Field("x")) << up->Text;
    EXPECT_EQ(0, up->Field("wParam")) << up->Text;
    EXPECT_NE(0u, shell.ItemState(1) & LVIS_SELECTED) << "the list view acted on the click";
}

TEST(StandInShell, SynthesisedRightClickOnTheBackgroundAsksForTheContextMenu)
{
    DesktopColourChange desktop;
    ASSERT_TRUE(desktop.Set(ColourKey));
    // The background is where the colour key cuts the window away.
    for (bool layered : {false, true}) {
        StandInShell shell;
        // The list starts with item 0 selected, so the last check can show that the press cleared
        // it.
        ASSERT_TRUE(shell.Start({0}));
        if (layered)
            SetLayer(shell.ProgMan(), true);
        const POINT empty = shell.EmptyBackground();
        const POINT client = shell.ToListView(empty);
        const size_t before = shell.Log().size();
        Click(empty, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);

        const auto down = shell.WaitForLog("ListView", "WM_RBUTTONDOWN", 3000, before);
        ASSERT_TRUE(down) << "layered " << layered << "\n" << LogText(shell);
        EXPECT_EQ(client.x, down->Field("x")) << down->Text;
        EXPECT_EQ(client.y, down->Field("y")) << down->Text;
        EXPECT_EQ(MK_RBUTTON, down->Field("wParam")) << down->Text;
        // The list view's drag detection takes the release from the queue
        // itself and asks for the menu instead of handing the release on.
        EXPECT_TRUE(shell.WaitForLog("Queue", "WM_RBUTTONUP", 3000, before)) << LogText(shell);
        // The context-menu request carries screen coordinates, so it is compared with the screen
        // point, not the client point.
        const auto menu = shell.WaitForLog("DefView", "WM_CONTEXTMENU", 3000, before);
        ASSERT_TRUE(menu) << "layered " << layered << "\n" << LogText(shell);
        EXPECT_EQ(empty.x, menu->Field("x")) << menu->Text;
        EXPECT_EQ(empty.y, menu->Field("y")) << menu->Text;
        EXPECT_EQ(0u, shell.ItemState(0) & LVIS_SELECTED) << "a press on the background clears the selection";
    }
}

TEST(StandInShell, RightButtonUpSentToTheListViewAsksForTheContextMenu)
{
    StandInShell shell;
    ASSERT_TRUE(shell.Start());
    const POINT empty = shell.EmptyBackground();
    const POINT client = shell.ToListView(empty);
    const size_t before = shell.Log().size();
    // The release is sent directly to the list view with client coordinates, and no press comes
    // before it.
    SendMessageW(shell.ListView(), WM_RBUTTONUP, 0, MAKELPARAM(client.x, client.y));

    const auto up = shell.WaitForLog("ListView", "WM_RBUTTONUP", 3000, before);
    ASSERT_TRUE(up) << LogText(shell);
    // A field of 1 marks a message that arrived through SendMessage.
    EXPECT_EQ(1, up->Field("sent")) << up->Text;
    EXPECT_EQ(client.x, up->Field("x")) << up->Text;
    const auto menu = shell.WaitForLog("DefView", "WM_CONTEXTMENU", 3000, before);
    ASSERT_TRUE(menu) << LogText(shell);
    EXPECT_EQ(empty.x, menu->Field("x")) << menu->Text;
    EXPECT_EQ(empty.y, menu->Field("y")) << menu->Text;
}

TEST(StandInShell, SetItemStateWrittenIntoItsMemoryClearsTheSelection)
{
    StandInShell shell;
    // Items 0 and 2 start selected, so clearing has something to undo.
    ASSERT_TRUE(shell.Start({0, 2}));
    ASSERT_NE(0u, shell.ItemState(0) & LVIS_SELECTED);
    ASSERT_NE(0u, shell.ItemState(2) & LVIS_SELECTED);

    DWORD shellProcessId = 0;
    GetWindowThreadProcessId(shell.ListView(), &shellProcessId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_VM_READ, FALSE, shellProcessId);
    ASSERT_NE(nullptr, process) << "error " << GetLastError();
    // The list view reads the LVITEMW pointer in its own address space, so the structure is
    // written into the shell process's memory.
    void* remote = VirtualAllocEx(process, nullptr, sizeof(LVITEMW), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(nullptr, remote) << "error " << GetLastError();
    LVITEMW item = {};
    // A mask of LVIS_SELECTED with a state of 0 clears only the selection bit.
    item.stateMask = LVIS_SELECTED;
    item.state = 0;
    SIZE_T written = 0;
    ASSERT_TRUE(WriteProcessMemory(process, remote, &item, sizeof(item), &written)) << "error " << GetLastError();
    ASSERT_EQ(sizeof(item), written);

    const size_t before = shell.Log().size();
    // An item index of -1 applies the state to every item.
    EXPECT_EQ(TRUE, SendMessageW(shell.ListView(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(remote)));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0u, shell.ItemState(i) & LVIS_SELECTED) << "item " << i;
    const auto logged = shell.WaitForLog("ListView", "LVM_SETITEMSTATE", 3000, before);
    ASSERT_TRUE(logged) << LogText(shell);
    EXPECT_EQ(-1, logged->Field("item")) << logged->Text;
    EXPECT_EQ(0, logged->Field("state")) << logged->Text;
    EXPECT_EQ(LVIS_SELECTED, logged->Field("stateMask")) << logged->Text;
    EXPECT_EQ(1, logged->Field("sent")) << logged->Text;
    // The remote block is freed before the process handle is closed.
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
}

TEST(StandInShell, IsNeverCountedAsACoveringWindow)
{
    StandInShell shell;
    ASSERT_TRUE(shell.Start());
    EXPECT_FALSE(DisplayCovered());
    // Nor without the tool-window style: it is the shell's desktop, by its
    // class, which the newer layers draw inside.
    const LONG_PTR exStyle = GetWindowLongPtrW(shell.ProgMan(), GWL_EXSTYLE);
    SetWindowLongPtrW(shell.ProgMan(), GWL_EXSTYLE, exStyle & ~WS_EX_TOOLWINDOW);
    EXPECT_FALSE(DisplayCovered());
    SetWindowLongPtrW(shell.ProgMan(), GWL_EXSTYLE, exStyle);
    // The split desktop of Windows 10: its "WorkerW" windows neither.
    StandInShell split;
    // The first shell is stopped before the split one starts, so only one ProgMan window exists.
    EXPECT_TRUE(shell.Stop());
    ASSERT_TRUE(split.Start({}, KeyedBackground::TakesClicks, ShellTreeKind::Windows10));
    // The assert that follows requires a worker window once ProgMan has handled this message.
    SendMessageW(split.ProgMan(), 0x052C, 0, 0);
    ASSERT_NE(nullptr, split.Worker());
    // The worker window and the icon host are each checked without the tool-window style, and
    // their style is put back after each check.
    for (HWND worker : {split.Worker(), split.IconHost()}) {
        const LONG_PTR style = GetWindowLongPtrW(worker, GWL_EXSTYLE);
        SetWindowLongPtrW(worker, GWL_EXSTYLE, style & ~WS_EX_TOOLWINDOW);
        EXPECT_FALSE(DisplayCovered());
        SetWindowLongPtrW(worker, GWL_EXSTYLE, style);
    }
}

TEST(StandInShell, LogsItsEnd)
{
    StandInShell shell;
    ASSERT_TRUE(shell.Start());
    const HWND progMan = shell.ProgMan();
    EXPECT_TRUE(shell.Stop());
    EXPECT_FALSE(IsWindow(progMan));
    // Stop() forgets the handles; the log file stays.
    EXPECT_TRUE(shell.WaitForLog("Shell", "exit", 1000)) << LogText(shell);
}

}  // namespace
