// Every input the fuzz driver once crashed the program with, run again
// through the same loaders: each is now turned away or loaded, and the
// process lives on. And what becomes of a run when memory runs out.
#include <gtest/gtest.h>

#include <new>
#include <set>
#include <string>

#include "tests/fuzz/hostile_inputs.h"
#include "tests/support/allocation_watch.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/test_paths.h"

namespace {

struct HostileCase {
    HostileKind Kind;
    const wchar_t* File;  // under the fixtures' "hostile" folder
    bool Loads;
    const char* What;
};

const HostileCase Cases[] = {
    // The good inputs the fuzzing starts from, so a runner that loads
    // nothing cannot pass.
    {HostileKind::Mesh, L"good\\cube.x", true, "the test cube"},
    {HostileKind::Mesh, L"good\\cube-compressed.x", true, "the test cube, compressed"},
    {HostileKind::Descriptor, L"good\\wp_data.ini", true, "a descriptor with stops and captions"},
    {HostileKind::Image, L"good\\texture.bmp", true, "a small bitmap"},
    {HostileKind::Settings, L"good\\settings.txt", true, "every option at its default"},
    // Compressed meshes that D3DX's own decompressor wrote past its buffers
    // with: now expanded by the program, and refused.
    {HostileKind::Mesh, L"mesh\\compressed-block-size-wrong.x", false, "a block inflating to less than it says"},
    {HostileKind::Mesh, L"mesh\\compressed-block-short.x", false, "a block cut short"},
    {HostileKind::Mesh, L"mesh\\compressed-block-past-end.x", false, "a block reaching past the file's end"},
    {HostileKind::Mesh, L"mesh\\compressed-block-without-mark.x", false, "a block without its \"CK\" mark"},
    {HostileKind::Mesh, L"mesh\\compressed-deflate-distance-too-far.x", false, "a match reaching before the data"},
    // Headers asking for more than any mesh, or than the file's blocks can
    // give: refused before anything is allocated for them.
    {HostileKind::Mesh, L"mesh\\compressed-header-asks-4gb.x", false, "a header asking for 4 GB"},
    {HostileKind::Mesh, L"mesh\\compressed-header-asks-more-than-its-blocks-give.x", false,
     "a header asking for 200 MB of 282 bytes"},
};

class HostileInput : public ::testing::Test {
protected:
    void SetUp() override { work_ = MakeScratchFolder(L"hostile"); }
    void TearDown() override
    {
        EndHostileRuns();
        ClearSkyvaneRegistry();
    }
    std::wstring work_;
};

TEST_F(HostileInput, EachKeptInputIsTurnedAwayOrLoadedAndTheProcessLivesOn)
{
    MessageBoxWatcher boxes(GetCurrentProcessId());
    for (const HostileCase& c : Cases) {
        const std::wstring file = FixturePath((std::wstring(L"hostile\\") + c.File).c_str());
        const HostileOutcome outcome = RunHostileInput(c.Kind, file, work_ + L"\\" + std::to_wstring(&c - Cases));
        EXPECT_EQ(c.Loads, outcome.Loaded) << HostileKindName(c.Kind) << " " << Narrow(c.File) << " (" << c.What
                                           << "): " << outcome.Note;
    }
}

// Out of memory on the way. LoadScene answers it with E_OUTOFMEMORY, a
// refusal; anywhere else the exception leaves the run, as it would end the
// program, for the fuzz driver to keep as the crash it is.
TEST_F(HostileInput, AnAllocationRefusedInTheSceneLoaderIsARefusalAndAnyOtherLeavesTheRun)
{
    const struct {
        HostileKind Kind;
        const wchar_t* File;
        size_t Bytes;  // every allocation of this size is refused
        bool Leaves;
        const char* What;
    } cases[] = {
        {HostileKind::Descriptor, L"good\\wp_data.ini", 16384 * sizeof(wchar_t), false,
         "the scene loader's buffer for a descriptor section"},
        {HostileKind::Settings, L"good\\settings.txt", 65 * sizeof(wchar_t), true,
         "the settings reader's buffer for an option's text of at most 63 characters"},
    };
    MessageBoxWatcher boxes(GetCurrentProcessId());
    for (const auto& c : cases) {
        const std::wstring file = FixturePath((std::wstring(L"hostile\\") + c.File).c_str());
        const std::wstring work = work_ + L"\\memory-" + std::to_wstring(&c - cases);
        HostileOutcome outcome;
        bool left = false;
        size_t refused = 0;
        {
            const AllocationWatch watch(c.Bytes, c.Bytes);
            try {
                outcome = RunHostileInput(c.Kind, file, work);
            } catch (const std::bad_alloc&) {
                left = true;
            }
            refused = watch.Refused();
        }
        EXPECT_GE(refused, 1u) << c.What << ": " << c.Bytes << " bytes were asked for";
        EXPECT_EQ(c.Leaves, left) << c.What << ": " << (left ? "std::bad_alloc left the run" : outcome.Note);
        EXPECT_FALSE(outcome.Loaded) << c.What;
    }
    EXPECT_TRUE(boxes.Seen().empty());
}

// A fixture that is not in the table would never be run again.
TEST_F(HostileInput, EveryKeptInputIsInTheTable)
{
    std::set<std::wstring> listed;
    for (const HostileCase& c : Cases)
        listed.insert(c.File);
    const std::wstring root = FixturePath(L"hostile");
    ForEachEntry(root, [&](const FolderEntry& entry) {
        if (entry.IsFolder)
            return;
        const std::wstring relative = entry.Path.substr(root.size() + 1);
        EXPECT_EQ(1u, listed.count(relative)) << Narrow(relative) << " is kept but never run";
    });
}

}  // namespace
