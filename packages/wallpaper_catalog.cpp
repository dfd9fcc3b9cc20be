/*
 * Builds the catalog of wallpapers from a folder tree and answers lookups in it.
 * ReadWallpaperCatalog and AddUserWallpapers each run Walk. Walk reads one folder with ReadFolder,
 * appends a tree line for each folder and wallpaper in sorted order, and descends into subfolders
 * up to MaxCatalogFolderDepth levels. It skips a folder already walked, recognised by volume and
 * file index. Wallpaper positions count from 1; a tree line's last field carries that position, or
 * 0 for a folder.
 */
#include "packages/wallpaper_catalog.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <set>
#include <tuple>

namespace {

// FindFirstFileW takes a path past MAX_PATH only in its long form.
std::wstring LongForm(const std::wstring& path)
{
    // Paths under MAX_PATH - 12 characters, and those already in long form, pass unchanged: 247
    // characters stay as they are, 248 get the prefix.
    if (path.size() < MAX_PATH - 12 || path.compare(0, 4, L"\\\\?\\") == 0)
        return path;
    // A UNC path such as \\server\share becomes \\?\UNC\server\share.
    if (path.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

struct FolderEntry {
    std::wstring Name;
    bool IsFolder;
};

std::vector<FolderEntry> ReadFolder(const std::wstring& folder)
{
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(LongForm(folder + L"*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        if (IsWallpaperFolderEntry(found))
            entries.push_back({found.cFileName, true});
        // An entry that passes both tests is walked and listed, as a folder
        // whose name holds ".skvw" is both.
        if (IsWallpaperFileEntry(found))
            entries.push_back({found.cFileName, false});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // StrCmpLogicalW orders digits by value, so "wall2" comes before "wall10". Stable sorting
    // keeps a name listed twice with its folder entry first.
    std::stable_sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return StrCmpLogicalW(a.Name.c_str(), b.Name.c_str()) < 0;
    });
    return entries;
}

// What makes a folder itself, whatever path leads to it: a link or a
// junction back up the tree leads to a folder already walked.
struct FolderIdentity {
    DWORD Volume;
    DWORD IndexHigh;
    DWORD IndexLow;
    bool operator<(const FolderIdentity& other) const
    {
        return std::tie(Volume, IndexHigh, IndexLow) < std::tie(other.Volume, other.IndexHigh, other.IndexLow);
    }
};

// False for a folder already walked; a folder that cannot be opened to ask
// is walked (the depth limit still ends the walk).
bool FirstVisit(std::set<FolderIdentity>& walked, const std::wstring& folder)
{
    HANDLE handle = CreateFileW(LongForm(folder).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return true;
    BY_HANDLE_FILE_INFORMATION information = {};
    const bool known = GetFileInformationByHandle(handle, &information) != FALSE;
    CloseHandle(handle);
    if (!known)
        return true;
    // insert reports false when the identity is already in the set.
    return walked.insert({information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow})
        .second;
}

struct Walker {
    WallpaperCatalog& Catalog;
    const FolderListed& Listed;
    std::set<FolderIdentity> Walked;
};

// depth is the tree indentation, level the distance below the walk's root. They differ for user
// wallpapers, which start at depth 1 under their heading but at level 0.
void Walk(Walker& walker, const std::wstring& folder, const std::wstring& relative, int depth, int level)
{
    WallpaperCatalog& catalog = walker.Catalog;
    const std::vector<FolderEntry> entries = ReadFolder(folder);
    // Called for every folder read, the root included, once its listing is taken.
    if (walker.Listed)
        walker.Listed(folder);
    for (const FolderEntry& entry : entries) {
        if (entry.IsFolder) {
            const std::wstring inner = folder + entry.Name + L"\\";
            // A folder at the depth limit, or already walked, gets neither a tree line nor a walk.
            if (level >= MaxCatalogFolderDepth || !FirstVisit(walker.Walked, inner))
                continue;
            catalog.Tree.push_back({depth, true, entry.Name, 0});
            Walk(walker, inner, relative + entry.Name + L"\\", depth + 1, level + 1);
            continue;
        }
        // Past MaxCatalogWallpapers files are dropped, but folders are still walked and still get
        // their lines.
        if (catalog.Wallpapers.size() >= MaxCatalogWallpapers)
            continue;
        catalog.Wallpapers.push_back({LongForm(folder + entry.Name), relative, WallpaperMenuName(entry.Name)});
        // The size after the push is the new wallpaper's 1-based position.
        catalog.Tree.push_back({depth, false, catalog.Wallpapers.back().Name, static_cast<int>(catalog.Wallpapers.size())});
    }
}

}  // namespace

std::wstring WallpaperMenuName(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L'\\');
    const std::wstring fileName = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // Drops the last five characters, the length of ".skvw": "Forest.skvw" gives "Forest"; a name
    // of five or fewer characters gives an empty name.
    return fileName.size() > 5 ? fileName.substr(0, fileName.size() - 5) : std::wstring();
}

bool IsWallpaperFolderEntry(const WIN32_FIND_DATAW& entry)
{
    // A link or a junction may lead anywhere, back up the tree too.
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 && wcscmp(entry.cFileName, L".") != 0 &&
           wcscmp(entry.cFileName, L"..") != 0;
}

bool IsWallpaperFileEntry(const WIN32_FIND_DATAW& entry)
{
    // Backup tools clear the archive attribute of a file they saved: that
    // file is a wallpaper as much as before. A folder is one only with it.
    const bool folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool archived = (entry.dwFileAttributes & FILE_ATTRIBUTE_ARCHIVE) != 0;
    // ".skvw" may appear anywhere in the name, so "a.skvw.bak" also counts.
    return (!folder || archived) && wcscmp(entry.cFileName, L".") != 0 &&
           wcscmp(entry.cFileName, L"..") != 0 && wcsstr(entry.cFileName, L".skvw") != nullptr;
}

WallpaperCatalog ReadWallpaperCatalog(const std::wstring& root, const FolderListed& listed)
{
    WallpaperCatalog catalog;
    catalog.Root = root;
    Walker walker{catalog, listed, {}};
    // The root is recorded first, so a link back to it is not walked again.
    FirstVisit(walker.Walked, root);
    Walk(walker, root, L"", 0, 0);
    return catalog;
}

void AddUserWallpapers(WallpaperCatalog& catalog, const std::wstring& userRoot, const std::wstring& heading)
{
    catalog.UserRoot = userRoot;
    const size_t wallpapersBefore = catalog.Wallpapers.size();
    const size_t linesBefore = catalog.Tree.size();
    catalog.Tree.push_back({0, true, heading, 0});
    const FolderListed none;
    Walker walker{catalog, none, {}};
    FirstVisit(walker.Walked, userRoot);
    Walk(walker, userRoot, heading + L"\\", 1, 0);
    // With no user wallpapers, the heading and any folder lines added under it are all removed.
    if (catalog.Wallpapers.size() == wallpapersBefore)
        catalog.Tree.resize(linesBefore);
}

const WallpaperEntry* WallpaperAt(const WallpaperCatalog& catalog, int position)
{
    // Position 0, a negative one, or one past the end gives null.
    if (position < 1 || static_cast<size_t>(position) > catalog.Wallpapers.size())
        return nullptr;
    return &catalog.Wallpapers[static_cast<size_t>(position) - 1];
}

int PositionOfWallpaper(const WallpaperCatalog& catalog, const wchar_t* path)
{
    // Comparison ignores case; 0 means the path is not in the catalog.
    for (size_t i = 0; i < catalog.Wallpapers.size(); ++i)
        if (lstrcmpiW(catalog.Wallpapers[i].Path.c_str(), path) == 0)
            return static_cast<int>(i) + 1;
    return 0;
}

// A mesh file in any of the .x forms begins so.
static bool IsDirectXFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char start[4] = {};
    DWORD read = 0;
    // A file shorter than four bytes is not a mesh.
    const bool readAll = ReadFile(file, start, sizeof(start), &read, nullptr) && read == sizeof(start);
    CloseHandle(file);
    return readAll && std::memcmp(start, "xof ", sizeof(start)) == 0;
}

WallpaperLookup FindWallpaperMesh(const std::wstring& path, std::wstring& meshPath)
{
    const DWORD attributes = GetFileAttributesW(LongForm(path).c_str());
    if (path.empty() || attributes == INVALID_FILE_ATTRIBUTES)
        return WallpaperLookup::Missing;
    std::wstring mesh = path;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        const std::wstring folder = path.back() == L'\\' ? path : path + L'\\';
        const std::vector<FolderEntry> entries = ReadFolder(folder);
        // Takes the first file in sorted order; subfolders are not searched.
        const auto file = std::find_if(entries.begin(), entries.end(), [](const FolderEntry& entry) { return !entry.IsFolder; });
        if (file == entries.end())
            return WallpaperLookup::NotAWallpaper;
        mesh = folder + file->Name;
    } else if (std::wcsstr(PathFindFileNameW(path.c_str()), L".skvw") == nullptr) {
        return WallpaperLookup::NotAWallpaper;
    }
    if (!IsDirectXFile(LongForm(mesh)))
        return WallpaperLookup::NotAWallpaper;
    meshPath = LongForm(mesh);
    return WallpaperLookup::Found;
}

int NextWallpaperPosition(int position, int count)
{
    const unsigned next = static_cast<unsigned>(position) + 1u;
    // Wraps past the end: with count 5, position 5 gives 1 and position 3 gives 4; with count 0
    // the result is always 1.
    return next > static_cast<unsigned>(count) ? 1 : static_cast<int>(next);
}

int PreviousWallpaperPosition(int position, int count)
{
    if (count <= 0)
        return 1;
    const unsigned current = static_cast<unsigned>(position);
    // A negative position becomes a huge unsigned value and falls out of range, giving 1; position
    // 1 wraps to count.
    if (current < 1u || current > static_cast<unsigned>(count))
        return 1;
    return current == 1u ? count : position - 1;
}
