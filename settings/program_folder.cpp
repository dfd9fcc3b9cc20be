#include "settings/program_folder.h"

#include <windows.h>

static std::wstring g_namedProgramFolder;

// GetModuleFileNameW cuts without saying so except by filling the buffer:
// a path that fills it is asked again with twice the room.
std::wstring ProgramFilePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::wstring();
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= 32768)
            return std::wstring();
        path.resize(path.size() * 2);
    }
}

std::wstring ProgramFolder()
{
    if (!g_namedProgramFolder.empty())
        return g_namedProgramFolder;
    std::wstring folder = ProgramFilePath();
    const size_t slash = folder.find_last_of(L'\\');
    folder.resize(slash == std::wstring::npos ? 0 : slash);
    return folder;
}

void SetProgramFolder(const std::wstring& folder)
{
    g_namedProgramFolder = folder;
}
