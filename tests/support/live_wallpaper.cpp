#include "tests/support/live_wallpaper.h"

#include "app/frame_loop.h"
#include "app/mode_changes.h"
#include "app/program_exit.h"
#include "app/skyvane_state.h"
#include "packages/wallpaper_catalog.h"
#include "resources/program_messages.h"
#include "settings/program_folder.h"
#include "tests/support/desktop_session.h"
#include "tests/support/program_in_process.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scene_files.h"
#include "tests/support/test_paths.h"

std::wstring SystemWallpaper()
{
    wchar_t path[MAX_PATH] = {};
    SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0);
    return path;
}

bool MenuItemHas(UINT id, UINT flag)
{
    return (GetMenuState(g_app.tray.TrayMenu, id, MF_BYCOMMAND) & flag) != 0;
}

HICON ProgramIcon(int id)
{
    return LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
}

std::wstring MenuWallpaper(int position)
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_DATA;
    // Positions count from 1, so position 1 reads the item with ID IDM_WALLPAPER_FIRST. The item
    // data holds a catalog index, and an index with no entry gives an empty path.
    GetMenuItemInfoW(g_app.tray.TrayMenu, static_cast<UINT>(IDM_WALLPAPER_FIRST - 1 + position), FALSE, &item);
    const WallpaperEntry* entry = WallpaperAt(g_app.catalog, static_cast<int>(item.dwItemData));
    return entry != nullptr ? entry->Path : L"";
}

void LiveWallpaper::SetUp()
{
    ClearSkyvaneRegistry();
    ASSERT_TRUE(shell_.Start({0, 2}));
    SetDesktopColour(UserColour);
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(L""), SPIF_UPDATEINIFILE);
    DeleteFileW((DocumentsFolder() + L"\\Skyvane\\Wallpaper.bmp").c_str());

    install_ = MakeScratchFolder(L"live");
    CreateDirectoryW((install_ + L"\\Wallpapers").c_str(), nullptr);
    const float colours[5][3] = {{0.9f, 0.1f, 0.1f}, {0.1f, 0.9f, 0.1f}, {0.1f, 0.1f, 0.9f},
                                 {0.9f, 0.9f, 0.1f}, {0.9f, 0.1f, 0.9f}};
    for (int i = 0; i < Wallpapers(); ++i) {
        const std::wstring folder = install_ + L"\\Wallpapers\\P" + std::to_wstring(i);
        CreateDirectoryW(folder.c_str(), nullptr);
        WriteTextFile(folder + L"\\Scene.skvw", CubeMeshText({{colours[i][0], colours[i][1], colours[i][2], ""}}));
        // Each wallpaper gets a distinct FONCOLOR red of 40 plus its index: P0 has R=40 and P4 has
        // R=44, with G and B fixed.
        WriteTextFile(folder + L"\\wp_data.ini", "[FONCOLOR]\nR=" + std::to_string(40 + i) + "\nG=60\nB=80\n");
    }
    SetProgramFolder(install_);

    BringUpProgramInProcess();
    // An ASSERT failing inside a helper only ends that helper, so the fatal failure is checked
    // here before g_app is used.
    if (HasFatalFailure())
        return;
    ASSERT_EQ(shell_.ProgMan(), g_app.desktop.ProgManWindow);
    ASSERT_EQ(Wallpapers(), static_cast<int>(g_app.catalog.Wallpapers.size()));
    EnterDesktopLayer();
    Frames(3);
}

void LiveWallpaper::TearDown()
{
    // CleanExit runs only while the host window exists, so a SetUp that stopped early still gets
    // the shell stopped and the colour and registry restored.
    if (g_app.shell.HostWindow != nullptr)
        CleanExit();
    shell_.Stop();
    SetDesktopColour(UserColour);
    ClearSkyvaneRegistry();
}

void LiveWallpaper::Frames(int count)
{
    for (int i = 0; i < count; ++i) {
        PumpMessagesFor(5);
        // FrameTime is set to 20 before each draw, so each frame sees the same value however long
        // the 5 ms pump took.
        g_app.frame.FrameTime = 20;
        if (g_app.graphics.Device != nullptr)
            DrawFrame();
    }
}

void LiveWallpaper::Command(WPARAM id)
{
    SendMessageW(g_app.shell.HostWindow, WM_COMMAND, id, 0);
}
