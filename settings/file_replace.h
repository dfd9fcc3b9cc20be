// Writing a file so that a power cut or a full disk never leaves it half
// written: the new content goes to a file beside the target, is flushed to
// the disk, and only then takes the target's name in one move.
#pragma once
#include <windows.h>

#include <string>

// The name a new version of `target` is written under before it is moved
// into place: in the same folder, so that the move stays on one volume.
std::wstring TemporaryPathBeside(const std::wstring& target);

// Flushes the written `temporary` to the disk and moves it over `target`
// (write-through). On failure the temporary file is deleted and `target` is
// left exactly as it was; the last error is the failed call's.
bool MoveIntoPlace(const std::wstring& temporary, const std::wstring& target);

// The whole of `bytes` as the new content of `target`, through a temporary
// file and MoveIntoPlace. False, with `target` untouched, when any step fails.
bool ReplaceFileContent(const std::wstring& target, const void* bytes, size_t size);
