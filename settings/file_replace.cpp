/*
 * Replaces a file's content by writing it whole to a temporary beside the target, flushing it to
 * disk, then renaming it over the target. The target itself is touched only by that final rename.
 * On failure the temporary is deleted, and the last error stays that of the call which failed.
 */
#include "settings/file_replace.h"

std::wstring TemporaryPathBeside(const std::wstring& target)
{
    // One writer at a time per target: the process id keeps two programs
    // writing the same file from sharing a temporary name.
    return target + L"." + std::to_wstring(GetCurrentProcessId()) + L".new";
}

static bool FlushToDisk(const std::wstring& path)
{
    // The temporary is reopened with no sharing, so the flush covers every write made through the
    // handle that was closed before.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = FlushFileBuffers(file) != FALSE;
    // CloseHandle may overwrite the last error, so the flush's error is put back after it.
    const DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error);
    return flushed;
}

bool MoveIntoPlace(const std::wstring& temporary, const std::wstring& target)
{
    if (FlushToDisk(temporary) &&
        MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // The failing call's error is kept across DeleteFileW for the caller.
    const DWORD error = GetLastError();
    DeleteFileW(temporary.c_str());
    SetLastError(error);
    return false;
}

static bool WriteWhole(HANDLE file, const void* bytes, size_t size)
{
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        // WriteFile takes a DWORD count, so writes go in pieces of at most 2^30 bytes: 3.5 GiB
        // becomes three full pieces and one half piece. A short write counts as failure.
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, next, chunk, &written, nullptr) || written != chunk)
            return false;
        next += written;
        size -= written;
    }
    return true;
}

bool ReplaceFileContent(const std::wstring& target, const void* bytes, size_t size)
{
    const std::wstring temporary = TemporaryPathBeside(target);
    // CREATE_ALWAYS empties any temporary left by an earlier run that had the same process id.
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool written = WriteWhole(file, bytes, size);
    const DWORD error = GetLastError();
    // The handle must be closed before MoveIntoPlace, whose flush opens the file with no sharing.
    CloseHandle(file);
    if (!written) {
        DeleteFileW(temporary.c_str());
        SetLastError(error);
        return false;
    }
    return MoveIntoPlace(temporary, target);
}
