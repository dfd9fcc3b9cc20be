// The newer desktop layers with the program's core in this process: the
// scene on the screen behind the icons of a Windows 10 tree built here too
// (Wine shows nothing drawn into a child of another process's window), and
// the shell starting again under a running program.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include "app/mode_changes.h"
#include "app/program_exit.h"
#include "app/frame_loop.h"
#include "app/skyvane_state.h"
#include "desktop/desktop_layer.h"
#include "tests/support/desktop_session.h"
#include "tests/support/counting_device.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/process_harness.h"
#include "tests/support/program_in_process.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scene_files.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/shell_tree.h"
#include "tests/support/standin_shell.h"
#include "tests/support/test_paths.h"

namespace {

const COLORREF UserColour = RGB(30, 90, 150);
const COLORREF SceneBackground = RGB(40, 60, 80);

HWND DeviceWindow()
{
    IDirect3DSwapChain9* chain = nullptr;
    if (g_app.graphics.Device == nullptr || FAILED(g_app.graphics.Device->GetSwapChain(0, &chain)))
        return nullptr;
    D3DPRESENT_PARAMETERS present = {};
    chain->GetPresentParameters(&present);
    chain->Release();
    return present.hDeviceWindow;
}

void DrawFrames(int count)
{
    for (int i = 0; i < count; ++i) {
        PumpMessagesFor(5);
        g_app.frame.FrameTime = 20;
        DrawFrame();
    }
}

ShellTree g_tree;

LRESULT CALLBACK InProcessShellProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT answer = 0;
    if (AnswerShellMessage(g_tree, window, message, wParam, lParam, answer))
        return answer;
    return DefWindowProcW(window, message, wParam, lParam);
}

class SceneBehindTheIcons : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSkyvaneRegistry();
        SetDesktopColour(UserColour);
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(L""), SPIF_UPDATEINIFILE);
        ASSERT_TRUE(CreateShellTree(g_tree, ShellTreeKind::Windows10, InProcessShellProc, InProcessShellProc,
                                    SeeThroughKey, true));
        PlaceShellItems(g_tree);
        MakeCubeInstall(L"behind-icons");
        SetRegistryText(OptionsKey, L"DesktopLayer", L"behind-icons");
    }
    void TearDown() override
    {
        if (g_app.shell.HostWindow != nullptr)
            CleanExit();
        DestroyShellTree(g_tree);
        SetDesktopColour(UserColour);
        ClearSkyvaneRegistry();
    }
    POINT ItemCentre(int item) const
    {
        RECT rect = {};
        rect.left = LVIR_ICON;
        SendMessageW(g_tree.ListView, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect));
        POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(g_tree.ListView, &centre);
        return centre;
    }
};

// Wine does not put on the screen what Direct3D draws into a child window,
// even one of this process (its content is not copied past the top-level
// window's own surface): the scene is read from the device's frame, and the
// screen shows that the icon host lets the layer behind it through.
TEST_F(SceneBehindTheIcons, SceneIsDrawnOnTheLayerThatTheEmptyIconViewLetsThrough)
{
    // Away from the items at the left and from the cube in the middle.
    const POINT empty = {GetSystemMetrics(SM_CXSCREEN) - 40, GetSystemMetrics(SM_CYSCREEN) - 40};
    const POINT icon = ItemCentre(0);

    BringUpProgramInProcess();
    if (HasFatalFailure())
        return;
    EnterDesktopLayer();
    DrawFrames(3);

    ASSERT_EQ(LayerKind::BehindIcons, g_app.desktop.Layer);
    ASSERT_NE(nullptr, g_tree.IconHost) << "the shell was asked to split";
    EXPECT_EQ(g_tree.Worker, GetParent(g_app.desktop.WallpaperWindow));
    EXPECT_EQ(g_app.desktop.WallpaperWindow, DeviceWindow()) << "the device draws on the program's window";
    RECT placed = {};
    GetWindowRect(g_app.desktop.WallpaperWindow, &placed);
    EXPECT_EQ(empty.x + 40, placed.right);
    EXPECT_EQ(empty.y + 40, placed.bottom);

    const Frame frame(g_app.graphics.Device);
    ASSERT_TRUE(frame.Valid());
    EXPECT_EQ(0x28'3C'50u, frame.At(static_cast<UINT>(empty.x), static_cast<UINT>(empty.y)))
        << "the scene's background where the desktop is empty";
    EXPECT_NE(frame.At(static_cast<UINT>(empty.x), static_cast<UINT>(empty.y)), frame.Centre()) << "the cube";

    // What lies behind the icon host, the WorkerW and its child, shows
    // where there is no icon; the icons are drawn over it.
    EXPECT_TRUE(PumpMessagesUntil([&] { return ScreenPixel(empty) == UserColour; }, 3000))
        << "the empty icon view lets the layer behind it through; got " << std::hex << ScreenPixel(empty);
    EXPECT_NE(UserColour, ScreenPixel(icon)) << "the icon is drawn over it; got " << std::hex << ScreenPixel(icon);
    EXPECT_NE(SeeThroughKey, ScreenPixel(icon));
    EXPECT_EQ(UserColour, GetSysColor(COLOR_DESKTOP)) << "the desktop colour is the user's";

    // The shell follows a new display size; the program's window and
    // device follow the shell's.
    const int width = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int height = GetSystemMetrics(SM_CYSCREEN) / 2;
    MoveWindow(g_tree.Worker, 0, 0, width, height, TRUE);
    SendMessageW(g_app.shell.HostWindow, WM_DISPLAYCHANGE, 32, MAKELPARAM(width, height));
    GetWindowRect(g_app.desktop.WallpaperWindow, &placed);
    EXPECT_EQ(width, placed.right) << "as wide as the shell's layer";
    EXPECT_EQ(height, placed.bottom);
    EXPECT_EQ(g_app.desktop.WallpaperWindow, DeviceWindow()) << "a new device on the same window";

    // Shutdown mode: the window goes and the device with it.
    ChangeMode(ModeEvent::SwitchOff);
    EXPECT_EQ(nullptr, g_app.desktop.WallpaperWindow);
    EXPECT_EQ(nullptr, FindWindowExW(g_tree.Worker, nullptr, nullptr, nullptr));
    EXPECT_EQ(nullptr, g_app.graphics.Device);
}

// A live wallpaper behind the icons of the stand-in shell in its own process,
// whose shell then ends and starts again.
class ShellRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSkyvaneRegistry();
        SetDesktopColour(UserColour);
        ASSERT_TRUE(shell_.Start({}, KeyedBackground::TakesClicks, ShellTreeKind::Windows10));
        MakeCubeInstall(L"shell-restart");
        SetRegistryText(OptionsKey, L"DesktopLayer", L"behind-icons");
        BringUpProgramInProcess();
        if (HasFatalFailure())
            return;
        EnterDesktopLayer();
        DrawFrames(2);
    }
    void TearDown() override
    {
        if (g_app.shell.HostWindow != nullptr)
            CleanExit();
        shell_.Stop();
        SetDesktopColour(UserColour);
        ClearSkyvaneRegistry();
    }
    StandInShell shell_;
};

TEST_F(ShellRestart, TheSceneComesBackOnTheNewShellsLayerWithTheTrayIcon)
{
    ASSERT_EQ(shell_.Worker(), GetParent(g_app.desktop.WallpaperWindow));
    const HWND oldWindow = g_app.desktop.WallpaperWindow;

    shell_.Stop();
    ASSERT_TRUE(WaitFor([&] { return !LayerWindowAlive(g_app.desktop); }, 5000)) << "the shell's windows went";
    // No window to draw into: the frame draws nothing, and nothing fails.
    IDirect3DDevice9* real = g_app.graphics.Device;
    ASSERT_NE(nullptr, real);
    real->AddRef();
    FrameCountingDevice* counting = new FrameCountingDevice(real);
    g_app.graphics.Device = counting;
    RunFrame();
    ASSERT_EQ(counting, g_app.graphics.Device) << "the device is kept";
    g_app.graphics.Device = real;
    EXPECT_EQ(0, counting->scenes) << "no frame begun";
    EXPECT_EQ(0, counting->presents) << "no frame presented";
    counting->Release();
    EXPECT_FALSE(g_app.graphics.DeviceLost);
    EXPECT_NE(nullptr, g_app.scene.Mesh) << "the scene stays loaded";
    EXPECT_FALSE(SwitchedOff(g_app.mode));
    Shell_NotifyIconW(NIM_DELETE, &g_app.tray.TrayIconData);  // the shell lost its icons

    ASSERT_TRUE(shell_.Start({}, KeyedBackground::TakesClicks, ShellTreeKind::Windows10));
    SendMessageW(g_app.shell.HostWindow, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &g_app.tray.TrayIconData)) << "the tray icon is back";
    EXPECT_EQ(shell_.ProgMan(), g_app.desktop.ProgManWindow);
    ASSERT_NE(nullptr, g_app.desktop.WallpaperWindow);
    EXPECT_EQ(shell_.Worker(), GetParent(g_app.desktop.WallpaperWindow)) << "in the new shell's WorkerW";
    EXPECT_FALSE(IsWindow(oldWindow)) << "the old window is not left about";
    EXPECT_EQ(g_app.desktop.WallpaperWindow, DeviceWindow()) << "a new device on the new window";
    EXPECT_NE(nullptr, g_app.scene.Mesh) << "the scene reloaded";
    EXPECT_FALSE(SwitchedOff(g_app.mode));
    DrawFrames(2);
}

}  // namespace
