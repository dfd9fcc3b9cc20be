#include "desktop/mouse_pass.h"

#include <commctrl.h>

#include "app/skyvane_state.h"
#include "desktop/desktop_layer.h"
#include "desktop/shell_tree.h"
#include "input/mouse.h"
#include "render/orbit_camera.h"

namespace {

const BYTE VeilStartOpacity = 23;
const BYTE VeilTopOpacity = 120;

bool ButtonDown(int button)
{
    return MouseButtonDown(g_app.input, button);
}

bool CursorOverBackground()
{
    return WindowFromPoint(g_app.frame.CursorPos) == g_app.desktop.RootDesktopWindow;
}

void SetLayer(BYTE opacity, DWORD flags)
{
    if (g_app.desktop.ProgManWindow != nullptr)
        SetLayeredWindowAttributes(g_app.desktop.ProgManWindow, LayerKeyColour, opacity, flags);
}

void PerformLeftButtonActions(const LeftButtonActions& actions)
{
    if (actions.SendRelease)
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    if (actions.ShowVeil)
        SetLayer(VeilStartOpacity, LWA_ALPHA);
    if (actions.SendPress)
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    if (actions.RampVeil)
        SetLayer(g_app.desktop.LeftButton.VeilAlpha, LWA_ALPHA);
    if (actions.RestoreLayer) {
        Sleep(10);
        SetLayer(LayerOpacity, LWA_COLORKEY | LWA_ALPHA);
    }
}

// The shell may be 64-bit whatever this build is: the record is made as
// large as the 64-bit one, and the fields that matter sit at the same
// offsets in both layouts.
struct ShellItemRecord {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    BYTE rest[88 - 20];
};
static_assert(sizeof(ShellItemRecord) >= sizeof(LVITEMW), "covers this build's own layout too");

// Sends the icon view a message whose record must lie in the shell's own
// memory. False, and nothing sent, when that memory cannot be had.
bool SendWithShellRecord(HWND listView, UINT message, WPARAM wParam, const void* record, SIZE_T size,
                         LRESULT& result)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(listView, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr)
        return false;
    bool sent = false;
    void* remote = VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    if (remote != nullptr) {
        if (WriteProcessMemory(process, remote, record, size, nullptr)) {
            result = SendMessageW(listView, message, wParam, reinterpret_cast<LPARAM>(remote));
            sent = true;
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return sent;
}

void ClearIconSelection(HWND listView)
{
    ShellItemRecord record = {};
    record.mask = LVIF_STATE;
    record.stateMask = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED;
    LRESULT ignored = 0;
    SendWithShellRecord(listView, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), &record, sizeof(record), ignored);
}

// The hit-test record has no pointers: one layout for both builds.
bool IconAt(HWND listView, POINT screen)
{
    LVHITTESTINFO hit = {};
    hit.pt = screen;
    ScreenToClient(listView, &hit.pt);
    LRESULT item = -1;
    if (!SendWithShellRecord(listView, LVM_HITTEST, 0, &hit, sizeof(hit), item))
        return true;  // not known to be empty: no camera gesture
    return item != -1;
}

// In the newer layers the shell's icon view lies over the scene and takes
// every press itself; the empty desktop is where it has no icon.
bool CursorOverEmptyIconView()
{
    const POINT cursor = g_app.frame.CursorPos;
    HWND listView = FindIconView();
    if (listView == nullptr)
        return false;
    HWND under = WindowFromPoint(cursor);
    if (under != listView && under != GetParent(listView))
        return false;
    return !IconAt(listView, cursor);
}

void OpenDesktopContextMenu()
{
    HWND defView = FindWindowExW(g_app.desktop.ProgManWindow, nullptr, L"SHELLDLL_DefView", nullptr);
    HWND listView = FindWindowExW(defView, nullptr, L"SysListView32", nullptr);
    if (listView != nullptr)
        ClearIconSelection(listView);
    const POINT cursor = g_app.frame.CursorPos;
    SendMessageW(listView, WM_RBUTTONUP, 0, MAKELPARAM(cursor.x, cursor.y));
}

}  // namespace

BYTE NextVeilAlpha(BYTE alpha, DWORD frameTime)
{
    const double next = static_cast<double>(alpha) + 0.3 * static_cast<double>(frameTime);
    return next >= 255.0 ? 255 : static_cast<BYTE>(next);
}

LeftButtonActions StepLeftButton(LeftButtonState& state, bool leftDown, bool overBackground, DWORD frameTime)
{
    LeftButtonActions actions;
    if (!state.IconsVeiled && leftDown) {
        if (overBackground) {
            actions.SendRelease = !state.PressTracked;
            actions.ShowVeil = true;
            actions.SendPress = !state.PressTracked;
            state.IconsVeiled = true;
        }
        state.PressTracked = true;
    }
    if (!leftDown)
        state.PressTracked = false;
    if (state.IconsVeiled && state.VeilAlpha < VeilTopOpacity) {
        state.VeilAlpha = NextVeilAlpha(state.VeilAlpha, frameTime);
        actions.RampVeil = true;
    }
    if (state.VeilAlpha > 1 && !leftDown) {
        state.IconsVeiled = false;
        actions.RestoreLayer = true;
        state.VeilAlpha = 0;
    }
    return actions;
}

bool CursorOverEmptyDesktop()
{
    return g_app.desktop.Layer == LayerKind::Classic ? CursorOverBackground() : CursorOverEmptyIconView();
}

bool DesktopMousePass()
{
    if (!PollMouse(g_app.input))
        return false;
    const LONG wheel = g_app.input.MouseState.lZ;
    const bool classic = g_app.desktop.Layer == LayerKind::Classic;
    // Over the icon view the answer costs a message to the shell, so it is
    // asked only when a camera gesture needs it.
    const bool gesture = (g_app.settings.WhelZoom && wheel != 0) || (ButtonDown(2) && g_app.settings.WhelEyesRotate);
    const bool overEmptyDesktop = (classic || gesture) && CursorOverEmptyDesktop();
    // Only the classic layer hides the icon view from the mouse: there the
    // presses on the empty desktop are handed to it.
    if (classic) {
        const LeftButtonActions actions =
            StepLeftButton(g_app.desktop.LeftButton, ButtonDown(0), overEmptyDesktop, g_app.frame.FrameTime);
        PerformLeftButtonActions(actions);
        if (ButtonDown(1) && overEmptyDesktop)
            OpenDesktopContextMenu();
    }

    if (g_app.settings.WhelZoom && wheel != 0 && overEmptyDesktop)
        ZoomCamera(g_app.camera, wheel, g_app.frame.FrameTime);

    if (ButtonDown(2) && g_app.settings.WhelEyesRotate && overEmptyDesktop)
        PressEyesButton(g_app.camera);
    if (!ButtonDown(2))
        ReleaseEyesButton(g_app.camera);
    return true;
}
