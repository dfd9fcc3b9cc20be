/*
 * Decides whether a screenshot may be written at a path, from the path's text and from what the
 * caller found there. The checks run in order: device first, then the picture extension, then the
 * existing target. So a name like "nul.png" reports DevicePath even though its extension is fine.
 */
#include "commands/screenshot_path.h"

#include <cwctype>

namespace {

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

bool StartsWith(const std::wstring& text, const wchar_t* start)
{
    return text.compare(0, std::wstring(start).size(), start) == 0;
}

// The last part of the path as Windows matches it against the device
// names: up to its first dot, blanks and dots at its end not counted
// ("nul.png" and "COM1 .jpg" are devices on older Windows).
std::wstring DeviceStem(const std::wstring& path)
{
    // The colon also ends a part, so "C:nul" gives "nul".
    const size_t slash = path.find_last_of(L"\\/:");
    std::wstring name = Lower(slash == std::wstring::npos ? path : path.substr(slash + 1));
    // Cut at the first dot, then trailing blanks and dots are trimmed: "COM1 .jpg" gives "com1 ",
    // then "com1".
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && (name.back() == L' ' || name.back() == L'.'))
        name.pop_back();
    return name;
}

bool IsDeviceName(const std::wstring& stem)
{
    for (const wchar_t* device : {L"con", L"prn", L"aux", L"nul", L"conin$", L"conout$", L"clock$"})
        if (stem == device)
            return true;
    // COM1-COM9 and LPT1-LPT9, also with the superscript digits Windows counts.
    if (stem.size() == 4 && (StartsWith(stem, L"com") || StartsWith(stem, L"lpt")))
        return (stem[3] >= L'1' && stem[3] <= L'9') || stem[3] == L'\u00b9' || stem[3] == L'\u00b2' ||
               stem[3] == L'\u00b3';
    return false;
}

bool HasPictureName(const std::wstring& path)
{
    // A dot before the last slash belongs to a folder: "C:\a.b\shot" has no extension.
    const size_t dot = path.find_last_of(L'.');
    const size_t slash = path.find_last_of(L"\\/");
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return false;
    const std::wstring extension = Lower(path.substr(dot));
    return extension == L".jpg" || extension == L".jpeg" || extension == L".png" || extension == L".bmp";
}

bool IsPicture(const std::string& start)
{
    // A file counts as a picture by its first bytes, whatever its name; an empty Start matches
    // none of the three.
    return start.compare(0, 3, "\xFF\xD8\xFF") == 0 || start.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0 ||
           (start.size() >= 2 && start.compare(0, 2, "BM") == 0);
}

}  // namespace

ScreenshotPathFault JudgeScreenshotPath(const std::wstring& path, const ScreenshotTarget& there)
{
    // Lower-cased so the prefixes and the "//./" forms match in any case.
    const std::wstring slashed = Lower(path);
    if (StartsWith(slashed, L"\\\\.\\") || StartsWith(slashed, L"\\\\?\\") || StartsWith(slashed, L"\\??\\") ||
        StartsWith(slashed, L"//./") || StartsWith(slashed, L"//?/") || IsDeviceName(DeviceStem(path)))
        return ScreenshotPathFault::DevicePath;
    if (!HasPictureName(path))
        return ScreenshotPathFault::NotAPicture;
    // Nothing at the path passes. A folder, device or link never does, and an existing file passes
    // only when it already looks like a picture.
    if (there.What == ScreenshotTarget::Other || (there.What == ScreenshotTarget::File && !IsPicture(there.Start)))
        return ScreenshotPathFault::OtherKindThere;
    return ScreenshotPathFault::None;
}

std::wstring ScreenshotPathFaultText(ScreenshotPathFault fault, const std::wstring& path)
{
    switch (fault) {
    case ScreenshotPathFault::None: break;
    case ScreenshotPathFault::DevicePath: return L"a screenshot is not written to a device: " + path;
    case ScreenshotPathFault::NotAPicture: return L"a screenshot is a .jpg, .jpeg, .png or .bmp file: " + path;
    case ScreenshotPathFault::OtherKindThere:
        return L"a file there that is not a picture is never replaced by a screenshot: " + path;
    }
    // None has no text.
    return L"";
}
