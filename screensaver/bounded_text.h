#pragma once
#include <cstddef>

// Formats into a buffer of `capacity` characters; longer text is cut at the
// buffer's end and the result always ends in a null.
void FormatText(wchar_t* out, size_t capacity, const wchar_t* format, ...);
