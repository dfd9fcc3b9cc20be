// The wallpapers found under the wallpaper folder, as the tray menu shows
// them and the automatic change walks them.
#pragma once
#include <string>
#include <vector>

struct WallpaperEntry {
    std::wstring Path;    // the ".skvw" file, as long as Windows allows
    std::wstring Folder;  // its folder below the wallpaper folder, "" at the top
    std::wstring Name;    // what the menu shows: the file name less its last five characters
};

// One line of the tree the menu is drawn from, depth first: a folder opens a
// submenu of the lines that follow it one level deeper.
struct CatalogLine {
    int Depth = 0;
    bool IsFolder = false;
    std::wstring Name;
    int Position = 0;  // 1-based position of the wallpaper in the catalog; 0 for a folder
};

struct WallpaperCatalog {
    std::wstring Root;      // the shipped wallpaper folder, with its closing backslash
    std::wstring UserRoot;  // the user's own wallpaper folder, with its closing backslash
    std::vector<WallpaperEntry> Wallpapers;
    std::vector<CatalogLine> Tree;
};
