/*
 * Maps whether a mutex handle was obtained, plus the last error, to a single-instance claim.
 */
#include "app/instance_claim.h"

InstanceClaim ClaimFromMutexResult(bool gotHandle, DWORD lastError)
{
    if (gotHandle)
        return lastError == ERROR_ALREADY_EXISTS ? InstanceClaim::AnotherRuns : InstanceClaim::Alone;
    if (lastError == ERROR_ACCESS_DENIED)
        return InstanceClaim::AnotherRuns;
    return InstanceClaim::Unknown;
}
