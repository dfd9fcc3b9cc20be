#include "tests/support/shell_tree.h"

#include <commctrl.h>

#include <initializer_list>

namespace {

// Item i gets icon i of FillIconView, so the names, ItemCount and the four icons must stay the
// same length.
const wchar_t* const ItemNames[] = {L"Documents", L"Pictures", L"Music", L"Recycle Bin"};
const int ItemCount = 4;
const int ItemLeft = 20;
const int ItemTop = 10;
const int ItemSpacing = 90;

// Only a direct child is resized: a null handle, or a DefView moved out of "Progman" by the split,
// is left alone.
void FillClient(HWND parent, HWND child)
{
    if (child == nullptr || GetParent(child) != parent)
        return;
    RECT client;
    GetClientRect(parent, &client);
    MoveWindow(child, 0, 0, client.right, client.bottom, TRUE);
}

// When a top-level "WorkerW" is resized, its "SHELLDLL_DefView" is sized to fill it, which is how
// the icon host's view follows FitTreeToDesktop; the empty "WorkerW" finds no child and nothing is
// moved.
LRESULT CALLBACK WorkerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE) {
        FillClient(window, FindWindowExW(window, nullptr, L"SHELLDLL_DefView", nullptr));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterClassOnce(const wchar_t* name, WNDPROC procedure, int background)
{
    WNDCLASSW known = {};
    // A tree built earlier in this process may have had other procedures.
    if (GetClassInfoW(GetModuleHandleW(nullptr), name, &known))
        UnregisterClassW(name, GetModuleHandleW(nullptr));
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // WNDCLASS takes a system colour index plus one as the background brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
    windowClass.lpszClassName = name;
    // UnregisterClassW fails while windows of the class still exist, and then so does this, so the
    // previous tree must be destroyed first.
    return RegisterClassW(&windowClass) != 0;
}

void FillIconView(HWND listView, COLORREF background)
{
    // Shared, so that it lives as long as the process: the stand-in's windows
    // may outlive a destroyed list view's own cleanup.
    const HIMAGELIST icons = ImageList_Create(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                              ILC_COLOR32 | ILC_MASK, ItemCount, 0);
    const wchar_t* const iconNames[] = {IDI_APPLICATION, IDI_INFORMATION, IDI_WARNING, IDI_WINLOGO};
    for (const wchar_t* name : iconNames)
        ImageList_AddIcon(icons, LoadIconW(nullptr, name));
    // The icons were added in the order of ItemNames, so image index i matches item i.
    SendMessageW(listView, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(icons));
    SendMessageW(listView, LVM_SETBKCOLOR, 0, background);
    // Labels draw with no box of their own, so only the icons and white text differ from
    // `background`; with SeeThroughKey as the background, everything else is keyed away.
    SendMessageW(listView, LVM_SETTEXTBKCOLOR, 0, CLR_NONE);
    SendMessageW(listView, LVM_SETTEXTCOLOR, 0, RGB(255, 255, 255));
    for (int i = 0; i < ItemCount; ++i) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        item.iImage = i;
        item.pszText = const_cast<wchar_t*>(ItemNames[i]);
        SendMessageW(listView, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

// The shell's desktop windows cover every monitor: the virtual screen.
RECT DesktopArea()
{
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

HWND CreateTopLevelWorker(const RECT& area, DWORD visible)
{
    // `visible` is either WS_VISIBLE or 0 and is ORed into the style.
    return CreateWindowExW(WS_EX_TOOLWINDOW, L"WorkerW", L"", WS_POPUP | WS_CLIPCHILDREN | visible, area.left,
                           area.top, area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// As the shell does when the monitors change: its top-level windows over
// the new desktop, their children following through WM_SIZE.
void FitTreeToDesktop(const ShellTree& tree)
{
    const RECT area = DesktopArea();
    // The Worker is moved only when it is top-level (Windows 10 after the split); the 24H2 child
    // follows "Progman" through WM_SIZE. With monitors at x -1920 to 1920, each window goes to
    // left -1920, width 3840.
    for (HWND window : {tree.ProgMan, tree.IconHost, GetParent(tree.Worker) == nullptr ? tree.Worker : nullptr}) {
        if (window != nullptr)
            SetWindowPos(window, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Windows colour-keys only top-level windows here; the key is set by the
// window's own process, the only way Wine applies it.
void MakeSeeThrough(HWND topLevel)
{
    SetWindowLongPtrW(topLevel, GWL_EXSTYLE, GetWindowLongPtrW(topLevel, GWL_EXSTYLE) | WS_EX_LAYERED);
    // Alpha 255 keeps the window fully opaque except for pixels in the key colour.
    SetLayeredWindowAttributes(topLevel, SeeThroughKey, 255, LWA_COLORKEY | LWA_ALPHA);
}

// The icon host on top, the wallpaper's "WorkerW" behind it, "Progman"
// at the bottom.
void SplitWindows10Tree(ShellTree& tree)
{
    const RECT area = DesktopArea();
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // Each new window comes to the top: the wallpaper's first, then the
    // icon host in front of it.
    // The icon host is see-through before it is first shown.
    tree.Worker = CreateTopLevelWorker(area, WS_VISIBLE);
    tree.IconHost = CreateTopLevelWorker(area, 0);
    if (!tree.SeeThroughByRegion)
        MakeSeeThrough(tree.IconHost);
    // Once DefView's parent is the icon host, Progman's WM_SIZE no longer resizes it, because
    // FillClient checks the parent.
    SetParent(tree.DefView, tree.IconHost);
    MoveWindow(tree.DefView, 0, 0, width, height, TRUE);
    ShowWindow(tree.DefView, SW_SHOWNA);
    // The region is cut only after DefView is moved and sized, since item rectangles are mapped
    // into the icon host's coordinates.
    if (tree.SeeThroughByRegion)
        SetWindowRgn(tree.IconHost, ShellItemsRegion(tree.ListView, tree.IconHost), FALSE);
    ShowWindow(tree.IconHost, SW_SHOWNA);
    // Repaints the host and all its children now, so the keyed or clipped icon view shows at once.
    RedrawWindow(tree.IconHost, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

}  // namespace

bool CreateShellTree(ShellTree& tree, ShellTreeKind kind, WNDPROC progManProc, WNDPROC defViewProc,
                     COLORREF background, bool seeThroughByRegion)
{
    // Starts from a fresh ShellTree; on failure the handles created so far stay in `tree` for
    // DestroyShellTree.
    tree = ShellTree();
    tree.Kind = kind;
    tree.SeeThroughByRegion = seeThroughByRegion;
    if (!RegisterClassOnce(L"Progman", progManProc, COLOR_DESKTOP) ||
        !RegisterClassOnce(L"SHELLDLL_DefView", defViewProc, COLOR_DESKTOP) ||
        !RegisterClassOnce(L"WorkerW", WorkerProc, COLOR_DESKTOP))
        return false;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const RECT area = DesktopArea();
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    tree.ProgMan = CreateWindowExW(WS_EX_TOOLWINDOW, L"Progman", L"Program Manager",
                                   WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, area.left, area.top, width, height,
                                   nullptr, nullptr, instance, nullptr);
    if (tree.ProgMan == nullptr)
        return false;
    tree.DefView = CreateWindowExW(0, L"SHELLDLL_DefView", L"",
                                   WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, width, height,
                                   tree.ProgMan, nullptr, instance, nullptr);
    if (tree.DefView == nullptr)
        return false;
    tree.ListView = CreateWindowExW(0, WC_LISTVIEWW, L"FolderView",
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | LVS_ICON | LVS_SHOWSELALWAYS |
                                        LVS_SHAREIMAGELISTS,
                                    0, 0, width, height, tree.DefView, nullptr, instance, nullptr);
    if (tree.ListView == nullptr)
        return false;
    FillIconView(tree.ListView, background);
    if (kind == ShellTreeKind::Windows24H2) {
        // In 24H2 the wallpaper's "WorkerW" is a sibling of DefView, which is pushed above it so
        // the icons draw over the picture.
        tree.Worker = CreateWindowExW(0, L"WorkerW", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width,
                                      height, tree.ProgMan, nullptr, instance, nullptr);
        if (tree.Worker == nullptr)
            return false;
        SetWindowPos(tree.Worker, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetWindowPos(tree.DefView, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Puts "Progman" at the bottom of the top-level windows, below every application window.
    SetWindowPos(tree.ProgMan, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateWindow(tree.ProgMan);
    return true;
}

HRGN ShellItemsRegion(HWND listView, HWND topLevel)
{
    // Starts empty; items whose rectangle cannot be read are skipped, and with no items the region
    // stays empty.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const int count = static_cast<int>(SendMessageW(listView, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT bounds = {};
        // LVM_GETITEMRECT reads the kind of rectangle it should return from `left`.
        bounds.left = LVIR_BOUNDS;
        if (!SendMessageW(listView, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&bounds)))
            continue;
        // The RECT is two POINTs, so both corners are mapped into `topLevel`.
        MapWindowPoints(listView, topLevel, reinterpret_cast<POINT*>(&bounds), 2);
        HRGN item = CreateRectRgnIndirect(&bounds);
        CombineRgn(region, region, item, RGN_OR);
        DeleteObject(item);
    }
    return region;
}

void PlaceShellItems(const ShellTree& tree)
{
    // Items sit 90 px apart in one column: item 2 goes to (20, 190).
    for (int i = 0; i < ItemCount; ++i)
        SendMessageW(tree.ListView, LVM_SETITEMPOSITION, static_cast<WPARAM>(i),
                     MAKELPARAM(ItemLeft, ItemTop + i * ItemSpacing));
}

bool AnswerShellMessage(ShellTree& tree, HWND window, UINT message, WPARAM, LPARAM, LRESULT& result)
{
    if (window == tree.ProgMan && message == SpawnWorkerMessage) {
        // The null IconHost makes the split happen once; every later 0x052C, and any for the other
        // kinds, is still answered with 0.
        if (tree.Kind == ShellTreeKind::Windows10 && tree.IconHost == nullptr)
            SplitWindows10Tree(tree);
        result = 0;
        return true;
    }
    if (window == tree.ProgMan && message == WM_DISPLAYCHANGE) {
        FitTreeToDesktop(tree);
        result = 0;
        return true;
    }
    if (message == WM_SIZE && (window == tree.ProgMan || window == tree.DefView)) {
        // "Progman" refills DefView (while it is still its child) and the Worker, and DefView
        // refills the list view.
        FillClient(window, window == tree.ProgMan ? tree.DefView : tree.ListView);
        if (window == tree.ProgMan)
            FillClient(window, tree.Worker);
        result = 0;
        return true;
    }
    // False leaves the message to the caller's own procedure.
    return false;
}

void DestroyShellTree(ShellTree& tree)
{
    // Only top-level windows are destroyed, and their children go with them; IsWindow skips one
    // already gone, such as a 24H2 Worker after "Progman".
    for (HWND window : {tree.IconHost, tree.Worker, tree.ProgMan}) {
        if (window != nullptr && IsWindow(window))
            DestroyWindow(window);
    }
    // Clears every handle, so a later AnswerShellMessage cannot match the old windows.
    tree = ShellTree();
}
