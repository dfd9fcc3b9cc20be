/*
 * Builds a wallpaper package in a work folder named "~<leaf>.importing-<process id>" beside the
 * target, and only then puts it in place. Textures are written as PNG under the names
 * TextureFileNames gives, and the descriptor as wp_data.ini with a UTF-16 byte order mark. The
 * mesh is written as mesh.part and renamed to Name.skvw once everything else is on disk. An
 * earlier package is moved aside to "~<leaf>.replaced-<process id>", the work folder is renamed to
 * the target, and the old package is then removed, or moved back if that rename fails. Each
 * failure after the work folder exists removes it with RemoveFolderTree.
 */
#include "importer/package_writer.h"

#include <windows.h>
#include <cstdio>
#include <set>

#include "importer/image_files.h"
#include "importer/x_file_writer.h"
#include "settings/file_replace.h"

namespace {

// Creates a folder and any missing parents, parents first: for "C:\a\b" it makes "C:\a", then
// "C:\a\b". Recursion stops at a slash within the first three characters, so a drive root such as
// "C:\" is never created; a path that exists as a file gives false.
bool MakeFolders(const std::wstring& folder)
{
    if (folder.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const size_t slash = folder.find_last_of(L"\\/");
    if (slash != std::wstring::npos && slash > 2 && !MakeFolders(folder.substr(0, slash)))
        return false;
    // ERROR_ALREADY_EXISTS, as when another process made the folder after the check above, counts
    // as success.
    return CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// A folder Skyvane would take for a wallpaper package: it holds a mesh.
bool HoldsWallpaper(const std::wstring& folder)
{
    WIN32_FIND_DATAW entry;
    // The pattern matches any entry whose name contains ".skvw", a finished Name.skvw mesh among
    // them.
    HANDLE search = FindFirstFileW((folder + L"\\*.skvw*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

bool IsEmptyFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    // A folder that cannot be searched is taken as empty.
    if (search == INVALID_HANDLE_VALUE)
        return true;
    bool empty = true;
    do {
        if (wcscmp(entry.cFileName, L".") != 0 && wcscmp(entry.cFileName, L"..") != 0)
            empty = false;
    } while (empty && FindNextFileW(search, &entry));
    FindClose(search);
    return empty;
}

std::string SystemText(DWORD code)
{
    // The system's text for the code, trimmed of its closing newline, spaces and period so it fits
    // inside a sentence; "error <code>" when the system has no text for it.
    char text[256] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text, nullptr);
    std::string s = text;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '.'))
        s.pop_back();
    return s.empty() ? "error " + std::to_string(code) : s;
}

// The textures, the descriptor and the mesh, written into the folder that
// becomes the package.
bool FillWorkFolder(const std::wstring& work, const PackageContent& content, std::vector<std::string>& warnings,
                    std::string& error)
{
    const ImportedModel& model = *content.Model;
    // The same name list, with failed textures cleared, goes to XMeshText, so the mesh names only
    // the files that were written.
    std::vector<std::string> textures = TextureFileNames(model);
    for (size_t i = 0; i < model.Images.size(); ++i)
        if (!WritePngFile(work + L"\\" + FromUtf8(textures[i]), model.Images[i])) {
            warnings.push_back("texture " + model.Images[i].Name.substr(0, 80) + " could not be written");
            textures[i].clear();
        }
    // A leading U+FEFF marks the descriptor as UTF-16; the size passed is in bytes.
    const std::wstring descriptor = L"\xFEFF" + content.Descriptor;
    if (!ReplaceFileContent(work + L"\\wp_data.ini", descriptor.data(), descriptor.size() * sizeof(wchar_t))) {
        error = "the scene descriptor cannot be written: " + SystemText(GetLastError());
        return false;
    }
    // Every file goes through a flushed temporary file of its own; the mesh
    // gets its wallpaper name last, so an interrupted import never leaves a
    // file Skyvane would list.
    const std::string mesh = XMeshText(model, textures);
    if (!ReplaceFileContent(work + L"\\mesh.part", mesh.data(), mesh.size())) {
        error = "the mesh cannot be written: " + SystemText(GetLastError());
        return false;
    }
    return true;
}

}  // namespace

bool RemoveFolderTree(const std::wstring& folder)
{
    // A junction or a symbolic link is removed as the link it is: what it
    // points at is someone else's and stays whole.
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        RemoveDirectoryW(folder.c_str());
        return GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
    }
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (wcscmp(entry.cFileName, L".") == 0 || wcscmp(entry.cFileName, L"..") == 0)
                continue;
            const std::wstring path = folder + L"\\" + entry.cFileName;
            // A linked directory inside the tree is removed as a link and never entered, so
            // nothing it points at is deleted.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                RemoveDirectoryW(path.c_str());
            else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveFolderTree(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    // Runs after the contents, because RemoveDirectoryW only removes an empty folder. Success is
    // judged by whether the folder is still there, not by what the calls return.
    RemoveDirectoryW(folder.c_str());
    return GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> TextureFileNames(const ImportedModel& model)
{
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (size_t i = 0; i < model.Images.size(); ++i) {
        // For "maps/Deck Plate.jpg" the folder part and extension are cut, leaving "Deck Plate",
        // and the space is dropped, giving "DeckPlate.png".
        std::string stem = model.Images[i].Name;
        // A data: URI is no name at all.
        if (stem.compare(0, 5, "data:") == 0)
            stem.clear();
        const size_t slash = stem.find_last_of("\\/");
        if (slash != std::string::npos)
            stem.erase(0, slash + 1);
        const size_t dot = stem.find_last_of('.');
        if (dot != std::string::npos)
            stem.erase(dot);
        std::string safe;
        for (char c : stem)
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
                safe += c;
        // An empty stem, such as a data: URI leaves, or one over 40 characters becomes
        // "texture<i>".
        if (safe.empty() || safe.size() > 40)
            safe = "texture" + std::to_string(i);
        std::string name = safe + ".png";
        // A repeated name gets "_2", "_3" and so on, so a second "DeckPlate" becomes
        // "DeckPlate_2.png".
        for (int n = 2; taken.count(name) != 0; ++n)
            name = safe + "_" + std::to_string(n) + ".png";
        taken.insert(name);
        names.push_back(name);
    }
    return names;
}

PackageWriteResult WritePackage(const std::wstring& folder, const PackageContent& content)
{
    PackageWriteResult result;
    const size_t slash = folder.find_last_of(L"\\/");
    const std::wstring parent = slash == std::wstring::npos ? L"." : folder.substr(0, slash);
    const std::wstring leaf = folder.substr(slash == std::wstring::npos ? 0 : slash + 1);
    const DWORD existing = GetFileAttributesW(folder.c_str());
    // An existing target is taken over only when it is a folder holding a wallpaper mesh or
    // nothing at all; a file or a folder of other things is refused.
    if (existing != INVALID_FILE_ATTRIBUTES &&
        (!(existing & FILE_ATTRIBUTE_DIRECTORY) || (!HoldsWallpaper(folder) && !IsEmptyFolder(folder)))) {
        result.Error = "the folder " + ToUtf8(folder) + " already exists and is not a wallpaper package; choose another name";
        return result;
    }
    if (!MakeFolders(parent)) {
        result.Error = "the folder " + ToUtf8(parent) + " cannot be created: " + SystemText(GetLastError());
        return result;
    }
    // The process id keeps two importers writing the same package from sharing a work folder.
    const std::wstring suffix = std::to_wstring(GetCurrentProcessId());
    const std::wstring work = parent + L"\\~" + leaf + L".importing-" + suffix;
    // Clears any work folder left by a killed earlier run that had the same id.
    RemoveFolderTree(work);
    if (!CreateDirectoryW(work.c_str(), nullptr)) {
        result.Error = "the folder " + ToUtf8(parent) + " cannot be written to: " + SystemText(GetLastError());
        return result;
    }
    auto fail = [&](const std::string& error) {
        RemoveFolderTree(work);
        result.Error = error;
        return result;
    };

    // Out of memory on the way, the half-written folder goes too.
    std::string filling;
    // An exception while writing removes the work folder and is passed on unchanged.
    try {
        if (!FillWorkFolder(work, content, result.Warnings, filling))
            return fail(filling);
    } catch (...) {
        RemoveFolderTree(work);
        throw;
    }
    const std::wstring meshName = content.Name + L".skvw";
    if (!MoveFileExW((work + L"\\mesh.part").c_str(), (work + L"\\" + meshName).c_str(), MOVEFILE_WRITE_THROUGH))
        return fail("the mesh cannot be named: " + SystemText(GetLastError()));

    const std::wstring old = parent + L"\\~" + leaf + L".replaced-" + suffix;
    const bool replacing = existing != INVALID_FILE_ATTRIBUTES;
    // The earlier package steps aside only now that the new one is whole,
    // and comes back if the new one cannot take its place.
    if (replacing && !MoveFileExW(folder.c_str(), old.c_str(), MOVEFILE_WRITE_THROUGH))
        return fail("the earlier package " + ToUtf8(folder) + " cannot be replaced: " + SystemText(GetLastError()));
    if (!MoveFileExW(work.c_str(), folder.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        // The earlier package is moved back under its own name when the new one cannot take its
        // place.
        if (replacing)
            MoveFileExW(old.c_str(), folder.c_str(), MOVEFILE_WRITE_THROUGH);
        return fail("the package cannot be put in place: " + SystemText(error));
    }
    // The old package is removed only after the new one is in place.
    if (replacing)
        RemoveFolderTree(old);
    result.Ok = true;
    result.MeshPath = folder + L"\\" + meshName;
    return result;
}
