#pragma once
#include <string>

// The Windows path of a Unix path: Wine shows the Unix file system as Z:.
std::wstring FromUnixPath(const char* unixPath);

// Windows paths of the programs under test and the fixture folder.
std::wstring SkyvaneExePath();
std::wstring DriftglassScrPath();
std::wstring ReloadProbePath();
std::wstring CrashProbePath();
std::wstring DesktopStateProbePath();
std::wstring FixturePath(const wchar_t* relative);
// A Unix path as Wine shows it, on drive Z:.
std::wstring FromUnixPath(const char* unixPath);

// A fresh, empty folder under the temporary folder.
std::wstring MakeScratchFolder(const wchar_t* name);

void CopyFileOrFail(const std::wstring& from, const std::wstring& to);
void WriteTextFile(const std::wstring& path, const std::string& content);

// Wide text as narrow text for assertion messages (the texts compared are ASCII).
std::string Narrow(const std::wstring& text);
