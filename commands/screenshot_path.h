// Where a command may have a screenshot written: a picture file on a disk
// or a share, never a device, and never over a file that is not a picture.
// Pure, so a table proves it; the caller looks at what is there.
#pragma once
#include <string>

// What is at the path now, as the caller found it.
struct ScreenshotTarget {
    enum Kind { Nothing, File, Other } What = Nothing;  // Other: a folder, a device, a link
    std::string Start;  // a File's first bytes (up to 8)
};

enum class ScreenshotPathFault {
    None,
    DevicePath,   // "\\.\", "\\?\", "\??\" or a DOS device name (CON, NUL, COM1, ...)
    NotAPicture,  // a name that does not end in .jpg, .jpeg, .png or .bmp
    OtherKindThere,  // something is there that is not a picture file
};

ScreenshotPathFault JudgeScreenshotPath(const std::wstring& path, const ScreenshotTarget& there);

// For the user: why the screenshot is not written there.
std::wstring ScreenshotPathFaultText(ScreenshotPathFault fault, const std::wstring& path);
