// A running live wallpaper in this process for the tests of the desktop,
// the mode changes and the wallpaper switches: the stand-in shell, the real
// tray, a real device and scene, and the helpers that read what the user
// would see.
#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/support/standin_shell.h"

std::wstring SystemWallpaper();
bool MenuItemHas(UINT id, UINT flag);
HICON ProgramIcon(int id);
// The wallpaper the menu item at `position` stands for.
std::wstring MenuWallpaper(int position);

const COLORREF UserColour = RGB(30, 90, 150);

// A running live wallpaper in this process: install folder with five
// wallpapers, settings loaded from an empty registry, host window, tray
// icon and menu, device, scene and the desktop layer over the stand-in.
class LiveWallpaper : public ::testing::Test {
protected:
    virtual int Wallpapers() const { return 5; }
    void SetUp() override;
    void TearDown() override;
    void Frames(int count);
    void Command(WPARAM id);

    StandInShell shell_;
    std::wstring install_;
};

class OneWallpaper : public LiveWallpaper {
protected:
    int Wallpapers() const override { return 1; }
};
