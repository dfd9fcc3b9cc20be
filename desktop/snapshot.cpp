#include "desktop/snapshot.h"

#include <d3dx9.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "desktop/tray_icon.h"
#include "settings/file_replace.h"
#include "settings/user_folders.h"

namespace {

const int MaxScreenshots = 1024;

// `folder` (with its closing backslash), made with its parents when missing.
bool MadeFolder(const std::wstring& folder)
{
    return !folder.empty() && CreateFolderPath(folder);
}

// Documents\Skyvane\ and the screenshots' folder in it, "" without a Documents folder.
std::wstring ProductFolder()
{
    const std::wstring product = UserProductFolder();
    return product.empty() ? product : product + L"\\";
}

std::wstring ScreenshotsFolder()
{
    const std::wstring product = ProductFolder();
    return product.empty() ? product : product + L"Screenshots\\";
}

// The back buffer encoded in memory, then written beside `path` and moved
// over it: a power cut or a full disk leaves the file that was there whole,
// never half a picture under its name.
bool SaveBackBuffer(IDirect3DDevice9* device, const std::wstring& path, D3DXIMAGE_FILEFORMAT format, const RECT* area)
{
    if (device == nullptr)
        return false;
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface)))
        return false;
    ID3DXBuffer* picture = nullptr;
    const HRESULT encoded = D3DXSaveSurfaceToFileInMemory(&picture, format, surface, nullptr, area);
    surface->Release();
    if (FAILED(encoded) || picture == nullptr)
        return false;
    const bool saved = ReplaceFileContent(path, picture->GetBufferPointer(), picture->GetBufferSize());
    picture->Release();
    return saved;
}

bool FileExists(const wchar_t* path)
{
    return PathFileExistsW(path) != FALSE;
}

std::wstring ScreenshotName(int number)
{
    return L"Screen_" + std::to_wstring(number) + L".jpg";
}

void ShowScreenshotBalloon(TrayState& tray, const std::wstring& fileName, const std::wstring& folder)
{
    const std::wstring title = L"Saved as: " + fileName;
    ShowTrayBalloon(tray, title.c_str(), folder.c_str(), folder.c_str());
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

int NextScreenshotNumber(const std::wstring& folder, bool (*exists)(const wchar_t* path))
{
    for (int n = 1; n <= MaxScreenshots; ++n)
        if (!exists((folder + ScreenshotName(n)).c_str()))
            return n;
    return 0;
}

std::wstring SnapshotWallpaperPath()
{
    const std::wstring product = ProductFolder();
    return product.empty() ? product : product + L"Wallpaper.bmp";
}

void SaveSnapshotWallpaper(IDirect3DDevice9* device, const SnapshotPart& part)
{
    const std::wstring snapshot = SnapshotWallpaperPath();
    if (snapshot.empty())
        return;
    // Even without a frame to save, the snapshot of an earlier run is
    // better than no wallpaper at all; without either, a wallpaper naming a
    // file that is not there would only look like one: the one set stays.
    // A save that fails leaves that earlier snapshot whole.
    const RECT* area = IsRectEmpty(&part.Area) ? nullptr : &part.Area;
    const bool saved = MadeFolder(ProductFolder()) && SaveBackBuffer(device, snapshot, D3DXIFF_BMP, area);
    if (!saved && !FileExists(snapshot.c_str()))
        return;
    // The system reads the layout when the picture is set.
    WriteWallpaperLayout(L"0", part.SpansDesktop ? SpannedWallpaperStyle : StretchedWallpaperStyle);
    std::wstring picture = snapshot;
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, &picture[0], SPIF_UPDATEINIFILE);
}

std::wstring TakeScreenshot(IDirect3DDevice9* device, TrayState& tray)
{
    const std::wstring screenshots = ScreenshotsFolder();
    if (!MadeFolder(screenshots))
        return L"";
    const int number = NextScreenshotNumber(screenshots, FileExists);
    if (number == 0)
        return L"";
    const std::wstring path = screenshots + ScreenshotName(number);
    // A balloon that names a file never written would tell the user a lie.
    if (!SaveBackBuffer(device, path, D3DXIFF_JPG, nullptr))
        return L"";
    ShowScreenshotBalloon(tray, ScreenshotName(number), screenshots);
    return path;
}

bool SaveScreenshotAs(IDirect3DDevice9* device, const std::wstring& path)
{
    return SaveBackBuffer(device, path, ScreenshotFormatFor(path), nullptr);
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
