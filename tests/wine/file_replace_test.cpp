// A file replaced through a temporary file beside it: the new content when
// every step worked, the old content whole and no leftover when one failed.
#include <windows.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/file_replace.h"
#include "tests/support/test_paths.h"

namespace {


// Each case gets a fresh scratch folder, so a file left behind by one case cannot change the
// outcome of the next.
TEST(FileReplace, TheTargetHoldsTheNewContentOrExactlyTheOld)
{
    enum class Before { Nothing, OldContent, OldContentHeldOpen, NoFolder };
    const struct {
        const char* Case;
        Before State;
        bool Replaced;
    } cases[] = {
        {"a new file", Before::Nothing, true},
        {"an old file replaced", Before::OldContent, true},
        // Another program has it open and lets nobody delete it: the move fails.
        {"an old file that cannot be replaced", Before::OldContentHeldOpen, false},
        {"a folder that is not there", Before::NoFolder, false},
    };
    // The same 300000-byte content is written in every case, and it is compared byte for byte
    // wherever the replacement is expected to succeed.
    const std::string fresh(300000, 'n');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::wstring folder = MakeScratchFolder(L"file-replace");
        const std::wstring target = c.State == Before::NoFolder ? folder + L"\\missing\\picture.bmp"
                                                                : folder + L"\\picture.bmp";
        if (c.State == Before::OldContent || c.State == Before::OldContentHeldOpen)
            WriteTextFile(target, "old picture");
        HANDLE holder = INVALID_HANDLE_VALUE;
        // The handle shares only reading, so while it is open nobody may write to or delete the
        // file. It is closed right after the replace call, so the old content can be read back
        // afterwards.
        if (c.State == Before::OldContentHeldOpen)
            holder = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        const bool replaced = ReplaceFileContent(target, fresh.data(), fresh.size());
        if (holder != INVALID_HANDLE_VALUE)
            CloseHandle(holder);
        EXPECT_EQ(c.Replaced, replaced);
        switch (c.State) {
        // With the parent folder missing, nothing at all may appear at the target path.
        case Before::NoFolder: EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(target.c_str())); break;
        case Before::OldContentHeldOpen: EXPECT_EQ("old picture", ReadFileBytes(target)); break;
        case Before::Nothing:
        case Before::OldContent: EXPECT_EQ(fresh, ReadFileBytes(target)); break;
        }
        // Except in the missing-folder case, the folder must list exactly picture.bmp, so any
        // temporary file left beside it fails the case.
        if (c.State != Before::NoFolder) {
            EXPECT_EQ(std::set<std::wstring>{L"picture.bmp"}, NamesInFolder(folder)) << "no temporary file is left";
        }
    }
}

}  // namespace
