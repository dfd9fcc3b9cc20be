// Whether this start is the only Skyvane, read from what CreateMutexW gave
// for the instance mutex.
#pragma once
#include <windows.h>

enum class InstanceClaim {
    Alone,          // the mutex is this process's: run
    AnotherRuns,    // another Skyvane holds it: wake that one and leave
    Unknown,        // the mutex could not be made for another reason: run without it
};

// `gotHandle`: CreateMutexW returned a handle; `lastError`: GetLastError()
// right after it. A mutex that exists but cannot be opened (access denied:
// it belongs to a Skyvane running with other rights) is another Skyvane.
InstanceClaim ClaimFromMutexResult(bool gotHandle, DWORD lastError);
