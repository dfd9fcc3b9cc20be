/*
 * Reads and writes REG_SZ registry texts for the settings code and opens its keys.
 * ReadRegistryText serves short values with a fixed ceiling, while ReadWholeRegistryText grows its
 * buffer to whatever the value holds; both bound the text by the byte count the registry returned
 * rather than relying on a terminating null. A null key makes the reads return false and the write
 * return at once.
 */
#include "settings/registry_text.h"

#include <cwchar>
#include <vector>

bool ReadRegistryText(HKEY key, const wchar_t* name, size_t limit, wchar_t* out, size_t capacity)
{
    if (key == nullptr)
        return false;
    // Room for one character past the limit and a null, so an over-long
    // text shows itself either by its length or by ERROR_MORE_DATA.
    std::vector<wchar_t> buffer(limit + 2, L'\0');
    DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &bytes) != ERROR_SUCCESS)
        return false;
    // Example with limit 63: the buffer holds 65 characters, so a 64-character text fits with its
    // null and fails the length check, and a longer one fails above with ERROR_MORE_DATA.
    const size_t length = wcsnlen(buffer.data(), bytes / sizeof(wchar_t));
    if (length > limit)
        return false;
    if (capacity == 0)
        return true;
    // Cut to the caller's room: with capacity 16, a 20-character text keeps 15 characters and a
    // null.
    const size_t kept = length < capacity - 1 ? length : capacity - 1;
    wmemcpy(out, buffer.data(), kept);
    out[kept] = L'\0';
    return true;
}

bool ReadWholeRegistryText(HKEY key, const wchar_t* name, std::wstring& out)
{
    if (key == nullptr)
        return false;
    DWORD bytes = 0;
    LONG result = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &bytes);
    std::vector<wchar_t> buffer;
    for (int attempt = 0; attempt < 4 && (result == ERROR_SUCCESS || result == ERROR_MORE_DATA); ++attempt) {
        // One character more than asked for, so an odd byte count and a
        // text without its null still end in one.
        buffer.assign(bytes / sizeof(wchar_t) + 2, L'\0');
        // One character is held back from the room so the last one stays the null that assign put
        // there.
        DWORD room = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
        result = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &room);
        if (result == ERROR_SUCCESS) {
            out.assign(buffer.data(), wcsnlen(buffer.data(), room / sizeof(wchar_t)));
            return true;
        }
        // On ERROR_MORE_DATA the registry has put the size it now needs into room, so the next
        // round sizes for that; after four rounds the read gives up.
        bytes = room;
    }
    return false;
}

void WriteRegistryText(HKEY key, const wchar_t* name, const wchar_t* text)
{
    if (key == nullptr)
        return;
    const DWORD bytes = static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t));
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes);
}

HKEY OpenOrCreateKey(HKEY root, const wchar_t* path)
{
    HKEY key = nullptr;
    // The returned key is the caller's to close with RegCloseKey.
    if (RegOpenKeyExW(root, path, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS)
        return key;
    key = nullptr;
    if (RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return nullptr;
    return key;
}
