#include "importer/model_folder.h"

#include <windows.h>

#include <cwchar>

bool ReferenceStaysInFolder(const std::wstring& reference)
{
    if (reference.empty() || reference[0] == L'\\' || reference[0] == L'/')
        return false;
    // A colon anywhere is a drive ("C:x" is relative to C:'s own working
    // folder) or an alternate data stream.
    if (reference.find(L':') != std::wstring::npos)
        return false;
    // Windows drops trailing dots and blanks from a name, so "..." and
    // ".. " climb like "..". A path may climb back out of a folder it went
    // into, never above where it started.
    size_t depth = 0;
    size_t start = 0;
    while (start <= reference.size()) {
        size_t end = reference.find_first_of(L"\\/", start);
        if (end == std::wstring::npos)
            end = reference.size();
        const std::wstring part = reference.substr(start, end - start);
        for (wchar_t c : part)
            if (c < 0x20)
                return false;
        const bool climbs = !part.empty() && part != L"." && part.find_first_not_of(L". ") == std::wstring::npos;
        if (climbs && depth == 0)
            return false;
        if (climbs)
            --depth;
        else if (!part.empty() && part != L".")
            ++depth;
        start = end + 1;
    }
    return depth > 0;
}

std::wstring FullPathOf(const std::wstring& path)
{
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    while (size > 0) {
        std::wstring full(size, L'\0');
        const DWORD length = GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
        if (length == 0)
            break;
        if (length < size) {
            full.resize(length);
            return full;
        }
        size = length;
    }
    return path;
}

namespace {

bool IsLink(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Where a path really is once every link on the way is followed, or empty
// when it cannot be opened (a missing file is simply not read later).
std::wstring FinalPathOf(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::wstring();
    std::wstring final;
    DWORD size = GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED);
    while (size > 0) {
        final.assign(size, L'\0');
        const DWORD length = GetFinalPathNameByHandleW(file, &final[0], size, FILE_NAME_NORMALIZED);
        if (length == 0) {
            final.clear();
            break;
        }
        if (length < size) {
            final.resize(length);
            break;
        }
        size = length;
    }
    CloseHandle(file);
    return final;
}

bool StartsWithFolder(const std::wstring& path, const std::wstring& folder)
{
    const std::wstring below = folder.empty() || folder.back() == L'\\' ? folder : folder + L"\\";
    return path.size() > below.size() && _wcsnicmp(path.c_str(), below.c_str(), below.size()) == 0;
}

}  // namespace

std::wstring ResolveInModelFolder(const std::wstring& folder, const std::wstring& reference)
{
    if (!ReferenceStaysInFolder(reference))
        return std::wstring();
    std::wstring joined = folder + L"\\" + reference;
    for (wchar_t& c : joined)
        if (c == L'/')
            c = L'\\';
    const std::wstring full = FullPathOf(joined);
    if (!StartsWithFolder(full, folder))
        return std::wstring();
    // Every folder on the way down, and the file itself, is no link.
    for (size_t at = folder.size() + 1; at <= full.size(); ++at)
        if ((at == full.size() || full[at] == L'\\') && IsLink(full.substr(0, at)))
            return std::wstring();
    // And where the file really is still lies inside where the folder really is.
    const std::wstring finalFile = FinalPathOf(full);
    const std::wstring finalFolder = finalFile.empty() ? std::wstring() : FinalPathOf(folder);
    if (!finalFile.empty() && !finalFolder.empty() && !StartsWithFolder(finalFile, finalFolder))
        return std::wstring();
    return full;
}

std::string OutsideModelFolder(const std::string& what, bool leftOut)
{
    return what + " lies outside the model's folder" + (leftOut ? " and is left out" : "") +
           "; the importer reads only the files of the model's own folder";
}
