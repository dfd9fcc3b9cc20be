#include "tests/support/program_in_process.h"

#include <gtest/gtest.h>

#include "app/host_window.h"
#include "app/skyvane_state.h"
#include "desktop/tray_icon.h"
#include "desktop/tray_menu.h"
#include "packages/scene_loading.h"
#include "render/graphics_device.h"
#include "settings/settings_store.h"

void BringUpProgramInProcess()
{
    ResetSkyvaneState();
    ShellState& app = g_app.shell;
    app.Instance = GetModuleHandleW(nullptr);
    app.RootDesktopWindow = GetDesktopWindow();
    app.ProgManWindow = FindWindowW(L"ProgMan", nullptr);
    ASSERT_NE(nullptr, app.ProgManWindow) << "no shell window to take over";
    app.OsGeneration = 2;
    app.HostWindow = CreateHostWindow(app.Instance);
    g_app.desktop.SavedDesktopColour = GetSysColor(COLOR_DESKTOP);
    AddTrayIcon();
    BuildTrayMenu();
    LoadSettings();
    ASSERT_EQ(S_OK, CreateGraphicsDevice(app.RootDesktopWindow));
    ASSERT_EQ(S_OK, LoadScene(g_app.CurrentWallpaperPath));
}
