/*
 * Formats wide text into a buffer without writing past its capacity.
 */
#include "screensaver/bounded_text.h"

#include <cstdarg>
#include <cwchar>

void FormatText(wchar_t* out, size_t capacity, const wchar_t* format, ...)
{
    if (capacity == 0)
        return;
    va_list arguments;
    va_start(arguments, format);
    vswprintf(out, capacity, format, arguments);
    va_end(arguments);
    // The last slot is set to null whatever vswprintf wrote.
    out[capacity - 1] = L'\0';
}
