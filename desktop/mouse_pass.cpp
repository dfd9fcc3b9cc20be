#include "desktop/mouse_pass.h"

#include <commctrl.h>

#include "desktop/desktop_layer.h"
#include "desktop/layer_kinds.h"
#include "desktop/shell_tree.h"
#include "input/mouse.h"
#include "render/orbit_camera.h"

namespace {

const BYTE VeilStartOpacity = 23;
const BYTE VeilTopOpacity = 120;

void SetLayer(const DesktopState& desktop, BYTE opacity, DWORD flags)
{
    if (desktop.ProgManWindow != nullptr)
        SetLayeredWindowAttributes(desktop.ProgManWindow, LayerKeyColour, opacity, flags);
}

void PerformLeftButtonActions(const DesktopState& desktop, const LeftButtonActions& actions)
{
    if (actions.SendRelease)
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    if (actions.ShowVeil)
        SetLayer(desktop, VeilStartOpacity, LWA_ALPHA);
    if (actions.SendPress)
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    if (actions.RampVeil)
        SetLayer(desktop, desktop.LeftButton.VeilAlpha, LWA_ALPHA);
    if (actions.RestoreLayer) {
        Sleep(10);
        SetLayer(desktop, LayerOpacity, LWA_COLORKEY | LWA_ALPHA);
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

}  // namespace

bool CursorOverIconViewSpace(POINT cursor)
{
    HWND listView = FindIconView();
    if (listView == nullptr)
        return false;
    HWND under = WindowFromPoint(cursor);
    if (under != listView && under != GetParent(listView))
        return false;
    return !IconAt(listView, cursor);
}

namespace {

void OpenDesktopContextMenu(const DesktopState& desktop, POINT cursor)
{
    HWND defView = FindWindowExW(desktop.ProgManWindow, nullptr, L"SHELLDLL_DefView", nullptr);
    HWND listView = FindWindowExW(defView, nullptr, L"SysListView32", nullptr);
    if (listView != nullptr)
        ClearIconSelection(listView);
    SendMessageW(listView, WM_RBUTTONUP, 0, MAKELPARAM(cursor.x, cursor.y));
}

}  // namespace

bool VeilRamping(const LeftButtonState& state)
{
    return state.IconsVeiled && state.VeilAlpha < VeilTopOpacity;
}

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

bool CursorOverEmptyDesktop(const DesktopState& desktop, POINT cursor)
{
    return LayerKindOf(desktop.Layer).CursorOverEmptyDesktop(desktop, cursor);
}

bool DesktopMousePass(const MousePassParts& parts)
{
    MouseInput& input = parts.Input;
    DesktopState& desktop = parts.Desktop;
    const AppSettings& settings = parts.Settings;
    if (!PollMouse(input))
        return false;
    const LONG wheel = input.MouseState.lZ;
    const bool wheelButton = MouseButtonDown(input, 2);
    const bool handsClicks = LayerKindOf(desktop.Layer).HandsClicksToShell;
    // Over the icon view the answer costs a message to the shell, so it is
    // asked only when a camera gesture needs it; and only a button or a
    // gesture needs it at all.
    const bool gesture = (settings.WhelZoom && wheel != 0) || (wheelButton && settings.WhelEyesRotate);
    const bool buttonDown = MouseButtonDown(input, 0) || MouseButtonDown(input, 1);
    const bool overEmptyDesktop =
        ((handsClicks && buttonDown) || gesture) && CursorOverEmptyDesktop(desktop, parts.Cursor);
    // Only the classic layer hides the icon view from the mouse: there the
    // presses on the empty desktop are handed to it.
    if (handsClicks) {
        const LeftButtonActions actions =
            StepLeftButton(desktop.LeftButton, MouseButtonDown(input, 0), overEmptyDesktop, parts.FrameTime);
        PerformLeftButtonActions(desktop, actions);
        if (MouseButtonDown(input, 1) && overEmptyDesktop)
            OpenDesktopContextMenu(desktop, parts.Cursor);
    }

    if (settings.WhelZoom && wheel != 0 && overEmptyDesktop)
        ZoomCamera(parts.Camera, wheel, parts.FrameTime);

    if (wheelButton && settings.WhelEyesRotate && overEmptyDesktop)
        PressEyesButton(parts.Camera);
    if (!wheelButton)
        ReleaseEyesButton(parts.Camera);
    return true;
}
