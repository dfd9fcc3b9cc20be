/*
 * Builds, shows and updates the tray's popup menu and turns menu commands back into catalog
 * positions, folders and web pages. BuildTrayMenu creates the root menu and a wallpapers submenu
 * from the catalog's flattened tree. It stores both handles and the shared item bitmap in
 * TrayState, and DestroyTrayMenu frees them. ShowSwitchedOff later edits the screenshot and
 * shutdown items in place, by command id. Wallpaper items carry their catalog position in their
 * command id, and WallpaperPositionOfCommand reverses that.
 */
#include "desktop/tray_menu.h"

#include <shellapi.h>

#include <vector>

#include "desktop/menu_bitmap.h"
#include "desktop/tray_icon.h"
#include "render/display_monitors.h"
#include "resources/program_messages.h"
#include "resources/resource_ids.h"
#include "settings/user_folders.h"

static const wchar_t SiteName[] = L"Visit skyvane.app";

static void AppendWallpaperItem(HMENU menu, const CatalogLine& line, HBITMAP bitmap)
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE | MIIM_BITMAP | MIIM_STRING | MIIM_DATA | MIIM_ID;
    item.fType = MFT_STRING;
    // Position 1 gets IDM_WALLPAPER_FIRST, position 2 the id after it, and so on.
    item.wID = static_cast<UINT>(IDM_WALLPAPER_FIRST - 1 + line.Position);
    item.dwTypeData = const_cast<wchar_t*>(line.Name.c_str());
    item.hbmpItem = bitmap;
    item.dwItemData = static_cast<ULONG_PTR>(line.Position);
    // Index -1 with by-position TRUE appends the item at the end.
    InsertMenuItemW(menu, static_cast<UINT>(-1), TRUE, &item);
}

// The catalog's tree, depth first: each folder line opens a submenu for the
// deeper lines after it.
static HMENU BuildWallpaperMenu(const WallpaperCatalog& catalog, HBITMAP bitmap)
{
    // `open` is the chain of menus from the root down to the current folder: open[d] receives the
    // lines at depth d.
    std::vector<HMENU> open = {CreatePopupMenu()};
    for (const CatalogLine& line : catalog.Tree) {
        // Cutting the chain to Depth + 1 closes deeper folders. For example, after a folder at
        // depth 0, `open` holds the root and that folder's submenu. A line at depth 1 then goes
        // into the submenu, and a later line at depth 0 cuts `open` back to the root alone.
        open.resize(static_cast<size_t>(line.Depth) + 1);
        if (!line.IsFolder) {
            AppendWallpaperItem(open.back(), line, bitmap);
            continue;
        }
        HMENU child = CreatePopupMenu();
        InsertMenuW(open.back(), static_cast<UINT>(-1), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(child),
                    line.Name.c_str());
        // The new submenu receives the next, deeper lines.
        open.push_back(child);
    }
    // Submenus are attached to their parents, so destroying this root destroys the whole tree.
    return open.front();
}

static void AppendString(HMENU menu, UINT flags, UINT id, const wchar_t* text)
{
    InsertMenuW(menu, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING | flags, id, text);
}

void BuildTrayMenu(TrayState& tray, const WallpaperCatalog& catalog, HINSTANCE instance, bool switchedOff)
{
    tray.TrayMenu = CreatePopupMenu();
    AppendString(tray.TrayMenu, 0, IDM_VISIT_SITE, SiteName);
    InsertMenuW(tray.TrayMenu, static_cast<UINT>(-1), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    AppendString(tray.TrayMenu, switchedOff ? MF_DISABLED : 0, IDM_SCREENSHOT, L"Make screenshot");
    AppendString(tray.TrayMenu, 0, IDM_OPTIONS, L"Options...");

    // The tray sits on the primary monitor's taskbar, where the menu opens.
    tray.WallpaperItemBitmap = LoadMenuBitmap(instance, IDB_WALLPAPER_ITEM, PrimaryMonitorDpi());
    tray.WallpapersMenu = BuildWallpaperMenu(catalog, tray.WallpaperItemBitmap);

    MENUITEMINFOW popup = {};
    popup.cbSize = sizeof(popup);
    popup.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU | MIIM_ID;
    popup.fType = MFT_STRING;
    popup.wID = IDM_WALLPAPERS;
    popup.hSubMenu = tray.WallpapersMenu;
    popup.dwTypeData = const_cast<wchar_t*>(L"Wallpapers");
    // Attached with MIIM_SUBMENU, the wallpapers menu belongs to TrayMenu from here on.
    InsertMenuItemW(tray.TrayMenu, static_cast<UINT>(-1), TRUE, &popup);

    MENUITEMINFOW openFolder = {};
    openFolder.cbSize = sizeof(openFolder);
    openFolder.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID | MIIM_STATE;
    openFolder.fType = MFT_STRING;
    // MFS_DEFAULT shows "Open folder" as the submenu's default item. It sits after every wallpaper
    // item.
    openFolder.fState = MFS_DEFAULT;
    openFolder.wID = IDM_OPEN_FOLDER;
    openFolder.dwTypeData = const_cast<wchar_t*>(L"Open folder");
    InsertMenuItemW(tray.WallpapersMenu, static_cast<UINT>(-1), TRUE, &openFolder);

    InsertMenuW(tray.TrayMenu, static_cast<UINT>(-1), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    // Checked when the program starts switched off; ShowSwitchedOff keeps it in step afterwards.
    AppendString(tray.TrayMenu, switchedOff ? MF_CHECKED : 0, IDM_SHUTDOWN, L"Shutdown");
    AppendString(tray.TrayMenu, 0, IDM_EXIT, L"Exit");
}

void DestroyTrayMenu(TrayState& tray)
{
    if (tray.TrayMenu != nullptr)
        DestroyMenu(tray.TrayMenu);
    tray.TrayMenu = nullptr;
    // WallpapersMenu was destroyed along with TrayMenu, its parent, so here it is only cleared.
    tray.WallpapersMenu = nullptr;
    if (tray.WallpaperItemBitmap != nullptr)
        DeleteObject(tray.WallpaperItemBitmap);
    tray.WallpaperItemBitmap = nullptr;
}

void ShowTrayMenu(const TrayState& tray, HWND host)
{
    POINT cursor;
    GetCursorPos(&cursor);
    // The host is brought to the foreground first so the menu closes when the user clicks outside
    // it.
    SetForegroundWindow(host);
    TrackPopupMenuEx(tray.TrayMenu, TPM_CENTERALIGN | TPM_BOTTOMALIGN, cursor.x, cursor.y, host, nullptr);
}

int WallpaperPositionOfCommand(WPARAM command)
{
    // Other commands give 0, which is never a catalog position because positions start at 1.
    if (command < IDM_WALLPAPER_FIRST || command > IDM_WALLPAPER_LAST)
        return 0;
    return static_cast<int>(command) - (IDM_WALLPAPER_FIRST - 1);
}

std::wstring FolderToOpen(const WallpaperCatalog& catalog)
{
    // The user's own folder: the one a user can put wallpapers into.
    return CreateFolderPath(catalog.UserRoot) ? catalog.UserRoot : std::wstring();
}

void OpenWallpapersFolder(const WallpaperCatalog& catalog)
{
    const std::wstring folder = FolderToOpen(catalog);
    if (!folder.empty())
        ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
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
    // The codes are compared case-insensitively, so "fr" finds the "FR" page. An unknown code
    // gives null, and OpenProductSite then opens nothing.
    for (const auto& page : pages)
        if (lstrcmpiW(language, page.Code) == 0)
            return page.Address;
    return nullptr;
}

void OpenProductSite(const wchar_t* language)
{
    const wchar_t* address = ProductSiteAddress(language);
    if (address != nullptr)
        ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

static void ShowShutdownChecked(HMENU menu, bool checked)
{
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_STATE;
    GetMenuItemInfoW(menu, IDM_SHUTDOWN, FALSE, &item);
    // The whole state is replaced, so any other state bits the item had are cleared.
    item.fState = checked ? MFS_CHECKED : 0;
    SetMenuItemInfoW(menu, IDM_SHUTDOWN, FALSE, &item);
}

// ModifyMenuW needs the text again; keep whatever the item shows now, which
// may be a translation.
static void ShowScreenshotItemEnabled(HMENU menu, bool enabled)
{
    wchar_t text[128] = {};
    GetMenuStringW(menu, IDM_SCREENSHOT, text, 128, MF_BYCOMMAND);
    // MF_GRAYED both disables the item and dims it.
    ModifyMenuW(menu, IDM_SCREENSHOT, MF_BYCOMMAND | MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), IDM_SCREENSHOT,
                text);
}

void ShowSwitchedOff(TrayState& tray, bool switchedOff)
{
    // The menu may not exist yet. The icon is still switched, and SetTrayIcon itself does nothing
    // before the first add.
    if (tray.TrayMenu != nullptr) {
        ShowScreenshotItemEnabled(tray.TrayMenu, !switchedOff);
        ShowShutdownChecked(tray.TrayMenu, switchedOff);
    }
    SetTrayIcon(tray, switchedOff ? IDI_SHUTDOWN : IDI_RUNNING);
}
