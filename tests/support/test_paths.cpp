/*
 * Builds Windows paths for the programs and fixtures under test from Unix path constants such as
 * SKYVANE_EXE_UNIX, mapped onto Wine's Z: drive, and supplies the file helpers the tests use to
 * set up and tear down scratch folders. MakeScratchFolder moves the working folder to the scratch
 * root, clears any earlier copy of the named folder through RemoveTree, and creates it afresh.
 * RemoveTree gathers the tree with ForEachEntry and deletes it in reverse. Copy and write helpers
 * fail the running test through gtest assertions, while the read and walk helpers return empty
 * results when a folder or file is missing.
 */
#include "tests/support/test_paths.h"

#include <windows.h>
#include <shlwapi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

// Wine shows the Unix file system as drive Z:.
std::wstring FromUnixPath(const char* unixPath)
{
    // Each byte becomes one wide character, so the result matches the Unix path only for ASCII
    // paths; "/tmp/a" becomes "Z:\tmp\a".
    std::wstring path = L"Z:";
    for (const char* c = unixPath; *c != '\0'; ++c)
        path += (*c == '/') ? L'\\' : static_cast<wchar_t>(*c);
    return path;
}

std::wstring SkyvaneExePath()
{
    return FromUnixPath(SKYVANE_EXE_UNIX);
}

std::wstring SkyvaneComPath()
{
    return FromUnixPath(SKYVANE_COM_UNIX);
}

std::wstring DriftglassScrPath()
{
    return FromUnixPath(DRIFTGLASS_SCR_UNIX);
}

std::wstring ReloadProbePath()
{
    return FromUnixPath(RELOAD_PROBE_EXE_UNIX);
}

std::wstring CrashProbePath()
{
    return FromUnixPath(CRASH_PROBE_EXE_UNIX);
}

std::wstring D3dxFirstCallProbePath()
{
    return FromUnixPath(D3DX_FIRST_CALL_EXE_UNIX);
}

std::wstring DesktopStateProbePath()
{
    return FromUnixPath(DESKTOP_STATE_EXE_UNIX);
}

std::wstring FixturePath(const wchar_t* relative)
{
    // The relative part is appended as given after one backslash, so it may itself hold
    // backslash-separated subfolders.
    return FromUnixPath(SKYVANE_FIXTURES_UNIX) + L"\\" + relative;
}

std::wstring ShippedLanguageFolder()
{
    return FromUnixPath(SKYVANE_LANG_UNIX);
}

void CopyFolderFiles(const std::wstring& source, const std::wstring& target)
{
    // The result is not checked, so a target that already exists is simply reused.
    CreateDirectoryW(target.c_str(), nullptr);
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((source + L"\\*").c_str(), &entry);
    // An ASSERT in a void helper returns only from this helper; the calling test is marked failed
    // but keeps running.
    ASSERT_NE(INVALID_HANDLE_VALUE, search) << "nothing to copy at " << Narrow(source);
    do {
        // "." and ".." carry the directory attribute, so they are skipped together with real
        // subfolders, and nothing is copied recursively.
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            CopyFileOrFail(source + L"\\" + entry.cFileName, target + L"\\" + entry.cFileName);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

void CopyLanguageFiles(const std::wstring& installFolder)
{
    CopyFolderFiles(ShippedLanguageFolder(), installFolder + L"\\Lang");
}

// A missing or unreadable folder yields no visits at all rather than a failure.
void ForEachEntry(const std::wstring& folder, const std::function<void(const FolderEntry&)>& visit)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        // Size joins the two 32-bit halves; nFileSizeHigh 1 and nFileSizeLow 5 give 4294967301.
        const FolderEntry entry = {folder + L"\\" + name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                                   found.dwFileAttributes,
                                   (static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow};
        visit(entry);
        // Recursing right after the visit gives pre-order, which RemoveTree relies on when it
        // walks the list backwards.
        if (entry.IsFolder)
            ForEachEntry(entry.Path, visit);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Only the folder's own level is listed; the set keeps names sorted and holds each once.
std::set<std::wstring> NamesInFolder(const std::wstring& folder)
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (lstrcmpW(found.cFileName, L".") != 0 && lstrcmpW(found.cFileName, L"..") != 0)
            names.insert(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// Failed deletions are not reported; a folder that does not exist yields no entries, and the final
// RemoveDirectoryW then simply fails.
void RemoveTree(const std::wstring& folder)
{
    std::vector<FolderEntry> entries;
    ForEachEntry(folder, [&](const FolderEntry& entry) { entries.push_back(entry); });
    // Backwards, everything a folder holds goes before the folder itself.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->IsFolder)
            RemoveDirectoryW(entry->Path.c_str());
        else
            DeleteFileW(entry->Path.c_str());
    }
    RemoveDirectoryW(folder.c_str());
}

// GetTempPathW returns its path with a trailing backslash, which is why "skyvane-tests" is
// appended directly. The create is checked with EXPECT, so a failure is reported but the path is
// still returned.
std::wstring MakeScratchFolder(const wchar_t* name)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring root = std::wstring(temp) + L"skyvane-tests";
    CreateDirectoryW(root.c_str(), nullptr);
    const std::wstring folder = root + L"\\" + name;
    // A folder that is still the working folder cannot be removed.
    SetCurrentDirectoryW(root.c_str());
    RemoveTree(folder);
    EXPECT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << "cannot create " << std::string(folder.begin(), folder.end());
    return folder;
}

// Example: temp "C:\temp\" (8) plus "skyvane-tests\" (14) plus start "long" (4) gives 26 used; for
// length 40, fourteen 'i's are added, making the whole path 40 characters. When length is not
// above used, the EXPECT fails and a single 'i' is added.
std::wstring ScratchFolderNameOfLength(const wchar_t* start, size_t length)
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const size_t used = std::wstring(temp).size() + std::wstring(L"skyvane-tests\\").size() + wcslen(start);
    EXPECT_LT(used, length);
    return start + std::wstring(length > used ? length - used : 1, L'i');
}

void CopyFileOrFail(const std::wstring& from, const std::wstring& to)
{
    ASSERT_TRUE(CopyFileW(from.c_str(), to.c_str(), FALSE))
        << "copy failed: " << std::string(from.begin(), from.end()) << " error " << GetLastError();
}

void WriteTextFile(const std::wstring& path, const std::string& content)
{
    // CREATE_ALWAYS truncates an existing file, and share mode 0 keeps others out of it until it
    // is closed.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
}

std::string ReadFileBytes(const std::wstring& path)
{
    std::string content;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return content;
    char buffer[65536];
    DWORD read = 0;
    // Reads in 64 KiB blocks until ReadFile fails or reports zero bytes, which marks the end of
    // the file.
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        content.append(buffer, read);
    CloseHandle(file);
    return content;
}

std::string Narrow(const std::wstring& text)
{
    // Each wide character is cut to one byte.
    return std::string(text.begin(), text.end());
}

std::string AsUtf8(const std::wstring& text)
{
    // A zero-length input makes WideCharToMultiByte fail, so empty text returns before either
    // call.
    if (text.empty())
        return "";
    // The first call, with no buffer, only measures; the second fills the string. Because the
    // length is passed explicitly, no terminating null is counted or written.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                          nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0], bytes, nullptr, nullptr);
    return utf8;
}
