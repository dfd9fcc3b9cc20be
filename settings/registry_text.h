// Reading and writing the registry's REG_SZ texts.
#pragma once
#include <windows.h>

#include <string>

// Reads a text value of at most `limit` characters into `out` (cut to its
// capacity). False when the value is missing, unreadable or longer than the
// limit. The stored type is not checked, and a text stored without its
// terminating null reads the same.
bool ReadRegistryText(HKEY key, const wchar_t* name, size_t limit, wchar_t* out, size_t capacity);

// Reads a text value whole, however long: its size is asked first (and
// again when it grew in between). False when the value is missing or
// unreadable. As above, the type is not checked and a missing terminating
// null reads the same.
bool ReadWholeRegistryText(HKEY key, const wchar_t* name, std::wstring& out);

// Writes a REG_SZ with its terminating null; failures are ignored.
void WriteRegistryText(HKEY key, const wchar_t* name, const wchar_t* text);

// Opens the key with full access, creating it when the open fails. Null
// when neither works.
HKEY OpenOrCreateKey(HKEY root, const wchar_t* path);
