// The compressed forms of .x files ("tzip", "bzip"): MSZIP blocks of deflate
// data after the header. They are expanded here, with every size and
// reference checked, and D3DX is given the plain text or binary form; its
// own decompressor writes past its buffers on damaged blocks.
#pragma once
#include <cstdint>
#include <string>

// No wallpaper mesh comes near this, compressed or expanded.
constexpr uint64_t LargestMeshFile = 256u << 20;

// True when the 16-byte .x header names a compressed form.
bool IsCompressedMeshHeader(const std::string& file);

// Whether the expanded size a compressed file's header gives (`asked`, the
// header included) is one a file of `fileSize` bytes can hold: a header at
// least, LargestMeshFile at most, and no more than deflate's best, 1032
// bytes for every byte of the blocks. In 64 bits on both builds, and
// divided rather than multiplied, so nothing wraps for any sizes.
constexpr bool ExpandedSizeFits(uint64_t asked, uint64_t fileSize)
{
    return asked >= 16 && asked <= LargestMeshFile && fileSize >= 20 && (asked - 16 + 1031) / 1032 <= fileSize - 20;
}

// The plain file (header "txt " or "bin ") that `file` expands to; false,
// with `expanded` undefined, when any block is damaged, the sizes disagree
// or the header asks for more than ExpandedSizeFits allows. Nothing is
// allocated for a size before it is checked.
bool ExpandCompressedMesh(const std::string& file, std::string& expanded);
