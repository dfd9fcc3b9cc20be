// The sizes a compressed mesh's header gives, checked before anything is
// allocated for them: edge values of both builds' arithmetic, and the good
// test cube with its header changed.
#include <gtest/gtest.h>

#include <cstdint>

#include "packages/compressed_mesh.h"
#include "tests/support/allocation_watch.h"
#include "tests/support/test_paths.h"

namespace {

struct SizeCase {
    const char* What;
    uint64_t Asked;     // the expanded size the header gives, header included
    uint64_t FileSize;  // of the compressed file
    bool Fits;
};

const SizeCase SizeCases[] = {
    {"4 GB asked of a small file", 0xFFFFFFFFu, 300, false},
    {"4 GB asked of a 4 GB file", 0xFFFFFFFFu, 0xFFFFFFFFu, false},
    {"256 MB, the cap, of a file that can give it", LargestMeshFile, 20 + LargestMeshFile / 1032 + 1, true},
    {"a byte past the cap", LargestMeshFile + 1, LargestMeshFile, false},
    {"256 MB asked of a 30 kB file", LargestMeshFile, 30000, false},
    {"less than the header it includes", 15, 300, false},
    {"the header alone, with no blocks", 16, 20, true},
    {"a file too short for the header and the size", 16, 19, false},
    {"deflate's best from 100 bytes of blocks", 16 + 1032 * 100, 20 + 100, true},
    {"a byte more than 100 bytes of blocks can give", 16 + 1032 * 100 + 1, 20 + 100, false},
    // 1032 times the blocks of a 4.2 MB file passes 32 bits: a product
    // taken in a 32-bit size_t wraps to about 33 MB and refuses.
    {"200 MB of a 4.2 MB file", 16 + 200000000, 20 + 4200000, true},
    {"sizes at the top of 64 bits", UINT64_MAX, UINT64_MAX, false},
    {"a file size at the top of 64 bits", 16 + 1000, UINT64_MAX, true},
};

TEST(CompressedMeshSize, TheHeadersSizeFitsTheCapAndWhatTheFileCanGive)
{
    for (const SizeCase& c : SizeCases)
        EXPECT_EQ(c.Fits, ExpandedSizeFits(c.Asked, c.FileSize))
            << c.What << ": " << c.Asked << " asked of a file of " << c.FileSize;
}

std::string WithAskedSize(std::string file, uint32_t asked)
{
    for (int i = 0; i < 4; ++i)
        file[16 + i] = static_cast<char>(asked >> (8 * i));
    return file;
}

uint32_t AskedSize(const std::string& file)
{
    uint32_t asked = 0;
    for (int i = 3; i >= 0; --i)
        asked = asked << 8 | static_cast<unsigned char>(file[16 + i]);
    return asked;
}

TEST(CompressedMeshSize, AHeaderAskingMoreThanTheFileCanGiveIsRefusedBeforeAnythingIsAllocated)
{
    const std::string cube = ReadFileBytes(FixturePath(L"hostile\\good\\cube-compressed.x"));
    ASSERT_TRUE(IsCompressedMeshHeader(cube));
    std::string expanded;
    size_t expanding = 0;
    {
        const AllocationWatch watch;
        ASSERT_TRUE(ExpandCompressedMesh(cube, expanded)) << "the good cube expands";
        expanding = watch.Count();
    }
    EXPECT_GT(expanding, 0u) << "the expansion's own allocations are seen";
    EXPECT_EQ(AskedSize(cube), expanded.size());
    EXPECT_EQ("xof 0303txt 0032", expanded.substr(0, 16));

    const struct {
        const char* What;
        uint32_t Asked;
        bool RefusedAtOnce;  // by the sizes alone, before the blocks are read
    } cases[] = {
        {"4 GB", 0xFFFFFFFFu, true},
        {"200 MB", 200000000u, true},
        {"a byte more than the blocks can give", static_cast<uint32_t>(16 + 1032 * (cube.size() - 20) + 1), true},
        {"less than the header", 15u, true},
        {"a byte more than the blocks give", AskedSize(cube) + 1, false},
        {"a byte less than the blocks give", AskedSize(cube) - 1, false},
    };
    for (const auto& c : cases) {
        const std::string file = WithAskedSize(cube, c.Asked);
        std::string none;
        const AllocationWatch watch;
        EXPECT_FALSE(ExpandCompressedMesh(file, none)) << c.What << ": asked " << c.Asked;
        if (c.RefusedAtOnce) {
            EXPECT_EQ(0u, watch.Count()) << c.What << ": nothing allocated for the size asked";
        }
    }
}

}  // namespace
