#pragma once
#include <windows.h>

#include <functional>
#include <set>
#include <string>

// The Windows path of a Unix path: Wine shows the Unix file system as Z:.
std::wstring FromUnixPath(const char* unixPath);

// Windows paths of the programs under test and the fixture folder.
std::wstring SkyvaneExePath();
std::wstring SkyvaneComPath();
std::wstring DriftglassScrPath();
std::wstring ReloadProbePath();
std::wstring CrashProbePath();
// A console program that makes the first float-taking D3DX calls of its process.
std::wstring D3dxFirstCallProbePath();
std::wstring DesktopStateProbePath();
std::wstring FixturePath(const wchar_t* relative);
// A Unix path as Wine shows it, on drive Z:.
std::wstring FromUnixPath(const char* unixPath);

// The files (not the folders) of `source`, copied into `target`, which is
// made when missing.
void CopyFolderFiles(const std::wstring& source, const std::wstring& target);

// The language files as the program ships them, and a copy of them in the
// "Lang" folder of an install folder.
std::wstring ShippedLanguageFolder();
void CopyLanguageFiles(const std::wstring& installFolder);

// One entry of a folder walk: its full path, as the walk found it.
struct FolderEntry {
    std::wstring Path;
    bool IsFolder;
    DWORD Attributes;
    ULONGLONG Size;
};

// Every file and folder under `folder` ("." and ".." left out), depth first
// in the order the file system lists them: a folder's own entry comes just
// before what it holds.
void ForEachEntry(const std::wstring& folder, const std::function<void(const FolderEntry&)>& visit);

// The names of the files and folders right in `folder` ("." and ".." left out).
std::set<std::wstring> NamesInFolder(const std::wstring& folder);

// Removes `folder` and everything under it.
void RemoveTree(const std::wstring& folder);

// A fresh, empty folder under the temporary folder.
std::wstring MakeScratchFolder(const wchar_t* name);

// The name, beginning with `start`, that makes a scratch folder's whole
// path `length` characters long.
std::wstring ScratchFolderNameOfLength(const wchar_t* start, size_t length);

void CopyFileOrFail(const std::wstring& from, const std::wstring& to);
void WriteTextFile(const std::wstring& path, const std::string& content);
// The file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);

// Wide text as narrow text for assertion messages (the texts compared are ASCII).
std::string Narrow(const std::wstring& text);
// Wide text as UTF-8, as Skyvane.com writes it to a pipe.
std::string AsUtf8(const std::wstring& text);
