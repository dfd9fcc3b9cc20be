#pragma once
#include <windows.h>

#include <functional>

#include "packages/catalog_state.h"

// The most wallpapers the catalog lists: one menu command each.
static const size_t MaxCatalogWallpapers = 1023;

// The deepest folder level the walk goes into below its root.
static const int MaxCatalogFolderDepth = 40;

// The two independent tests the walk makes on a folder entry.
bool IsWallpaperFolderEntry(const WIN32_FIND_DATAW& entry);
bool IsWallpaperFileEntry(const WIN32_FIND_DATAW& entry);

// Walks `root` (with its closing backslash) depth first, each folder once
// however many links lead to it, links and junctions not followed, no
// deeper than MaxCatalogFolderDepth levels below `root`. In each folder its
// sub-folders and wallpapers come in the order Explorer shows names
// ("Scene 2" before "Scene 10"), a folder's whole subtree before what
// follows it. The list ends at MaxCatalogWallpapers; a folder that cannot
// be read (or vanishes during the walk) adds nothing. `listed`, when given,
// hears of each folder once its entries are read, before its sub-folders
// are walked: a test changes the tree there, in the middle of the walk.
typedef std::function<void(const std::wstring& folder)> FolderListed;
WallpaperCatalog ReadWallpaperCatalog(const std::wstring& root, const FolderListed& listed = nullptr);

// The user's own wallpapers after the shipped ones: a folder line named
// `heading` holding `userRoot`'s tree, walked as above. Nothing is added
// when the folder holds no wallpaper; the catalog's UserRoot is set anyway
// (the folder "Open folder" opens).
void AddUserWallpapers(WallpaperCatalog& catalog, const std::wstring& userRoot, const std::wstring& heading);

// What the menu shows for a wallpaper's file (a path or a file name): the
// file name less its last five characters.
std::wstring WallpaperMenuName(const std::wstring& path);

// The wallpaper at a 1-based position, or null.
const WallpaperEntry* WallpaperAt(const WallpaperCatalog& catalog, int position);

// The 1-based position of the wallpaper whose file is `path` (compared
// without regard to case), or 0.
int PositionOfWallpaper(const WallpaperCatalog& catalog, const wchar_t* path);

// What a path given for a wallpaper names: its mesh file (a name holding
// ".skvw", a DirectX file), or a package folder holding one, the first in
// Explorer's order. `path` is a full path; `meshPath` gets the mesh file's
// path in the form the catalog holds paths, so positions compare.
enum class WallpaperLookup { Found, Missing, NotAWallpaper };
WallpaperLookup FindWallpaperMesh(const std::wstring& path, std::wstring& meshPath);

// The next and previous 1-based positions, wrapping round. A position out
// of range (compared unsigned, so negative ones too) moves to the first
// wallpaper.
int NextWallpaperPosition(int position, int count);
int PreviousWallpaperPosition(int position, int count);
