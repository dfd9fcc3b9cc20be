// Where Skyvane keeps what belongs to the user: under Documents\Skyvane,
// never in the install folder, which a standard user cannot write.
#pragma once
#include <string>

// Documents\Skyvane, without a closing backslash.
std::wstring UserProductFolder();

// Documents\Skyvane\Wallpapers: the user's own wallpapers and the imported
// ones, listed after the shipped ones. No closing backslash.
std::wstring UserWallpapersFolder();

// Makes the folder and any missing parents; true when it is there after.
bool CreateFolderPath(const std::wstring& folder);

// What the menu calls the user's wallpapers.
static const wchar_t UserWallpapersMenuName[] = L"My wallpapers";
