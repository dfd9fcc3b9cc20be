#include "desktop/mouse_pass.h"

#include <commctrl.h>

#include "app/skyvane_state.h"
#include "desktop/desktop_layer.h"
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

void ClearIconSelection(HWND listView)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(listView, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr)
        return;
    ShellItemRecord record = {};
    record.mask = LVIF_STATE;
    record.stateMask = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED;
    void* remote = VirtualAllocEx(process, nullptr, sizeof(record), MEM_COMMIT, PAGE_READWRITE);
    if (remote != nullptr) {
        if (WriteProcessMemory(process, remote, &record, sizeof(record), nullptr))
            SendMessageW(listView, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(remote));
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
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

bool DesktopMousePass()
{
    if (!PollMouse(g_app.input))
        return false;
    const bool overBackground = CursorOverBackground();
    const LeftButtonActions actions =
        StepLeftButton(g_app.desktop.LeftButton, ButtonDown(0), overBackground, g_app.frame.FrameTime);
    PerformLeftButtonActions(actions);

    if (ButtonDown(1) && overBackground)
        OpenDesktopContextMenu();

    const LONG wheel = g_app.input.MouseState.lZ;
    if (g_app.settings.WhelZoom && wheel != 0 && overBackground)
        ZoomCamera(g_app.camera, wheel, g_app.frame.FrameTime);

    if (ButtonDown(2) && g_app.settings.WhelEyesRotate && overBackground)
        PressEyesButton(g_app.camera);
    if (!ButtonDown(2))
        ReleaseEyesButton(g_app.camera);
    return true;
}
