// Drawing and writing the classic layer's picture over several monitors.
#include "desktop/keyed_picture.h"

#include <objidl.h>
#include <gdiplus.h>

#include <cstring>

#include "settings/file_replace.h"
#include "settings/user_folders.h"

namespace {

namespace Gdi = Gdiplus::DllExports;

// The bounding rectangle of all monitors in screen coordinates. UnionRect ignores an empty
// rectangle, so the empty start does not pull in the origin: monitors (-1920,0,0,1080) and
// (0,0,2560,1440) give (-1920,0,2560,1440). No monitors give an empty rectangle.
RECT DesktopOf(const std::vector<DisplayMonitor>& monitors)
{
    RECT desktop = {0, 0, 0, 0};
    for (const DisplayMonitor& monitor : monitors)
        UnionRect(&desktop, &desktop, &monitor.Rect);
    return desktop;
}

// A bottom-up 24-bit picture, laid out in memory as a BMP file holds it.
struct Canvas {
    HDC Dc = nullptr;
    HBITMAP Bitmap = nullptr;
    // The object the DC held before the bitmap, selected back before the bitmap is deleted.
    HGDIOBJ Before = nullptr;
    BITMAPINFOHEADER Header = {};
    // Pixel memory owned by the DIB section, valid until Bitmap is deleted.
    void* Bits = nullptr;
};

bool CreateCanvas(Canvas& canvas, LONG width, LONG height)
{
    canvas.Header.biSize = sizeof(canvas.Header);
    canvas.Header.biWidth = width;
    // A positive height makes the DIB bottom-up, the row order a BMP file stores, so Bits can be
    // copied into the file unchanged.
    canvas.Header.biHeight = height;
    canvas.Header.biPlanes = 1;
    canvas.Header.biBitCount = 24;
    canvas.Header.biCompression = BI_RGB;
    canvas.Dc = CreateCompatibleDC(nullptr);
    canvas.Bitmap = CreateDIBSection(canvas.Dc, reinterpret_cast<BITMAPINFO*>(&canvas.Header), DIB_RGB_COLORS,
                                     &canvas.Bits, nullptr, 0);
    // On failure whatever was created stays in the canvas for ReleaseCanvas to free.
    if (canvas.Dc == nullptr || canvas.Bitmap == nullptr)
        return false;
    canvas.Before = SelectObject(canvas.Dc, canvas.Bitmap);
    return true;
}

void ReleaseCanvas(Canvas& canvas)
{
    // Frees only what was created, so it suits a canvas that failed halfway; resetting to defaults
    // makes a second call harmless.
    if (canvas.Before != nullptr)
        SelectObject(canvas.Dc, canvas.Before);
    if (canvas.Bitmap != nullptr)
        DeleteObject(canvas.Bitmap);
    if (canvas.Dc != nullptr)
        DeleteDC(canvas.Dc);
    canvas = Canvas();
}

void Fill(HDC dc, const RECT& area, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

// The user's picture on every monitor but the primary, as the system would
// lay it there; nothing when it cannot be read.
void DrawUsersPicture(HDC dc, const std::vector<DisplayMonitor>& monitors, POINT desktopCorner,
                      const RestoreRecord& look)
{
    if (look.Wallpaper.empty())
        return;
    // GDI+ is started and shut down around each call, so nothing of it outlives the drawing.
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return;
    Gdiplus::GpBitmap* picture = nullptr;
    Gdiplus::GpGraphics* graphics = nullptr;
    Gdiplus::GpImageAttributes* edges = nullptr;
    // Each object is freed below only if it was created, so a failure at any step falls through to
    // the cleanup.
    if (Gdi::GdipCreateBitmapFromFile(look.Wallpaper.c_str(), &picture) == Gdiplus::Ok &&
        Gdi::GdipCreateFromHDC(dc, &graphics) == Gdiplus::Ok &&
        Gdi::GdipCreateImageAttributes(&edges) == Gdiplus::Ok) {
        // Scaled, the picture's edge pixels would otherwise blend with
        // whatever lies outside it.
        Gdi::GdipSetImageAttributesWrapMode(edges, Gdiplus::WrapModeTileFlipXY, 0, FALSE);
        UINT width = 0, height = 0;
        Gdi::GdipGetImageWidth(picture, &width);
        Gdi::GdipGetImageHeight(picture, &height);
        Gdi::GdipSetInterpolationMode(graphics, Gdiplus::InterpolationModeHighQualityBicubic);
        const SIZE size = {static_cast<LONG>(width), static_cast<LONG>(height)};
        for (const DisplayMonitor& monitor : monitors) {
            if (monitor.Primary)
                continue;
            RECT onCanvas = monitor.Rect;
            // Monitors are in screen coordinates and the canvas starts at the desktop's top-left
            // corner: with corner (-1920,0), a monitor at x 0 lies at x 1920 on the canvas.
            OffsetRect(&onCanvas, -desktopCorner.x, -desktopCorner.y);
            // The clip keeps a picture laid out larger than its monitor, or a tile running past
            // it, from spilling onto a neighbour or the key-coloured primary.
            Gdi::GdipSetClipRectI(graphics, onCanvas.left, onCanvas.top, onCanvas.right - onCanvas.left,
                                  onCanvas.bottom - onCanvas.top, Gdiplus::CombineModeReplace);
            // UserPictureOnMonitor gives one or more places, in screen coordinates, for the style
            // and tiling kept in the record.
            for (RECT place : UserPictureOnMonitor(size, monitor.Rect, look.WallpaperStyle, look.TileWallpaper)) {
                OffsetRect(&place, -desktopCorner.x, -desktopCorner.y);
                Gdi::GdipDrawImageRectRectI(graphics, picture, place.left, place.top, place.right - place.left,
                                            place.bottom - place.top, 0, 0, size.cx, size.cy, Gdiplus::UnitPixel,
                                            edges, nullptr, nullptr);
            }
        }
    }
    if (edges != nullptr)
        Gdi::GdipDisposeImageAttributes(edges);
    if (graphics != nullptr)
        Gdi::GdipDeleteGraphics(graphics);
    if (picture != nullptr)
        Gdi::GdipDisposeImage(picture);
    Gdiplus::GdiplusShutdown(token);
}

// The whole file is put together first and moved into place once written:
// the desktop is never left naming half a picture.
bool WriteBitmapFile(const std::wstring& path, const Canvas& canvas)
{
    // GDI may batch drawing into the DIB section; flushing makes Bits hold every fill, picture and
    // copy before they are read.
    GdiFlush();
    // Rows are padded to 4 bytes: width 1366 needs 4098 bytes, rounded up to 4100.
    const DWORD stride = (static_cast<DWORD>(canvas.Header.biWidth) * 3 + 3) & ~3u;
    const DWORD pixelBytes = stride * static_cast<DWORD>(canvas.Header.biHeight);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    // The pixels follow the 14-byte file header and the 40-byte info header, at offset 54.
    file.bfOffBits = sizeof(file) + sizeof(canvas.Header);
    file.bfSize = file.bfOffBits + pixelBytes;
    std::vector<unsigned char> bytes(file.bfSize);
    std::memcpy(bytes.data(), &file, sizeof(file));
    std::memcpy(bytes.data() + sizeof(file), &canvas.Header, sizeof(canvas.Header));
    std::memcpy(bytes.data() + file.bfOffBits, canvas.Bits, pixelBytes);
    return ReplaceFileContent(path, bytes.data(), bytes.size());
}

}  // namespace

std::wstring KeyedPicturePath()
{
    const std::wstring product = UserProductFolder();
    // With no product folder the path is empty as well.
    return product.empty() ? product : product + L"\\Desktop.bmp";
}

bool WriteKeyedPicture(const std::vector<DisplayMonitor>& monitors, const RestoreRecord& look, COLORREF key,
                       bool spanned)
{
    const RECT desktop = DesktopOf(monitors);
    const LONG width = desktop.right - desktop.left;
    const LONG height = desktop.bottom - desktop.top;
    const POINT corner = {desktop.left, desktop.top};
    Canvas drawn, laidOut;
    bool written = false;
    // An empty desktop or a canvas that cannot be made writes nothing and returns false; both
    // canvases are released afterwards on every path.
    if (width > 0 && height > 0 && CreateCanvas(drawn, width, height) && CreateCanvas(laidOut, width, height)) {
        // The user's colour is the background wherever no monitor or picture covers it; the
        // primary is then filled with the key, and DrawUsersPicture skips the primary, so the key
        // stays whole there.
        Fill(drawn.Dc, {0, 0, width, height}, look.DesktopColour);
        for (const DisplayMonitor& monitor : monitors) {
            if (!monitor.Primary)
                continue;
            RECT onCanvas = monitor.Rect;
            OffsetRect(&onCanvas, -corner.x, -corner.y);
            Fill(drawn.Dc, onCanvas, key);
        }
        DrawUsersPicture(drawn.Dc, monitors, corner, look);
        // The finished drawing is rearranged into the second canvas by the copies
        // KeyedPictureCopies gives for this desktop and the spanned setting.
        for (const PictureCopy& copy : KeyedPictureCopies(desktop, spanned))
            BitBlt(laidOut.Dc, copy.To.x, copy.To.y, copy.From.right - copy.From.left,
                   copy.From.bottom - copy.From.top, drawn.Dc, copy.From.left, copy.From.top, SRCCOPY);
        // The folder is created first, as the file is written inside it.
        written = CreateFolderPath(UserProductFolder()) && WriteBitmapFile(KeyedPicturePath(), laidOut);
    }
    ReleaseCanvas(laidOut);
    ReleaseCanvas(drawn);
    return written;
}
