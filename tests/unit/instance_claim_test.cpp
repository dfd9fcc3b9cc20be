#include <gtest/gtest.h>

#include "app/instance_claim.h"

namespace {

// What CreateMutexW can give for the instance mutex, and what it means. A
// Skyvane started with other rights (an elevated one, seen from the user's
// start) owns a mutex the user's process may not open: CreateMutexW then
// gives no handle and access denied, and that is another Skyvane running.
TEST(InstanceClaim, MutexResultDecidesWhetherAnotherSkyvaneRuns)
{
    const struct {
        const char* Case;
        bool GotHandle;
        DWORD LastError;
        InstanceClaim Expected;
    } cases[] = {
        {"made by this process", true, ERROR_SUCCESS, InstanceClaim::Alone},
        {"made, with a stale error of no meaning", true, ERROR_FILE_NOT_FOUND, InstanceClaim::Alone},
        {"opened: another Skyvane of the same rights", true, ERROR_ALREADY_EXISTS, InstanceClaim::AnotherRuns},
        {"there but not to be opened: another Skyvane of other rights", false, ERROR_ACCESS_DENIED,
         InstanceClaim::AnotherRuns},
        {"the name taken by another kind of object", false, ERROR_INVALID_HANDLE, InstanceClaim::Unknown},
        {"no handle for want of resources", false, ERROR_NOT_ENOUGH_MEMORY, InstanceClaim::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<int>(c.Expected), static_cast<int>(ClaimFromMutexResult(c.GotHandle, c.LastError)))
            << c.Case;
}

}  // namespace
