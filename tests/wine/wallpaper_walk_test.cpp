// The wallpaper catalog read from real folders, and the tray menu's
// wallpaper tree drawn from it.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "app/mode_changes.h"
#include "app/program_menu.h"
#include "app/program_settings.h"
#include "app/skyvane_state.h"
#include "desktop/menu_bitmap.h"
#include "desktop/tray_menu.h"
#include "render/display_monitors.h"
#include "packages/wallpaper_catalog.h"
#include "resources/program_messages.h"
#include "settings/program_folder.h"
#include "settings/user_folders.h"
#include "tests/support/program_in_process.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scene_files.h"
#include "tests/support/test_paths.h"

namespace {

// A copy of one menu item's text, command id, submenu handle, item data and state, so a test can
// compare them after the menu has been read.
struct MenuEntry {
    std::wstring Text;
    UINT Id;
    HMENU Submenu;
    ULONG_PTR Data;
    UINT State;
};

// Reads every item of one menu level by position, not its submenus, into MenuEntry values in the
// order the menu shows them.
std::vector<MenuEntry> Entries(HMENU menu)
{
    std::vector<MenuEntry> entries;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        // Zeroed so that an item without a string reads as empty text; longer text is cut to 255
        // characters.
        wchar_t text[256] = {};
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_STRING | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STATE;
        item.dwTypeData = text;
        // cch is the size of the buffer in characters, terminator included.
        item.cch = 256;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
        entries.push_back({text, item.wID, item.hSubMenu, item.dwItemData, item.fState});
    }
    return entries;
}

// The wallpaper a menu item stands for: its item data is its position.
std::wstring PathOf(const MenuEntry& entry)
{
    // The item data holds a catalog position that starts at 1 (the ordering test checks that the
    // item with id IDM_WALLPAPER_FIRST + i carries i + 1), and WallpaperAt turns it back into an
    // entry. If there is no entry at that position, the result is an empty path.
    const WallpaperEntry* wallpaper = WallpaperAt(g_app.catalog, static_cast<int>(entry.Data));
    return wallpaper != nullptr ? wallpaper->Path : L"";
}

int WallpaperCount()
{
    // The number of wallpapers in the catalog that the last load or read left in g_app.
    return static_cast<int>(g_app.catalog.Wallpapers.size());
}

// Returns the first entry whose text matches exactly, with case counted. The pointer points into
// the vector passed in, so it is only valid while that vector is alive.
const MenuEntry* Find(const std::vector<MenuEntry>& entries, const wchar_t* text)
{
    for (const MenuEntry& entry : entries)
        if (entry.Text == text)
            return &entry;
    return nullptr;
}

// Each test starts with reset program state and no user wallpapers folder. It gets a fresh scratch
// install folder with an empty Wallpapers folder inside it, and that install folder is made the
// program folder.
class WallpaperWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSkyvaneState();
        // Done first so that wallpapers left by an earlier test in the user's folder do not add to
        // this test's counts or menu.
        RemoveTree(UserWallpapersFolder());
        install_ = MakeScratchFolder(L"walk");
        wallpapers_ = install_ + L"\\Wallpapers";
        CreateDirectoryW(wallpapers_.c_str(), nullptr);
        SetProgramFolder(install_);
    }
    // Only the user folder is removed here; the scratch install folder is left where it is.
    void TearDown() override { RemoveTree(UserWallpapersFolder()); }
    // Writes a single character into a file under the Wallpapers folder. Such files are still
    // listed, so the catalog decides by name and attributes, not by content.
    void Touch(const std::wstring& relative) { WriteTextFile(wallpapers_ + L"\\" + relative, "x"); }
    void Folder(const std::wstring& relative) { CreateDirectoryW((wallpapers_ + L"\\" + relative).c_str(), nullptr); }

    std::wstring install_;
    std::wstring wallpapers_;
};

// Only names that contain the exact, lower-case text .skvw become items, with those five
// characters removed. Sub-folders become submenus, even empty ones, and Open folder comes last.
TEST_F(WallpaperWalk, MenuMirrorsTheFolderTree)
{
    Folder(L"Nature");
    Touch(L"Nature\\Forest.skvw");
    Touch(L"City.skvw");
    Touch(L"Harbour.skvw.bak");
    Touch(L"FOREST.SKVW");
    Touch(L"readme.txt");
    Folder(L"Empty");

    LoadWallpaperMenu();
    ASSERT_NE(nullptr, g_app.tray.WallpapersMenu);
    const std::vector<MenuEntry> top = Entries(g_app.tray.WallpapersMenu);

    const MenuEntry* nature = Find(top, L"Nature");
    ASSERT_NE(nullptr, nature);
    ASSERT_NE(nullptr, nature->Submenu);
    const std::vector<MenuEntry> inNature = Entries(nature->Submenu);
    ASSERT_EQ(1u, inNature.size());
    EXPECT_EQ(L"Forest", inNature[0].Text);
    EXPECT_EQ(Narrow(wallpapers_ + L"\\Nature\\Forest.skvw"), Narrow(PathOf(inNature[0])));

    ASSERT_NE(nullptr, Find(top, L"City"));
    // "Harbour.skvw.bak" is 16 characters; taking five away leaves the 11 characters
    // "Harbour.skv".
    EXPECT_NE(nullptr, Find(top, L"Harbour.skv")) << "a name containing .skvw is listed, less five characters";
    EXPECT_EQ(nullptr, Find(top, L"FOREST")) << "the test is case-sensitive";
    const MenuEntry* empty = Find(top, L"Empty");
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0, GetMenuItemCount(empty->Submenu)) << "a folder without wallpapers is an empty submenu";

    // Open folder is the last item of the top level, and it is the default item.
    const MenuEntry& openFolder = top.back();
    EXPECT_EQ(static_cast<UINT>(IDM_OPEN_FOLDER), openFolder.Id);
    EXPECT_TRUE(openFolder.State & MFS_DEFAULT);
    // Root keeps a trailing backslash, and it is the folder that Open folder opens when the user
    // has no wallpapers of their own.
    EXPECT_EQ(Narrow(wallpapers_ + L"\\"), Narrow(g_app.catalog.Root)) << "the folder Open folder opens";

    EXPECT_EQ(3, WallpaperCount());
    // The three items take the ids IDM_WALLPAPER_FIRST to IDM_WALLPAPER_FIRST + 2 in some order.
    // Only the item with the first id is tied to a catalog entry, the front one.
    const MenuEntry* items[] = {&inNature[0], Find(top, L"City"), Find(top, L"Harbour.skv")};
    std::set<UINT> ids;
    for (const MenuEntry* item : items) {
        ids.insert(item->Id);
        if (item->Id == IDM_WALLPAPER_FIRST) {
            EXPECT_EQ(Narrow(PathOf(*item)), Narrow(g_app.catalog.Wallpapers.front().Path))
                << "the first wallpaper found comes first";
        }
    }
    EXPECT_EQ((std::set<UINT>{IDM_WALLPAPER_FIRST, IDM_WALLPAPER_FIRST + 1, IDM_WALLPAPER_FIRST + 2}), ids);
}

// The user's own wallpapers (Documents\Skyvane\Wallpapers) follow the
// shipped ones as a tree of their own; "Open folder" opens that folder,
// making it first, since the install folder is not the user's to write.
TEST_F(WallpaperWalk, TheUsersWallpapersFollowTheShippedOnesAndOpenFolderOpensTheirs)
{
    // SetUp removed this folder, so the first load finds no user wallpapers.
    const std::wstring mine = UserWallpapersFolder();
    Touch(L"Shipped.skvw");
    LoadWallpaperMenu();
    EXPECT_EQ(1, WallpaperCount());
    // The "My wallpapers" heading is only added when the user tree holds something.
    EXPECT_EQ(nullptr, Find(Entries(g_app.tray.WallpapersMenu), L"My wallpapers")) << "no heading over nothing";
    // UserRoot names the user folder, with a trailing backslash, even while that folder is
    // missing.
    EXPECT_EQ(Narrow(mine + L"\\"), Narrow(g_app.catalog.UserRoot));

    // The folder path is created step by step, because the user folder itself may not exist yet.
    ASSERT_TRUE(CreateFolderPath(mine + L"\\Boats"));
    WriteTextFile(mine + L"\\Boats\\Sail.skvw", "x");
    WriteTextFile(mine + L"\\Anchor.skvw", "x");
    LoadWallpaperMenu();
    ASSERT_EQ(3, WallpaperCount());
    // Shipped wallpapers come first, then the user's, depth-first in name order: Anchor sorts
    // before the Boats folder, so Sail comes last.
    EXPECT_EQ(Narrow(wallpapers_ + L"\\Shipped.skvw"), Narrow(g_app.catalog.Wallpapers[0].Path)) << "shipped first";
    EXPECT_EQ(Narrow(mine + L"\\Anchor.skvw"), Narrow(g_app.catalog.Wallpapers[1].Path));
    EXPECT_EQ(Narrow(mine + L"\\Boats\\Sail.skvw"), Narrow(g_app.catalog.Wallpapers[2].Path));
    // With none stored, a start shows the first shipped one, not the user's.
    ClearSkyvaneRegistry();
    CopyLanguageFiles(install_);
    ASSERT_TRUE(LoadProgramSettings());
    EXPECT_EQ(Narrow(wallpapers_ + L"\\Shipped.skvw"), Narrow(g_app.CurrentWallpaperPath));
    EXPECT_EQ(Narrow(wallpapers_ + L"\\Shipped.skvw"), Narrow(RegistryText(L"Software\\Skyvane", L"PathToLastWp")));
    // Cleared again so that the stored path does not carry over into what follows.
    ClearSkyvaneRegistry();

    // The top level is: the shipped item, then the user heading holding the user's tree, then Open
    // folder.
    const std::vector<MenuEntry> top = Entries(g_app.tray.WallpapersMenu);
    const std::vector<std::wstring> topNames = {L"Shipped", L"My wallpapers", L"Open folder"};
    ASSERT_EQ(topNames.size(), top.size());
    for (size_t i = 0; i < top.size(); ++i)
        EXPECT_EQ(Narrow(topNames[i]), Narrow(top[i].Text)) << i;
    const std::vector<MenuEntry> inMine = Entries(top[1].Submenu);
    ASSERT_EQ(2u, inMine.size());
    EXPECT_EQ(L"Anchor", inMine[0].Text);
    EXPECT_EQ(Narrow(mine + L"\\Anchor.skvw"), Narrow(PathOf(inMine[0])));
    EXPECT_EQ(L"Boats", inMine[1].Text);
    ASSERT_EQ(1, GetMenuItemCount(inMine[1].Submenu));
    EXPECT_EQ(Narrow(mine + L"\\Boats\\Sail.skvw"), Narrow(PathOf(Entries(inMine[1].Submenu)[0])));
    // Positions start at 1, so the next one after position 2 of 3 is 3, which is the user's Anchor
    // wallpaper.
    EXPECT_EQ(3, NextWallpaperPosition(2, WallpaperCount())) << "the automatic change walks on into them";

    // Gone by the time the user asks for it: made again, then opened.
    RemoveTree(mine);
    // The user folder is confirmed gone before FolderToOpen is asked for it.
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(mine.c_str()));
    // FolderToOpen returns the user folder with a trailing backslash and creates it again if it is
    // missing, as the attribute check below confirms.
    EXPECT_EQ(Narrow(mine + L"\\"), Narrow(FolderToOpen(g_app.catalog)));
    const DWORD attributes = GetFileAttributesW(mine.c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
}

// Each folder's names as Explorer shows them (numbers by value, case
// ignored, folders among the files), a folder's subtree before what follows.
TEST_F(WallpaperWalk, WallpapersComeInExplorersOrderDepthFirst)
{
    // The folders and files are made out of order, so the order checked below can only come from
    // sorting. Case is ignored, numbers compare by value (2, 3, 10), and folders sort by name
    // along with the files.
    Folder(L"b");
    Folder(L"A");
    Folder(L"A\\Inner");
    for (const wchar_t* file : {L"Scene 10.skvw", L"A\\a2.skvw", L"A\\Inner\\i1.skvw", L"b\\b1.skvw", L"Scene 2.skvw",
                                L"A\\a1.skvw", L"scene 3.skvw", L"C.skvw"})
        Touch(file);
    // The expected order is depth-first: everything under A, including A\Inner, comes before b. In
    // A, "a2" sorts before "Inner" because case is ignored.
    LoadWallpaperMenu();
    const std::vector<std::wstring> expected = {L"A\\a1.skvw",   L"A\\a2.skvw",     L"A\\Inner\\i1.skvw",
                                                L"b\\b1.skvw",   L"C.skvw",          L"Scene 2.skvw",
                                                L"scene 3.skvw", L"Scene 10.skvw"};
    ASSERT_EQ(static_cast<int>(expected.size()), WallpaperCount());
    for (size_t i = 0; i < expected.size(); ++i) {
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_DATA;
        // The lookup is by command (FALSE), so GetMenuItemInfoW also searches the submenus of the
        // whole tray menu. Id IDM_WALLPAPER_FIRST + i leads to catalog position i + 1, which is
        // Wallpapers[i].
        ASSERT_TRUE(GetMenuItemInfoW(g_app.tray.TrayMenu, static_cast<UINT>(IDM_WALLPAPER_FIRST + i), FALSE, &item));
        EXPECT_EQ(i + 1, item.dwItemData) << "each item carries its catalog position";
        EXPECT_EQ(Narrow(wallpapers_ + L"\\" + expected[i]), Narrow(g_app.catalog.Wallpapers[i].Path)) << i;
    }
    // The folder's popup item follows its whole subtree.
    const std::vector<MenuEntry> top = Entries(g_app.tray.WallpapersMenu);
    // The "A" popup comes first at the top level, because its subtree holds the first three
    // wallpapers.
    const std::vector<std::wstring> topNames = {L"A", L"b", L"C", L"Scene 2", L"scene 3", L"Scene 10", L"Open folder"};
    ASSERT_EQ(topNames.size(), top.size());
    for (size_t i = 0; i < top.size(); ++i)
        EXPECT_EQ(Narrow(topNames[i]), Narrow(top[i].Text)) << i;
    const std::vector<MenuEntry> inA = Entries(Find(top, L"A")->Submenu);
    ASSERT_EQ(3u, inA.size()) << "a1, a2 and the Inner folder";
    EXPECT_EQ(L"Inner", inA[2].Text);
    EXPECT_EQ(1, GetMenuItemCount(inA[2].Submenu));
}

// A path near the longest Windows takes without its long form: in the
// menu, picked from it, and loaded.
TEST_F(WallpaperWalk, AWallpaperWithA240CharacterPathIsListedAndItsPickLoadsIt)
{
    std::wstring folder = wallpapers_;
    const std::wstring fileName = L"Deep.skvw";
    // Adds 20-character folders while one more folder, the file name and two backslashes would
    // still stay under 240. The last folder name then gets exactly 240 − size − 2 − 9 characters,
    // so the file path is 240 long. For example, a 200-character folder gets a 29-character last
    // name: 200 + 1 + 29 + 1 + 9 = 240.
    while (folder.size() + 1 + 20 + 1 + fileName.size() < 240) {
        folder += L"\\" + std::wstring(20, L'd');
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << Narrow(folder);
    }
    folder += L"\\" + std::wstring(240 - folder.size() - 2 - fileName.size(), L'e');
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << Narrow(folder);
    const std::wstring deep = folder + L"\\" + fileName;
    ASSERT_EQ(240u, deep.size());
    // This file holds a real mesh, because the test loads it later; Near.skvw only needs to be
    // listed.
    WriteTextFile(deep, CubeMeshText({{0.2f, 0.6f, 0.9f, ""}}));
    Touch(L"Near.skvw");

    g_app.shell.Instance = GetModuleHandleW(nullptr);
    LoadWallpaperMenu();
    // A position of 0 means the path is not in the catalog, since positions start at 1.
    const int position = PositionOfWallpaper(g_app.catalog, deep.c_str());
    ASSERT_NE(0, position) << "the deep wallpaper is in the catalog";
    std::vector<MenuEntry> level = Entries(g_app.tray.WallpapersMenu);
    // Goes down one level at a time through the first entry of each level. The long folder names
    // start with d or e, so they sort before "Near" when case is ignored. The loop ends at the
    // level that holds the Deep item.
    for (const MenuEntry* entry = nullptr; (entry = Find(level, L"Deep")) == nullptr;) {
        ASSERT_FALSE(level.empty());
        ASSERT_NE(nullptr, level.front().Submenu) << "down the folders to the item";
        level = Entries(level.front().Submenu);
    }
    const UINT command = Find(level, L"Deep")->Id;
    // The item's command id maps back to the same catalog position that the path lookup gave.
    EXPECT_EQ(position, WallpaperPositionOfCommand(command));

    // A device and the Running mode let PickWallpaper load the scene. The current path is set to
    // Near first, so the pick has to change it.
    ASSERT_EQ(S_OK, CreateProgramDevice());
    g_app.mode.Mode = ProgramMode::Running;
    g_app.CurrentWallpaperPath = wallpapers_ + L"\\Near.skvw";
    PickWallpaper(WallpaperPositionOfCommand(command));
    EXPECT_EQ(Narrow(deep), Narrow(g_app.CurrentWallpaperPath)) << "picked from the menu";
    EXPECT_NE(nullptr, g_app.scene.Mesh) << "and loaded";
    // LastWpIn keeps the catalog position of the picked wallpaper.
    EXPECT_EQ(position, g_app.settings.LastWpIn);
    // Graphics and the tray menu are released so that later tests start without them.
    ReleaseProgramGraphics(false);
    DestroyTrayMenu(g_app.tray);
}

TEST_F(WallpaperWalk, IdsStopAtTheLastWallpaperCommand)
{
    // 1100 files are more than the command ids can hold. The catalog stops at 1023, and the
    // highest id handed out equals IDM_WALLPAPER_LAST.
    for (int i = 0; i < 1100; ++i) {
        wchar_t name[32];
        // Zero-padded names from W0000 to W1099, so they sort the same way whether numbers compare
        // as text or by value.
        swprintf(name, 32, L"W%04d.skvw", i);
        Touch(name);
    }
    LoadWallpaperMenu();
    EXPECT_EQ(1023, WallpaperCount());
    const std::vector<MenuEntry> top = Entries(g_app.tray.WallpapersMenu);
    // All of the wallpapers sit at the top level here, so the level holds 1023 items plus Open
    // folder.
    EXPECT_EQ(1024u, top.size()) << "1023 wallpapers and Open folder";
    UINT highest = 0;
    for (const MenuEntry& entry : top)
        if (entry.Id != IDM_OPEN_FOLDER && entry.Id > highest)
            highest = entry.Id;
    EXPECT_EQ(static_cast<UINT>(IDM_WALLPAPER_LAST), highest);
}

TEST_F(WallpaperWalk, MissingFolderGivesOnlyOpenFolder)
{
    // With no Wallpapers folder there is nothing to list and no wallpaper to choose; the menu
    // still offers Open folder.
    RemoveDirectoryW(wallpapers_.c_str());
    LoadWallpaperMenu();
    EXPECT_EQ(0, WallpaperCount());
    EXPECT_EQ(1, GetMenuItemCount(g_app.tray.WallpapersMenu));
    EXPECT_TRUE(g_app.CurrentWallpaperPath.empty());
}

// Each case gives a name and attributes as a folder search would report them, along with whether
// that entry is walked as a folder and whether it counts as a wallpaper. A folder with the
// reparse-point attribute is neither. "." and ".." are never walked. .skvw must appear in lower
// case, anywhere in the name.
TEST(WallpaperEntry, FilesWithSkvwInTheNameAreWallpapersAndLinksAreNotWalked)
{
    const struct {
        const wchar_t* Name;
        DWORD Attributes;
        bool Folder, Wallpaper;
    } cases[] = {
        {L"Forest.skvw", FILE_ATTRIBUTE_ARCHIVE, false, true},
        {L"Forest.skvw", FILE_ATTRIBUTE_NORMAL, false, true},
        {L"Forest.skvw", FILE_ATTRIBUTE_READONLY, false, true},
        {L"Linked", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, false, false},
        {L"Nature.skvw", FILE_ATTRIBUTE_DIRECTORY, true, false},
        {L"Forest.skvw.bak", FILE_ATTRIBUTE_ARCHIVE, false, true},
        {L"Forest.SKVW", FILE_ATTRIBUTE_ARCHIVE, false, false},
        {L"Nature", FILE_ATTRIBUTE_DIRECTORY, true, false},
        {L"Odd.skvw", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE, true, true},
        {L".", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE, false, false},
        {L"..", FILE_ATTRIBUTE_DIRECTORY, false, false},
    };
    for (const auto& c : cases) {
        WIN32_FIND_DATAW entry = {};
        entry.dwFileAttributes = c.Attributes;
        // lstrcpynW copies at most MAX_PATH characters including the terminator, which fits
        // cFileName.
        lstrcpynW(entry.cFileName, c.Name, MAX_PATH);
        EXPECT_EQ(c.Folder, IsWallpaperFolderEntry(entry)) << Narrow(c.Name);
        EXPECT_EQ(c.Wallpaper, IsWallpaperFileEntry(entry)) << Narrow(c.Name);
    }
}

// Every wallpaper item shows the same bitmap handle. DestroyTrayMenu destroys the menu, clears
// both menu handles in the tray state and deletes that bitmap.
TEST_F(WallpaperWalk, ItemsShareOneBitmapThatGoesWithTheMenu)
{
    g_app.shell.Instance = GetModuleHandleW(nullptr);
    Folder(L"Sea");
    Touch(L"Sea\\Reef.skvw");
    Touch(L"Sea\\Bay.skvw");
    Touch(L"City.skvw");
    LoadWallpaperMenu();
    HBITMAP shared = g_app.tray.WallpaperItemBitmap;
    ASSERT_NE(nullptr, shared);
    ASSERT_EQ(3, WallpaperCount());
    for (UINT id = IDM_WALLPAPER_FIRST; id < IDM_WALLPAPER_FIRST + 3; ++id) {
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_BITMAP;
        ASSERT_TRUE(GetMenuItemInfoW(g_app.tray.TrayMenu, id, FALSE, &item)) << id;
        EXPECT_EQ(shared, item.hbmpItem) << "item " << id << " shows the one bitmap";
    }
    BITMAP about = {};
    ASSERT_NE(0, GetObjectW(shared, sizeof(about), &about));
    // The picture's 17 by 10 base size, scaled for the primary monitor's DPI.
    const SIZE scaled = MenuBitmapSize({17, 10}, PrimaryMonitorDpi());
    EXPECT_EQ(scaled.cx, about.bmWidth) << "the picture at the scale of the primary monitor, where the tray is";
    EXPECT_EQ(scaled.cy, about.bmHeight);
    HMENU menu = g_app.tray.TrayMenu;
    DestroyTrayMenu(g_app.tray);
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_EQ(nullptr, g_app.tray.TrayMenu);
    EXPECT_EQ(nullptr, g_app.tray.WallpapersMenu);
    // GetObjectType returns 0 for a handle that no longer names a GDI object.
    EXPECT_EQ(0, GetObjectType(shared)) << "the bitmap is deleted with the menu";
    // The handles were cleared by the first call, so the second call finds nothing to destroy.
    DestroyTrayMenu(g_app.tray);  // twice in a row is harmless
}

TEST_F(WallpaperWalk, DeepTreesAndLongNamesEndTheWalkWithoutHarm)
{
    // Over thirty levels and names of 200 characters take the paths past
    // what the menu keeps; the walk must end, and what it lists must exist.
    std::wstring deep = L"\\\\?\\" + wallpapers_;
    for (int level = 0; level < 34; ++level) {
        deep += L"\\level-" + std::to_wstring(level);
        ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr)) << level;
    }
    WriteTextFile(deep + L"\\Bottom.skvw", "x");
    const std::wstring longName(200, L'n');
    // A 200-character folder holding a 205-character file name: each name stays within the limit
    // for a single name, but the full path goes past MAX_PATH.
    CreateDirectoryW((L"\\\\?\\" + wallpapers_ + L"\\" + longName).c_str(), nullptr);
    WriteTextFile(L"\\\\?\\" + wallpapers_ + L"\\" + longName + L"\\" + longName + L".skvw", "x");
    Touch(L"Near.skvw");

    LoadWallpaperMenu();
    ASSERT_NE(nullptr, g_app.tray.WallpapersMenu);
    // The three wallpapers are Bottom, the long-named one and Near.
    ASSERT_EQ(3, WallpaperCount()) << "past MAX_PATH the walk goes on in the long form";
    for (const WallpaperEntry& wallpaper : g_app.catalog.Wallpapers)
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(wallpaper.Path.c_str()))
            << Narrow(wallpaper.Path) << ": a listed wallpaper exists";
    DestroyTrayMenu(g_app.tray);
}

TEST_F(WallpaperWalk, TheWalkStopsAtItsDepthLimit)
{
    std::wstring deep = L"\\\\?\\" + wallpapers_;
    // Folder level k holds the file At<k>, down to one level past the limit. The root counts as
    // depth 0, so files down to level MaxCatalogFolderDepth are listed and the level below is not.
    for (int level = 1; level <= MaxCatalogFolderDepth + 1; ++level) {
        deep += L"\\" + std::to_wstring(level);
        ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr)) << level;
        WriteTextFile(deep + L"\\At" + std::to_wstring(level) + L".skvw", "x");
    }
    // Read directly, without building a menu; the root is given with its trailing backslash.
    const WallpaperCatalog catalog = ReadWallpaperCatalog(wallpapers_ + L"\\");
    std::set<std::string> names;
    for (const WallpaperEntry& wallpaper : catalog.Wallpapers)
        names.insert(Narrow(wallpaper.Name));
    EXPECT_EQ(static_cast<size_t>(MaxCatalogFolderDepth), names.size());
    EXPECT_EQ(1u, names.count("At" + std::to_string(MaxCatalogFolderDepth))) << "the deepest level walked";
    EXPECT_EQ(0u, names.count("At" + std::to_string(MaxCatalogFolderDepth + 1))) << "one level deeper";
}

// Links back up the tree, made on the Unix side: Wine shows a link to a
// folder as that folder, so the walk meets a loop. Each folder is walked once.
TEST(WallpaperWalkLinks, ALoopOfLinksEndsTheWalkQuicklyWithEachWallpaperOnce)
{
    // The loop is made outside Windows and its path is converted from the Unix form. Reef can be
    // reached through Sea\Back\Sea, so any walk that follows the link would repeat forever.
    const std::wstring root = FromUnixPath(SKYVANE_LINK_LOOP_UNIX) + L"\\";
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((root + L"Sea\\Back\\Sea\\Reef.skvw").c_str()))
        << "the loop is there as folders";
    const struct {
        const char* Name;
        // Both the shipped walk and the user walk run through the same checks below.
        std::function<WallpaperCatalog()> Read;
    } walks[] = {
        {"the shipped wallpapers", [&] { return ReadWallpaperCatalog(root); }},
        {"the user's wallpapers",
         [&] {
             WallpaperCatalog catalog;
             // The user walk adds to a catalog that starts out empty, so it is checked on its own.
             AddUserWallpapers(catalog, root, L"Mine");
             return catalog;
         }},
    };
    for (const auto& walk : walks) {
        // Unsigned subtraction of tick counts stays correct even if the counter wraps during the
        // walk.
        const DWORD start = GetTickCount();
        const WallpaperCatalog catalog = walk.Read();
        // Not a measure of speed: a walk that follows the links does not
        // end at all; this one reads four folders.
        EXPECT_LT(GetTickCount() - start, 20000u) << walk.Name;
        std::multiset<std::string> names;
        for (const WallpaperEntry& wallpaper : catalog.Wallpapers)
            names.insert(Narrow(wallpaper.Name));
        // A multiset, so a wallpaper that was listed twice would be counted twice and fail the
        // comparison.
        EXPECT_EQ((std::multiset<std::string>{"Forest", "Reef"}), names) << walk.Name;
    }
}

TEST_F(WallpaperWalk, FoldersThatDisappearDuringTheWalkEndItWithOnlyRealWallpapers)
{
    // Folders the user (or a sync tool) removes while the menu is being
    // built.
    std::set<std::wstring> kept, gone;
    // 40 folders with three files each that will disappear, and 40 folders with one file each that
    // stay.
    for (int i = 0; i < 40; ++i) {
        wchar_t name[32];
        swprintf(name, 32, L"gone-%02d", i);
        Folder(name);
        for (int n = 0; n < 3; ++n) {
            const std::wstring file = std::wstring(name) + L"\\W" + std::to_wstring(n) + L".skvw";
            Touch(file);
            gone.insert(wallpapers_ + L"\\" + file);
        }
        swprintf(name, 32, L"kept-%02d", i);
        Folder(name);
        Touch(std::wstring(name) + L"\\Kept.skvw");
        kept.insert(wallpapers_ + L"\\" + name + L"\\Kept.skvw");
    }
    // Taken away once the top folder has been listed and before its
    // sub-folders are walked: the walk meets names that are gone.
    bool removed = false;
    // The callback gets each folder's path before that folder is walked. It only acts on the root,
    // which has its trailing backslash. Files are deleted before their folder because
    // RemoveDirectoryW only removes empty folders.
    g_app.catalog = ReadWallpaperCatalog(wallpapers_ + L"\\", [&](const std::wstring& folder) {
        if (folder != wallpapers_ + L"\\")
            return;
        for (int i = 0; i < 40; ++i) {
            wchar_t name[32];
            swprintf(name, 32, L"\\gone-%02d", i);
            for (int n = 0; n < 3; ++n)
                DeleteFileW((wallpapers_ + name + L"\\W" + std::to_wstring(n) + L".skvw").c_str());
            RemoveDirectoryW((wallpapers_ + name).c_str());
        }
        removed = true;
    });
    // Proves the callback ran for the root; without that, nothing was removed and the test would
    // prove nothing.
    ASSERT_TRUE(removed);

    std::set<std::wstring> listed;
    for (const WallpaperEntry& wallpaper : g_app.catalog.Wallpapers) {
        // No path from a removed folder may appear, and no path may appear twice.
        EXPECT_EQ(0u, gone.count(wallpaper.Path)) << Narrow(wallpaper.Path) << ": removed before its folder was walked";
        EXPECT_TRUE(listed.insert(wallpaper.Path).second) << Narrow(wallpaper.Path) << ": listed once";
    }
    EXPECT_EQ(kept, listed) << "untouched folders are all listed, and nothing else";
    // The vanished folders were named when the root was listed, so they still get submenus: 40 of
    // them, 40 kept folders and Open folder make 81 items.
    BuildTrayMenu(g_app.tray, g_app.catalog, nullptr, false);
    ASSERT_NE(nullptr, g_app.tray.WallpapersMenu);
    EXPECT_EQ(81, GetMenuItemCount(g_app.tray.WallpapersMenu)) << "both kinds of folder and Open folder";
    DestroyTrayMenu(g_app.tray);
}

}  // namespace

namespace {

// A path given on the command line, from anywhere: a mesh file, or a
// package folder holding one; anything else is not a wallpaper.
TEST_F(WallpaperWalk, APathGivenForAWallpaperNamesItsMeshFile)
{
    // The text header of a DirectX .x file. A file only counts when it is named .skvw and starts
    // with this header, so "Fake", the three-character "Short" and Plain.x are all rejected.
    const std::string mesh = "xof 0303txt 0032\n";
    // A folder name with accented and CJK characters, so the lookup has to handle full
    // wide-character paths.
    Folder(L"Wälder 森");
    WriteTextFile(wallpapers_ + L"\\Wälder 森\\Scene 10.skvw", mesh);
    WriteTextFile(wallpapers_ + L"\\Wälder 森\\Scene 2.skvw", mesh);
    WriteTextFile(wallpapers_ + L"\\Wälder 森\\wp_data.ini", "[FONCOLOR]\n");
    Folder(L"Empty");
    Folder(L"Notes");
    WriteTextFile(wallpapers_ + L"\\Notes\\read me.txt", "text");
    WriteTextFile(wallpapers_ + L"\\Fake.skvw", "not a DirectX file");
    WriteTextFile(wallpapers_ + L"\\Short.skvw", "xof");
    WriteTextFile(wallpapers_ + L"\\Plain.x", mesh);
    Folder(L"Nested");
    Folder(L"Nested\\Inner");
    WriteTextFile(wallpapers_ + L"\\Nested\\Inner\\Deep.skvw", mesh);

    const struct {
        std::wstring Given;
        WallpaperLookup Lookup;
        std::wstring Mesh;
    } cases[] = {
        {wallpapers_ + L"\\Wälder 森", WallpaperLookup::Found, wallpapers_ + L"\\Wälder 森\\Scene 2.skvw"},
        {wallpapers_ + L"\\Wälder 森\\", WallpaperLookup::Found, wallpapers_ + L"\\Wälder 森\\Scene 2.skvw"},
        {wallpapers_ + L"\\Wälder 森\\Scene 10.skvw", WallpaperLookup::Found, wallpapers_ + L"\\Wälder 森\\Scene 10.skvw"},
        {wallpapers_ + L"\\Missing", WallpaperLookup::Missing, L""},
        {wallpapers_ + L"\\Missing.skvw", WallpaperLookup::Missing, L""},
        {L"", WallpaperLookup::Missing, L""},
        {wallpapers_ + L"\\Empty", WallpaperLookup::NotAWallpaper, L""},
        {wallpapers_ + L"\\Notes", WallpaperLookup::NotAWallpaper, L""},
        {wallpapers_ + L"\\Notes\\read me.txt", WallpaperLookup::NotAWallpaper, L""},
        {wallpapers_ + L"\\Fake.skvw", WallpaperLookup::NotAWallpaper, L""},
        {wallpapers_ + L"\\Short.skvw", WallpaperLookup::NotAWallpaper, L""},
        {wallpapers_ + L"\\Plain.x", WallpaperLookup::NotAWallpaper, L""},
        // A folder of packages is not one: only its own files count.
        {wallpapers_ + L"\\Nested", WallpaperLookup::NotAWallpaper, L""},
    };
    for (const auto& c : cases) {
        // A marker value that shows FindWallpaperMesh leaves the output alone unless it returns
        // Found.
        std::wstring found = L"<untouched>";
        EXPECT_EQ(static_cast<int>(c.Lookup), static_cast<int>(FindWallpaperMesh(c.Given, found))) << Narrow(c.Given);
        const std::wstring expected = c.Lookup == WallpaperLookup::Found ? c.Mesh : L"<untouched>";
        EXPECT_EQ(expected, found) << Narrow(c.Given);
    }
}

// Past MAX_PATH the mesh is named in the long form the catalog lists it by,
// so a command's wallpaper has its catalog position.
TEST_F(WallpaperWalk, ALongPackagePathIsNamedAsTheCatalogNamesIt)
{
    // Builds the folder path to exactly 240 characters, using names of at most 60 characters. room
    // keeps one character for the backslash: at 200 characters, room is 39 and the name brings the
    // path to 240.
    std::wstring folder = wallpapers_;
    while (folder.size() < 240) {
        const size_t room = 240 - folder.size() - 1;
        folder += L"\\" + std::wstring(room < 60 ? room : 60, L'd');
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr)) << folder.size();
    }
    ASSERT_EQ(240u, folder.size());
    WriteTextFile(L"\\\\?\\" + folder + L"\\Long.skvw", "xof 0303txt 0032\n");
    g_app.catalog = ReadWallpaperCatalog(wallpapers_ + L"\\");
    ASSERT_EQ(1u, g_app.catalog.Wallpapers.size());

    std::wstring found;
    ASSERT_EQ(static_cast<int>(WallpaperLookup::Found), static_cast<int>(FindWallpaperMesh(folder, found)));
    EXPECT_EQ(L"\\\\?\\" + folder + L"\\Long.skvw", found);
    EXPECT_EQ(1, PositionOfWallpaper(g_app.catalog, found.c_str()));
    ASSERT_EQ(static_cast<int>(WallpaperLookup::Found),
              static_cast<int>(FindWallpaperMesh(folder + L"\\Long.skvw", found)));
    EXPECT_EQ(1, PositionOfWallpaper(g_app.catalog, found.c_str()));
}

}  // namespace
