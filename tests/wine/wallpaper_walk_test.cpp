// The tray menu's wallpaper tree built from real folders.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "app/skyvane_state.h"
#include "desktop/tray_menu.h"
#include "resources/program_messages.h"
#include "tests/support/test_paths.h"

namespace {

struct MenuEntry {
    std::wstring Text;
    UINT Id;
    HMENU Submenu;
    ULONG_PTR Data;
    UINT State;
};

std::vector<MenuEntry> Entries(HMENU menu)
{
    std::vector<MenuEntry> entries;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_STRING | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STATE;
        item.dwTypeData = text;
        item.cch = 256;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
        entries.push_back({text, item.wID, item.hSubMenu, item.dwItemData, item.fState});
    }
    return entries;
}

const MenuEntry* Find(const std::vector<MenuEntry>& entries, const wchar_t* text)
{
    for (const MenuEntry& entry : entries)
        if (entry.Text == text)
            return &entry;
    return nullptr;
}

class WallpaperWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSkyvaneState();
        install_ = MakeScratchFolder(L"walk");
        wallpapers_ = install_ + L"\\Wallpapers";
        CreateDirectoryW(wallpapers_.c_str(), nullptr);
        SetCurrentDirectoryW(install_.c_str());
    }
    void Touch(const std::wstring& relative) { WriteTextFile(wallpapers_ + L"\\" + relative, "x"); }
    void Folder(const std::wstring& relative) { CreateDirectoryW((wallpapers_ + L"\\" + relative).c_str(), nullptr); }

    std::wstring install_;
    std::wstring wallpapers_;
};

TEST_F(WallpaperWalk, MenuMirrorsTheFolderTree)
{
    Folder(L"Nature");
    Touch(L"Nature\\Forest.skvw");
    Touch(L"City.skvw");
    Touch(L"Harbour.skvw.bak");
    Touch(L"FOREST.SKVW");
    Touch(L"readme.txt");
    Folder(L"Empty");

    BuildTrayMenu();
    ASSERT_NE(nullptr, g_app.tray.WallpapersMenu);
    const std::vector<MenuEntry> top = Entries(g_app.tray.WallpapersMenu);

    const MenuEntry* nature = Find(top, L"Nature");
    ASSERT_NE(nullptr, nature);
    ASSERT_NE(nullptr, nature->Submenu);
    const std::vector<MenuEntry> inNature = Entries(nature->Submenu);
    ASSERT_EQ(1u, inNature.size());
    EXPECT_EQ(L"Forest", inNature[0].Text);
    EXPECT_EQ(Narrow(wallpapers_ + L"\\Nature\\Forest.skvw"),
              Narrow(reinterpret_cast<const wchar_t*>(inNature[0].Data)));

    ASSERT_NE(nullptr, Find(top, L"City"));
    EXPECT_NE(nullptr, Find(top, L"Harbour.skv")) << "a name containing .skvw is listed, less five characters";
    EXPECT_EQ(nullptr, Find(top, L"FOREST")) << "the test is case-sensitive";
    const MenuEntry* empty = Find(top, L"Empty");
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0, GetMenuItemCount(empty->Submenu)) << "a folder without wallpapers is an empty submenu";

    const MenuEntry& openFolder = top.back();
    EXPECT_EQ(static_cast<UINT>(IDM_OPEN_FOLDER), openFolder.Id);
    EXPECT_TRUE(openFolder.State & MFS_DEFAULT);
    EXPECT_EQ(Narrow(wallpapers_ + L"\\"), Narrow(reinterpret_cast<const wchar_t*>(openFolder.Data)));

    EXPECT_EQ(3, g_app.tray.WallpaperCount);
    const MenuEntry* items[] = {&inNature[0], Find(top, L"City"), Find(top, L"Harbour.skv")};
    std::set<UINT> ids;
    for (const MenuEntry* item : items) {
        ids.insert(item->Id);
        if (item->Id == IDM_WALLPAPER_FIRST) {
            EXPECT_EQ(Narrow(reinterpret_cast<const wchar_t*>(item->Data)), Narrow(g_app.CurrentWallpaperPath))
                << "the first wallpaper found is current";
        }
    }
    EXPECT_EQ((std::set<UINT>{1011, 1012, 1013}), ids);
}

// The walk's own order, found independently: each folder's entries as the
// file system lists them, a sub-folder's wallpapers before what follows it.
void ExpectedOrder(const std::wstring& folder, std::vector<std::wstring>& order)
{
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((folder + L"\\*.*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ExpectedOrder(folder + L"\\" + name, order);
        else if (name.find(L".skvw") != std::wstring::npos)
            order.push_back(folder + L"\\" + name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

TEST_F(WallpaperWalk, IdsAreHandedOutDepthFirst)
{
    Folder(L"A");
    Folder(L"A\\Inner");
    Folder(L"B");
    for (const wchar_t* file : {L"Top1.skvw", L"A\\a1.skvw", L"A\\a2.skvw", L"A\\Inner\\i1.skvw", L"B\\b1.skvw",
                                L"Top2.skvw", L"Top3.skvw"})
        Touch(file);
    BuildTrayMenu();
    std::vector<std::wstring> order;
    ExpectedOrder(wallpapers_, order);
    ASSERT_EQ(7u, order.size());
    ASSERT_EQ(7, g_app.tray.WallpaperCount);
    for (size_t i = 0; i < order.size(); ++i) {
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_DATA;
        ASSERT_TRUE(GetMenuItemInfoW(g_app.tray.TrayMenu, static_cast<UINT>(IDM_WALLPAPER_FIRST + i), FALSE, &item));
        EXPECT_EQ(Narrow(wallpapers_ + L"\\") + Narrow(order[i].substr(wallpapers_.size() + 1)),
                  Narrow(reinterpret_cast<const wchar_t*>(item.dwItemData)))
            << "id " << IDM_WALLPAPER_FIRST + i;
    }
    // The folder's popup item follows its whole subtree.
    const std::vector<MenuEntry> inA = Entries(Find(Entries(g_app.tray.WallpapersMenu), L"A")->Submenu);
    EXPECT_EQ(3u, inA.size()) << "a1, a2 and the Inner folder";
}

TEST_F(WallpaperWalk, IdsStopAtTheLastWallpaperCommand)
{
    for (int i = 0; i < 1100; ++i) {
        wchar_t name[32];
        swprintf(name, 32, L"W%04d.skvw", i);
        Touch(name);
    }
    BuildTrayMenu();
    EXPECT_EQ(1023, g_app.tray.WallpaperCount);
    const std::vector<MenuEntry> top = Entries(g_app.tray.WallpapersMenu);
    EXPECT_EQ(1024u, top.size()) << "1023 wallpapers and Open folder";
    UINT highest = 0;
    for (const MenuEntry& entry : top)
        if (entry.Id != IDM_OPEN_FOLDER && entry.Id > highest)
            highest = entry.Id;
    EXPECT_EQ(static_cast<UINT>(IDM_WALLPAPER_LAST), highest);
}

TEST_F(WallpaperWalk, MissingFolderGivesOnlyOpenFolder)
{
    RemoveDirectoryW(wallpapers_.c_str());
    BuildTrayMenu();
    EXPECT_EQ(0, g_app.tray.WallpaperCount);
    EXPECT_EQ(1, GetMenuItemCount(g_app.tray.WallpapersMenu));
    EXPECT_EQ(L'\0', g_app.CurrentWallpaperPath[0]);
}

TEST(WallpaperEntry, OnlyArchivedFilesWithSkvwInTheNameAreWallpapers)
{
    const struct {
        const wchar_t* Name;
        DWORD Attributes;
        bool Folder, Wallpaper;
    } cases[] = {
        {L"Forest.skvw", FILE_ATTRIBUTE_ARCHIVE, false, true},
        {L"Forest.skvw", FILE_ATTRIBUTE_NORMAL, false, false},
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
        lstrcpynW(entry.cFileName, c.Name, MAX_PATH);
        EXPECT_EQ(c.Folder, IsWallpaperFolderEntry(entry)) << Narrow(c.Name);
        EXPECT_EQ(c.Wallpaper, IsWallpaperFileEntry(entry)) << Narrow(c.Name);
    }
}

TEST_F(WallpaperWalk, ItemsShareOneBitmapThatGoesWithTheMenu)
{
    g_app.shell.Instance = GetModuleHandleW(nullptr);
    Folder(L"Sea");
    Touch(L"Sea\\Reef.skvw");
    Touch(L"Sea\\Bay.skvw");
    Touch(L"City.skvw");
    BuildTrayMenu();
    HBITMAP shared = g_app.tray.WallpaperItemBitmap;
    ASSERT_NE(nullptr, shared);
    ASSERT_EQ(3, g_app.tray.WallpaperCount);
    for (UINT id = IDM_WALLPAPER_FIRST; id < IDM_WALLPAPER_FIRST + 3; ++id) {
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_BITMAP;
        ASSERT_TRUE(GetMenuItemInfoW(g_app.tray.TrayMenu, id, FALSE, &item)) << id;
        EXPECT_EQ(shared, item.hbmpItem) << "item " << id << " shows the one bitmap";
    }
    HMENU menu = g_app.tray.TrayMenu;
    DestroyTrayMenu();
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_EQ(nullptr, g_app.tray.TrayMenu);
    EXPECT_EQ(nullptr, g_app.tray.WallpapersMenu);
    EXPECT_EQ(0, GetObjectType(shared)) << "the bitmap is deleted with the menu";
    DestroyTrayMenu();  // twice in a row is harmless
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
    CreateDirectoryW((L"\\\\?\\" + wallpapers_ + L"\\" + longName).c_str(), nullptr);
    WriteTextFile(L"\\\\?\\" + wallpapers_ + L"\\" + longName + L"\\" + longName + L".skvw", "x");
    Touch(L"Near.skvw");

    BuildTrayMenu();
    ASSERT_NE(nullptr, g_app.tray.WallpapersMenu);
    EXPECT_GE(g_app.tray.WallpaperCount, 1) << "the wallpaper near the top is listed";
    for (UINT id = IDM_WALLPAPER_FIRST; id < IDM_WALLPAPER_FIRST + static_cast<UINT>(g_app.tray.WallpaperCount); ++id) {
        const wchar_t* path = WallpaperItemPath(id);
        ASSERT_NE(nullptr, path);
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path)) << Narrow(path) << ": a listed wallpaper exists";
    }
    DestroyTrayMenu();
}

TEST_F(WallpaperWalk, FoldersThatDisappearDuringTheWalkEndItWithOnlyRealWallpapers)
{
    // Folders the user (or a sync tool) removes while the menu is being
    // built: a second thread takes them away as the walk runs.
    std::set<std::wstring> kept, gone;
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
    std::atomic<bool> started{false};
    std::thread remover([&] {
        started = true;
        for (int i = 39; i >= 0; --i) {
            wchar_t folder[32];
            swprintf(folder, 32, L"\\gone-%02d", i);
            for (int n = 0; n < 3; ++n)
                DeleteFileW((wallpapers_ + folder + L"\\W" + std::to_wstring(n) + L".skvw").c_str());
            RemoveDirectoryW((wallpapers_ + folder).c_str());
        }
    });
    while (!started)
        Sleep(0);
    BuildTrayMenu();
    remover.join();

    ASSERT_NE(nullptr, g_app.tray.WallpapersMenu);
    std::set<std::wstring> listed;
    for (UINT id = IDM_WALLPAPER_FIRST; id < IDM_WALLPAPER_FIRST + static_cast<UINT>(g_app.tray.WallpaperCount); ++id) {
        const wchar_t* path = WallpaperItemPath(id);
        ASSERT_NE(nullptr, path) << id;
        EXPECT_TRUE(kept.count(path) == 1 || gone.count(path) == 1) << Narrow(path) << ": a wallpaper that existed";
        EXPECT_TRUE(listed.insert(path).second) << Narrow(path) << ": listed once";
    }
    for (const std::wstring& path : kept)
        EXPECT_EQ(1u, listed.count(path)) << Narrow(path) << ": untouched folders are all listed";
    for (int i = 0; i < 40; ++i) {
        wchar_t folder[32];
        swprintf(folder, 32, L"\\gone-%02d", i);
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((wallpapers_ + folder).c_str())) << "removed meanwhile";
    }
    DestroyTrayMenu();
}

}  // namespace
