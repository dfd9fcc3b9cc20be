// The two settings that live in the system's keys and are written the
// moment they change: the autostart entry and the screen saver.
#pragma once
#include <windows.h>

#include <string>

static const wchar_t RunKeyPath[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
static const wchar_t DesktopKeyPath[] = L"Control Panel\\Desktop";

// Writes the Run value `Skyvane` for the install folder's Skyvane.exe, with
// "-z" (start switched off) or "-a" (start after a delay), or deletes it. False when the Run key cannot be opened or the value not
// written.
bool SetAutostart(bool shutdownMode, bool remove);

// The short path of Driftglass.scr in the system folder, the form the
// system's screen-saver setting takes. Empty when the file is not there.
std::wstring ScreensaverPath();

// The name the screen saver's short path has on a system with 8.3 names.
std::wstring ClassicScreensaverPath();

// Registers the screen saver (on) or removes the registration. Registering
// fails, writing nothing, when the system folder holds no Driftglass.scr.
bool SetScreensaver(bool on);
