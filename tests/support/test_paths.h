#pragma once
#include <string>

// Windows paths of the programs under test and the fixture folder.
std::wstring SkyvaneExePath();
std::wstring DriftglassScrPath();
std::wstring ReloadProbePath();
std::wstring CrashProbePath();
std::wstring DesktopStateProbePath();
std::wstring FixturePath(const wchar_t* relative);

// A fresh, empty folder under the temporary folder.
std::wstring MakeScratchFolder(const wchar_t* name);

void CopyFileOrFail(const std::wstring& from, const std::wstring& to);
void WriteTextFile(const std::wstring& path, const std::string& content);
// The file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);

// Wide text as narrow text for assertion messages (the texts compared are ASCII).
std::string Narrow(const std::wstring& text);
