#pragma once
#include <windows.h>

// The guard: Skyvane.exe started again with "-guard <process id>". It waits
// on the running program's process and, when that ends without having given
// the desktop back (a crash, a kill), gives it back from the restore record.
// It takes no part in the single-instance rule and shows no window.
bool IsGuardCommand(const wchar_t* arguments);
int RunGuard(const wchar_t* arguments);

// Starts the guard for this process; nothing happens when it cannot start.
void StartGuard();

// A record left by a run that did not end well: everything back first.
void GiveBackAfterBadEnd();
