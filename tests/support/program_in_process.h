#pragma once

// Brings the program up in this process through the start-up phases, from the
// current folder as install folder: host window, tray icon and menu,
// settings, device and the current wallpaper's scene. The desktop layer and
// the mouse are left to the caller. Records a fatal test failure when a
// step fails (check HasFatalFailure()).
void BringUpProgramInProcess();

// The program's own calls on its own record, as the in-process tests make
// them: the device windowed on the root desktop window, a wallpaper loaded
// onto it, and everything released again.
#include <windows.h>
HRESULT CreateProgramDevice();
HRESULT LoadProgramScene(const wchar_t* meshPath);
void ReleaseProgramGraphics(bool withMouse);

// Turns the device fault switch on for the scope: the next `count` devices
// ("always": every one) are refused, in this process and in the processes
// it starts meanwhile.
#include <string>
class DeviceFault {
public:
    explicit DeviceFault(const wchar_t* count);
    ~DeviceFault();
    DeviceFault(const DeviceFault&) = delete;
    DeviceFault& operator=(const DeviceFault&) = delete;
    // What is left of the count.
    std::wstring Remaining() const;
};
