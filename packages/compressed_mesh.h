// The compressed forms of .x files ("tzip", "bzip"): MSZIP blocks of deflate
// data after the header. They are expanded here, with every size and
// reference checked, and D3DX is given the plain text or binary form; its
// own decompressor writes past its buffers on damaged blocks.
#pragma once
#include <string>

// True when the 16-byte .x header names a compressed form.
bool IsCompressedMeshHeader(const std::string& file);

// The plain file (header "txt " or "bin ") that `file` expands to; false,
// with `expanded` undefined, when any block is damaged, the sizes disagree
// or the whole would exceed 256 MB.
bool ExpandCompressedMesh(const std::string& file, std::string& expanded);
