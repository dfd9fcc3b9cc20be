// The tray icon comes after the first frame: what is asked of it before,
// through the shell's real notification area, waits for it or is left to it.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "desktop/tray_icon.h"
#include "resources/resource_ids.h"
#include "tests/support/live_wallpaper.h"
#include "tests/support/test_paths.h"

namespace {

class TrayIcon : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_ = CreateWindowExW(0, L"STATIC", L"tray host", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, host_);
    }
    void TearDown() override
    {
        RemoveTrayIcon(tray_);
        DestroyWindow(host_);
    }
    bool InTheShell() { return Shell_NotifyIconW(NIM_MODIFY, &tray_.TrayIconData) != FALSE; }

    HWND host_ = nullptr;
    TrayState tray_;
};

TEST_F(TrayIcon, WhatIsAskedBeforeTheIconIsAddedWaitsForItOrIsLeftToIt)
{
    // Before the icon: a balloon (a wallpaper left out at the start), the
    // icon of a mode (switched off) and the shell's restart.
    ShowTrayBalloon(tray_, L"A wallpaper was left out", L"It ended Skyvane last time.", L"");
    SetTrayIcon(tray_, IDI_SHUTDOWN);
    RestoreTrayIcon(tray_);
    EXPECT_FALSE(tray_.TrayIconShown);
    EXPECT_EQ(0u, tray_.TrayIconData.cbSize) << "nothing was given to the shell";

    AddTrayIcon(tray_, host_, GetModuleHandleW(nullptr), false);
    EXPECT_TRUE(tray_.TrayIconShown);
    EXPECT_TRUE(InTheShell());
    EXPECT_EQ(ProgramIcon(IDI_RUNNING), tray_.TrayIconData.hIcon) << "the icon of the mode it is added in";
    EXPECT_EQ("A wallpaper was left out", Narrow(tray_.TrayIconData.szInfoTitle)) << "the balloon came with it";
    EXPECT_EQ("It ended Skyvane last time.", Narrow(tray_.TrayIconData.szInfo));
    EXPECT_FALSE(tray_.BalloonWaiting);

    // Once added, each is carried out at once.
    SetTrayIcon(tray_, IDI_SHUTDOWN);
    EXPECT_EQ(ProgramIcon(IDI_SHUTDOWN), tray_.TrayIconData.hIcon);
    Shell_NotifyIconW(NIM_DELETE, &tray_.TrayIconData);  // the shell lost its icons
    ASSERT_FALSE(InTheShell());
    RestoreTrayIcon(tray_);
    EXPECT_TRUE(InTheShell()) << "back after the shell's restart";
}

}  // namespace
