#pragma once
#include <windows.h>

// The box of a failure the screen saver cannot run past, offering to mail a
// report. `code` is the failed call's own result, not the thread's last
// error, which the registry functions do not set.
void ReportFatalError(const wchar_t* text, LONG code);
