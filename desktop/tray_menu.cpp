#include "desktop/tray_menu.h"

#include <cwchar>
#include <shellapi.h>

#include "app/skyvane_state.h"
#include "resources/program_messages.h"
#include "resources/resource_ids.h"

static const wchar_t SiteName[] = L"Visit skyvane.app";

bool IsWallpaperFolderEntry(const WIN32_FIND_DATAW& entry)
{
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && wcscmp(entry.cFileName, L".") != 0 &&
           wcscmp(entry.cFileName, L"..") != 0;
}

bool IsWallpaperFileEntry(const WIN32_FIND_DATAW& entry)
{
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_ARCHIVE) != 0 && wcscmp(entry.cFileName, L".") != 0 &&
           wcscmp(entry.cFileName, L"..") != 0 && wcsstr(entry.cFileName, L".skvw") != nullptr;
}

// Item data outlives the walk: the menu keeps only the pointer.
static wchar_t* NewPathText(const wchar_t* folder, const wchar_t* name)
{
    wchar_t* text = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, 128 * sizeof(wchar_t)));
    if (text != nullptr)
        swprintf(text, 128, L"%ls%ls", folder, name);
    return text;
}

static void AppendWallpaperItem(HMENU menu, const wchar_t* folder, const wchar_t* fileName, UINT id)
{
    wchar_t label[MAX_PATH] = {};
    const size_t length = wcslen(fileName);
    lstrcpynW(label, fileName, static_cast<int>(length > 5 ? length - 5 + 1 : 1));
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE | MIIM_BITMAP | MIIM_STRING | MIIM_DATA | MIIM_ID;
    item.fType = MFT_STRING;
    item.wID = id;
    item.dwTypeData = label;
    item.hbmpItem = g_app.tray.WallpaperItemBitmap;
    item.dwItemData = reinterpret_cast<ULONG_PTR>(NewPathText(folder, fileName));
    InsertMenuItemW(menu, static_cast<UINT>(-1), TRUE, &item);
}

HMENU BuildWallpaperMenu(const wchar_t* folder, UINT& counter)
{
    HMENU menu = CreatePopupMenu();
    if (g_app.tray.WallpapersMenu == nullptr)
        g_app.tray.WallpapersMenu = menu;

    wchar_t pattern[128];
    swprintf(pattern, 128, L"%ls%ls", folder, L"*.*");
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(pattern, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return menu;
    do {
        if (IsWallpaperFolderEntry(entry)) {
            wchar_t childFolder[128];
            swprintf(childFolder, 128, L"%ls%ls\\", folder, entry.cFileName);
            HMENU child = BuildWallpaperMenu(childFolder, counter);
            InsertMenuW(menu, static_cast<UINT>(-1), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(child),
                        entry.cFileName);
        }
        // Ids past the last wallpaper command would reach no handler, so
        // the list simply ends there.
        if (IsWallpaperFileEntry(entry) && counter < IDM_WALLPAPER_LAST) {
            counter += 1;
            if (counter == IDM_WALLPAPER_FIRST)
                swprintf(g_app.CurrentWallpaperPath, 128, L"%ls%ls", folder, entry.cFileName);
            AppendWallpaperItem(menu, folder, entry.cFileName, counter);
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return menu;
}

static void AppendString(HMENU menu, UINT flags, UINT id, const wchar_t* text)
{
    InsertMenuW(menu, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING | flags, id, text);
}

void BuildTrayMenu()
{
    TrayState& tray = g_app.tray;
    const bool shutdown = g_app.desktop.ShutdownMode;
    tray.TrayMenu = CreatePopupMenu();
    AppendString(tray.TrayMenu, 0, IDM_VISIT_SITE, SiteName);
    InsertMenuW(tray.TrayMenu, static_cast<UINT>(-1), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    AppendString(tray.TrayMenu, shutdown ? MF_DISABLED : 0, IDM_SCREENSHOT, L"Make screenshot");
    AppendString(tray.TrayMenu, 0, IDM_OPTIONS, L"Options...");

    // The folder is the item data of "Open folder", so it lives in the state.
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    swprintf(tray.WallpapersFolder, 128, L"%ls\\Wallpapers\\", current);

    tray.WallpaperItemBitmap = LoadBitmapW(g_app.shell.Instance, MAKEINTRESOURCEW(IDB_WALLPAPER_ITEM));
    UINT counter = IDM_WALLPAPER_FIRST - 1;
    HMENU wallpapers = BuildWallpaperMenu(tray.WallpapersFolder, counter);

    MENUITEMINFOW popup = {};
    popup.cbSize = sizeof(popup);
    popup.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_DATA | MIIM_SUBMENU | MIIM_ID;
    popup.fType = MFT_STRING;
    popup.wID = IDM_WALLPAPERS;
    popup.hSubMenu = wallpapers;
    popup.dwTypeData = const_cast<wchar_t*>(L"Wallpapers");
    InsertMenuItemW(tray.TrayMenu, static_cast<UINT>(-1), TRUE, &popup);

    MENUITEMINFOW openFolder = {};
    openFolder.cbSize = sizeof(openFolder);
    openFolder.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_DATA | MIIM_ID | MIIM_STATE;
    openFolder.fType = MFT_STRING;
    openFolder.fState = MFS_DEFAULT;
    openFolder.wID = IDM_OPEN_FOLDER;
    openFolder.dwItemData = reinterpret_cast<ULONG_PTR>(tray.WallpapersFolder);
    openFolder.dwTypeData = const_cast<wchar_t*>(L"Open folder");
    InsertMenuItemW(wallpapers, static_cast<UINT>(-1), TRUE, &openFolder);

    InsertMenuW(tray.TrayMenu, static_cast<UINT>(-1), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    AppendString(tray.TrayMenu, shutdown ? MF_CHECKED : 0, IDM_SHUTDOWN, L"Shutdown");
    AppendString(tray.TrayMenu, 0, IDM_EXIT, L"Exit");
    tray.WallpaperCount = static_cast<int>(counter) - (IDM_WALLPAPER_FIRST - 1);
}

// Frees the paths the wallpaper items carry, level by level.
static void FreeWallpaperPaths(HMENU menu)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_ID | MIIM_DATA | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item))
            continue;
        if (item.hSubMenu != nullptr)
            FreeWallpaperPaths(item.hSubMenu);
        else if (item.wID >= IDM_WALLPAPER_FIRST && item.wID <= IDM_WALLPAPER_LAST && item.dwItemData != 0)
            HeapFree(GetProcessHeap(), 0, reinterpret_cast<void*>(item.dwItemData));
    }
}

void DestroyTrayMenu()
{
    TrayState& tray = g_app.tray;
    if (tray.TrayMenu != nullptr) {
        FreeWallpaperPaths(tray.TrayMenu);
        DestroyMenu(tray.TrayMenu);
    }
    tray.TrayMenu = nullptr;
    tray.WallpapersMenu = nullptr;
    tray.WallpaperCount = 0;
    if (tray.WallpaperItemBitmap != nullptr)
        DeleteObject(tray.WallpaperItemBitmap);
    tray.WallpaperItemBitmap = nullptr;
}

void ShowTrayMenu()
{
    POINT cursor;
    GetCursorPos(&cursor);
    HWND host = g_app.shell.HostWindow;
    SetForegroundWindow(host);
    TrackPopupMenuEx(g_app.tray.TrayMenu, TPM_CENTERALIGN | TPM_BOTTOMALIGN, cursor.x, cursor.y, host, nullptr);
}

const wchar_t* ProductSiteAddress(const wchar_t* language)
{
    static const struct {
        const wchar_t* Code;
        const wchar_t* Address;
    } pages[] = {
        {L"EN", L"http://skyvane.app/"},          {L"FR", L"http://skyvane.app/?fra.html"},
        {L"DE", L"http://skyvane.app/?deu.html"}, {L"ES", L"http://skyvane.app/?spa.html"},
        {L"PT", L"http://skyvane.app/?por.html"}, {L"RU", L"http://skyvane.app/?rus.html"},
        {L"CN", L"http://skyvane.app/?zho.html"}, {L"IN", L"http://skyvane.app/?ind.html"},
        {L"JP", L"http://skyvane.app/?jpn.html"},
    };
    for (const auto& page : pages)
        if (lstrcmpiW(language, page.Code) == 0)
            return page.Address;
    return nullptr;
}

void OpenProductSite()
{
    const wchar_t* address = ProductSiteAddress(g_app.settings.Language);
    if (address != nullptr)
        ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

static ULONG_PTR MenuItemData(HMENU menu, UINT id)
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_DATA;
    GetMenuItemInfoW(menu, id, FALSE, &item);
    return item.dwItemData;
}

void OpenWallpapersFolder()
{
    const wchar_t* folder = reinterpret_cast<const wchar_t*>(MenuItemData(g_app.tray.WallpapersMenu, IDM_OPEN_FOLDER));
    if (folder != nullptr)
        ShellExecuteW(nullptr, L"open", folder, nullptr, nullptr, SW_SHOWNORMAL);
}

const wchar_t* WallpaperItemPath(UINT id)
{
    return reinterpret_cast<const wchar_t*>(MenuItemData(g_app.tray.TrayMenu, id));
}

void ShowShutdownChecked(bool checked)
{
    HMENU menu = g_app.tray.TrayMenu;
    if (menu == nullptr)
        return;
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_STATE;
    GetMenuItemInfoW(menu, IDM_SHUTDOWN, FALSE, &item);
    item.fState = checked ? MFS_CHECKED : 0;
    SetMenuItemInfoW(menu, IDM_SHUTDOWN, FALSE, &item);
}

// ModifyMenuW needs the text again; keep whatever the item shows now, which
// may be a translation.
void ShowScreenshotItemEnabled(bool enabled)
{
    HMENU menu = g_app.tray.TrayMenu;
    if (menu == nullptr)
        return;
    wchar_t text[128] = {};
    GetMenuStringW(menu, IDM_SCREENSHOT, text, 128, MF_BYCOMMAND);
    ModifyMenuW(menu, IDM_SCREENSHOT, MF_BYCOMMAND | MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), IDM_SCREENSHOT,
                text);
}
