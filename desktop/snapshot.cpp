#include "desktop/snapshot.h"

#include <d3dx9.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cwchar>

#include "desktop/tray_icon.h"
#include "settings/user_folders.h"

namespace {

const int MaxScreenshots = 1024;

// Documents\Skyvane\, created when missing.
void ProductFolder(wchar_t folder[128])
{
    wchar_t documents[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents);
    swprintf(folder, 128, L"%ls\\Skyvane\\", documents);
    if (!PathFileExistsW(folder))
        CreateDirectoryW(folder, nullptr);
}

bool SaveBackBuffer(IDirect3DDevice9* device, const wchar_t* path, D3DXIMAGE_FILEFORMAT format, const RECT* area)
{
    if (device == nullptr)
        return false;
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface)))
        return false;
    const bool saved = SUCCEEDED(D3DXSaveSurfaceToFileW(path, format, surface, nullptr, area));
    surface->Release();
    return saved;
}

bool FileExists(const wchar_t* path)
{
    return PathFileExistsW(path) != FALSE;
}

void ShowScreenshotBalloon(TrayState& tray, const wchar_t* fileName, const wchar_t* folder)
{
    wchar_t title[64];
    swprintf(title, 64, L"Saved as: %ls", fileName);
    ShowTrayBalloon(tray, title, folder, folder);
}

void SetText(HKEY key, const wchar_t* name, const wchar_t* text)
{
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>((lstrlenW(text) + 1) * sizeof(wchar_t)));
}

}  // namespace

void WriteWallpaperLayout(const wchar_t* tile, const wchar_t* style)
{
    HKEY desktop = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop\\", 0, KEY_WRITE, &desktop) != ERROR_SUCCESS)
        return;
    SetText(desktop, L"TileWallpaper", tile);
    SetText(desktop, L"WallpaperStyle", style);
    RegCloseKey(desktop);
}

int NextScreenshotNumber(const wchar_t* folder, bool (*exists)(const wchar_t* path))
{
    for (int n = 1; n <= MaxScreenshots; ++n) {
        wchar_t path[128];
        swprintf(path, 128, L"%lsScreen_%i.jpg", folder, n);
        if (!exists(path))
            return n;
    }
    return 0;
}

std::wstring SnapshotWallpaperPath()
{
    return UserProductFolder() + L"\\Wallpaper.bmp";
}

void SaveSnapshotWallpaper(IDirect3DDevice9* device, const SnapshotPart& part)
{
    wchar_t folder[128];
    ProductFolder(folder);
    wchar_t snapshot[256];
    swprintf(snapshot, 256, L"%lsWallpaper.bmp", folder);
    // Even without a frame to save, the snapshot of an earlier run is
    // better than no wallpaper at all; without either, a wallpaper naming a
    // file that is not there would only look like one: the one set stays.
    const RECT* area = IsRectEmpty(&part.Area) ? nullptr : &part.Area;
    if (!SaveBackBuffer(device, snapshot, D3DXIFF_BMP, area) && !FileExists(snapshot))
        return;
    // The system reads the layout when the picture is set.
    WriteWallpaperLayout(L"0", part.SpansDesktop ? SpannedWallpaperStyle : StretchedWallpaperStyle);
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, snapshot, SPIF_UPDATEINIFILE);
}

std::wstring TakeScreenshot(IDirect3DDevice9* device, TrayState& tray)
{
    wchar_t folder[128];
    ProductFolder(folder);
    wchar_t screenshots[128];
    swprintf(screenshots, 128, L"%lsScreenshots\\", folder);
    if (!PathFileExistsW(screenshots))
        CreateDirectoryW(screenshots, nullptr);
    const int number = NextScreenshotNumber(screenshots, FileExists);
    if (number == 0)
        return L"";
    wchar_t path[128];
    swprintf(path, 128, L"%lsScreen_%i.jpg", screenshots, number);
    // A balloon that names a file never written would tell the user a lie.
    if (!SaveBackBuffer(device, path, D3DXIFF_JPG, nullptr))
        return L"";
    wchar_t fileName[17];
    swprintf(fileName, 17, L"Screen_%i.jpg", number);
    ShowScreenshotBalloon(tray, fileName, screenshots);
    return path;
}

bool SaveScreenshotAs(IDirect3DDevice9* device, const std::wstring& path)
{
    return SaveBackBuffer(device, path.c_str(), ScreenshotFormatFor(path), nullptr);
}

D3DXIMAGE_FILEFORMAT ScreenshotFormatFor(const std::wstring& path)
{
    const wchar_t* extension = PathFindExtensionW(path.c_str());
    if (lstrcmpiW(extension, L".png") == 0)
        return D3DXIFF_PNG;
    if (lstrcmpiW(extension, L".bmp") == 0)
        return D3DXIFF_BMP;
    return D3DXIFF_JPG;
}

void WriteDesktopRegistry(unsigned char osGeneration)
{
    WriteWallpaperLayout(L"0", StretchedWallpaperStyle);
    if (osGeneration != 2)
        return;
    HKEY slideshow = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Personalization\\Desktop Slideshow", 0, KEY_WRITE,
                      &slideshow) != ERROR_SUCCESS)
        return;
    const DWORD oneDay = 86400000;
    RegSetValueExW(slideshow, L"Interval", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&oneDay), sizeof(oneDay));
    RegCloseKey(slideshow);
}
