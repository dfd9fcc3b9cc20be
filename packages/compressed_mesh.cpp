/*
 * Expands MSZIP-compressed .x files. After the 16-byte header come a 4-byte expanded size and then
 * blocks; each block is a 2-byte expanded size, a 2-byte packed size that counts the "CK"
 * signature, "CK" itself and a deflate stream. ExpandCompressedMesh checks every size, rewrites
 * the format name and inflates each block straight into the output. Inflate hands stored, fixed or
 * dynamic blocks to their readers, which decode through BitReader, BuildHuffman and Decode.
 * Earlier blocks' output, from the end of the header on, is the history that later matches copy
 * from.
 */
#include "packages/compressed_mesh.h"

#include <cstdint>
#include <cstring>

namespace {

const size_t HeaderSize = 16;

// Checked by each build's own compiler, the 32-bit one too: a header asking
// for 4 GB, and sizes whose product with 1032 passes 32 bits.
static_assert(!ExpandedSizeFits(0xFFFFFFFFu, 0xFFFFFFFFu), "4 GB is past the cap");
static_assert(ExpandedSizeFits(16 + 200000000u, 20 + 4200000u), "a 4 MB file may expand to 200 MB");
// Worked: 103201 bytes past the header need (103201 + 1031) / 1032 = 101 block bytes, one more
// than the 100 given.
static_assert(!ExpandedSizeFits(16 + 1032u * 100 + 1, 20 + 100), "100 bytes of blocks give 103200 at most");

// Bits come out least significant first, and a byte is pulled in only when too few are buffered,
// so fewer than 8 bits stay buffered after any read. Running out sets Overrun and returns 0;
// callers check Overrun rather than the value.
struct BitReader {
    const unsigned char* Data;
    size_t Size;
    size_t Position = 0;
    uint32_t Buffer = 0;
    int Count = 0;
    bool Overrun = false;

    int Bits(int count)
    {
        while (Count < count) {
            if (Position >= Size) {
                Overrun = true;
                return 0;
            }
            Buffer |= static_cast<uint32_t>(Data[Position++]) << Count;
            Count += 8;
        }
        const int value = static_cast<int>(Buffer & ((1u << count) - 1));
        Buffer >>= count;
        Count -= count;
        return value;
    }
};

// A canonical Huffman code: how many codes of each length, and the symbols
// in code order.
struct Huffman {
    unsigned short Counts[16];
    unsigned short Symbols[288];
};

bool BuildHuffman(Huffman& code, const unsigned char* lengths, int count)
{
    std::memset(code.Counts, 0, sizeof(code.Counts));
    for (int symbol = 0; symbol < count; ++symbol)
        code.Counts[lengths[symbol]] += 1;
    // Counts[0] is cleared after counting, so unused symbols take no code space.
    code.Counts[0] = 0;
    // left is the code space still unused at each length; below zero, the lengths cannot form a
    // prefix code. Space left over is allowed.
    int left = 1;
    for (int length = 1; length < 16; ++length) {
        left <<= 1;
        left -= code.Counts[length];
        if (left < 0)
            return false;  // more codes of a length than there is room for
    }
    // offsets[n] is where length n's symbols start in Symbols, so symbols are ordered by length
    // and then by value. Example: lengths 2,1,3,3 give Symbols 1,0,2,3.
    unsigned short offsets[16] = {};
    for (int length = 1; length < 15; ++length)
        offsets[length + 1] = static_cast<unsigned short>(offsets[length] + code.Counts[length]);
    for (int symbol = 0; symbol < count; ++symbol) {
        if (lengths[symbol] != 0)
            code.Symbols[offsets[lengths[symbol]]++] = static_cast<unsigned short>(symbol);
    }
    return true;
}

int Decode(BitReader& in, const Huffman& code)
{
    // Canonical decoding, one bit at a time and the code's first bit first: first is the lowest
    // code of the current length, and index is its first symbol in Symbols. With the code above,
    // bits 1 then 0 give value 2, which lies in length 2's range [2, 3), so the result is
    // Symbols[1], symbol 0. The result is -1 on short input or when no code is found within 15
    // bits.
    int value = 0, first = 0, index = 0;
    for (int length = 1; length < 16; ++length) {
        value |= in.Bits(1);
        if (in.Overrun)
            return -1;
        const int count = code.Counts[length];
        if (value - count < first)
            return code.Symbols[index + (value - first)];
        index += count;
        first = (first + count) << 1;
        value <<= 1;
    }
    return -1;
}

const unsigned short LengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const unsigned char LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const unsigned short DistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                         193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const unsigned char DistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The symbols of one block; every copy stays inside what is written after
// `start` and below `limit`.
bool InflateCodes(BitReader& in, std::string& out, size_t start, size_t limit, const Huffman& lengths,
                  const Huffman& distances)
{
    for (;;) {
        int symbol = Decode(in, lengths);
        if (symbol < 0)
            return false;
        if (symbol < 256) {
            // Every byte, literal or copied, counts against limit, which is the block's stated
            // end.
            if (out.size() >= limit)
                return false;
            out += static_cast<char>(symbol);
            continue;
        }
        if (symbol == 256)
            return true;
        symbol -= 257;
        if (symbol >= 29)
            return false;
        const size_t length = LengthBase[symbol] + static_cast<size_t>(in.Bits(LengthExtra[symbol]));
        const int distanceSymbol = Decode(in, distances);
        if (distanceSymbol < 0 || distanceSymbol >= 30)
            return false;
        const size_t distance = DistanceBase[distanceSymbol] + static_cast<size_t>(in.Bits(DistanceExtra[distanceSymbol]));
        // An overrun in either extra-bit read is caught here; a match may not reach back before
        // start nor run past limit.
        if (in.Overrun || distance > out.size() - start || length > limit - out.size())
            return false;
        // Bytes are copied one at a time so a match may overlap what it writes: distance 1 with
        // length 5 repeats the last byte five times.
        for (size_t i = 0; i < length; ++i)
            out += out[out.size() - distance];
    }
}

bool InflateStored(BitReader& in, std::string& out, size_t limit)
{
    // Drops the rest of the current byte; no whole unread byte is ever buffered, so Position is
    // the next byte boundary.
    in.Buffer = 0;
    in.Count = 0;
    if (in.Position + 4 > in.Size)
        return false;
    const unsigned length = in.Data[in.Position] | (in.Data[in.Position + 1] << 8);
    const unsigned check = in.Data[in.Position + 2] | (in.Data[in.Position + 3] << 8);
    in.Position += 4;
    // The length must equal its ones' complement, be present in the input and fit under limit.
    if (length != (~check & 0xFFFFu) || length > in.Size - in.Position || length > limit - out.size())
        return false;
    out.append(reinterpret_cast<const char*>(in.Data + in.Position), length);
    in.Position += length;
    return true;
}

bool InflateFixed(BitReader& in, std::string& out, size_t start, size_t limit)
{
    unsigned char lengths[288];
    for (int symbol = 0; symbol < 288; ++symbol)
        lengths[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
    Huffman lengthCode, distanceCode;
    BuildHuffman(lengthCode, lengths, 288);
    std::memset(lengths, 5, 30);
    BuildHuffman(distanceCode, lengths, 30);
    return InflateCodes(in, out, start, limit, lengthCode, distanceCode);
}

bool InflateDynamic(BitReader& in, std::string& out, size_t start, size_t limit)
{
    static const unsigned char Order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    const int lengthCount = in.Bits(5) + 257;
    const int distanceCount = in.Bits(5) + 1;
    const int codeCount = in.Bits(4) + 4;
    if (in.Overrun || lengthCount > 286 || distanceCount > 30)
        return false;
    unsigned char lengths[320] = {};
    // Code-length code lengths arrive in the fixed Order; ones not sent stay 0.
    for (int i = 0; i < codeCount; ++i)
        lengths[Order[i]] = static_cast<unsigned char>(in.Bits(3));
    Huffman code;
    if (in.Overrun || !BuildHuffman(code, lengths, 19))
        return false;
    int index = 0;
    // The array is reused for the literal/length and distance lengths, which are read as one run,
    // so a repeat may cross from one into the other.
    std::memset(lengths, 0, sizeof(lengths));
    while (index < lengthCount + distanceCount) {
        const int symbol = Decode(in, code);
        if (symbol < 0)
            return false;
        if (symbol < 16) {
            lengths[index++] = static_cast<unsigned char>(symbol);
            continue;
        }
        int repeat = 0;
        unsigned char value = 0;
        // 16 repeats the previous length 3 to 6 times; 17 and 18 write zeros, 3 to 10 and 11 to
        // 138 times.
        if (symbol == 16) {
            if (index == 0)
                return false;
            value = lengths[index - 1];
            repeat = 3 + in.Bits(2);
        } else if (symbol == 17) {
            repeat = 3 + in.Bits(3);
        } else {
            repeat = 11 + in.Bits(7);
        }
        if (in.Overrun || index + repeat > lengthCount + distanceCount)
            return false;
        while (repeat-- > 0)
            lengths[index++] = value;
    }
    if (lengths[256] == 0)
        return false;  // no end-of-block code
    Huffman lengthCode, distanceCode;
    // Distance lengths start right after the lengthCount literal/length ones.
    if (!BuildHuffman(lengthCode, lengths, lengthCount) ||
        !BuildHuffman(distanceCode, lengths + lengthCount, distanceCount))
        return false;
    return InflateCodes(in, out, start, limit, lengthCode, distanceCode);
}

// One deflate stream, appended to `out`, which holds from `start` on what
// earlier blocks wrote: their data is the history matches may reach into.
bool Inflate(BitReader& in, std::string& out, size_t start, size_t limit)
{
    for (;;) {
        // Each block header is a last-block bit and a two-bit type; bits after the last block are
        // never read.
        const int last = in.Bits(1);
        const int type = in.Bits(2);
        if (in.Overrun)
            return false;
        bool good = false;
        switch (type) {
        case 0: good = InflateStored(in, out, limit); break;
        case 1: good = InflateFixed(in, out, start, limit); break;
        case 2: good = InflateDynamic(in, out, start, limit); break;
        default: good = false; break;
        }
        if (!good)
            return false;
        if (last)
            return true;
    }
}

size_t Little(const std::string& data, size_t at, int bytes)
{
    size_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data[at + static_cast<size_t>(i)]);
    return value;
}

}  // namespace

bool IsCompressedMeshHeader(const std::string& file)
{
    return file.size() >= HeaderSize && (file.compare(8, 4, "tzip") == 0 || file.compare(8, 4, "bzip") == 0);
}

bool ExpandCompressedMesh(const std::string& file, std::string& expanded)
{
    if (!IsCompressedMeshHeader(file) || file.size() < HeaderSize + 4)
        return false;
    // Bytes 16 to 19 hold the expanded size, header included.
    const size_t total = Little(file, HeaderSize, 4);
    if (!ExpandedSizeFits(total, file.size()))
        return false;
    // The blocks expand straight after the plain header: the string grows
    // only as far as the data really reaches.
    expanded.assign(file, 0, HeaderSize);
    // The expanded header names the plain format: "tzip" becomes "txt " and "bzip" becomes "bin ".
    expanded.replace(8, 4, file[8] == 't' ? "txt " : "bin ");
    for (size_t at = HeaderSize + 4; at < file.size();) {
        if (at + 6 > file.size())
            return false;
        const size_t blockSize = Little(file, at, 2);
        const size_t packedSize = Little(file, at + 2, 2);
        // Because at + 6 <= size was checked, the subtraction does not wrap; packedSize counts the
        // CK signature, hence it must be at least 2.
        if (packedSize < 2 || packedSize > file.size() - at - 4 || file[at + 4] != 'C' || file[at + 5] != 'K')
            return false;
        BitReader in = {reinterpret_cast<const unsigned char*>(file.data()) + at + 6, packedSize - 2};
        const size_t before = expanded.size();
        // before never exceeds total, so total - before cannot wrap, and each block must inflate
        // to exactly its stated size.
        if (blockSize > total - before || !Inflate(in, expanded, HeaderSize, before + blockSize) ||
            expanded.size() - before != blockSize)
            return false;
        // Example: a block at 20 with packed size 300 has deflate data at bytes 26 to 323, and the
        // next block starts at 324.
        at += 4 + packedSize;
    }
    // A file whose blocks fall short of the header's total fails here.
    return expanded.size() == total;
}
