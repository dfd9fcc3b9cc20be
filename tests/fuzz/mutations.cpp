/*
 * Makes fuzz inputs from one caller-owned mt19937. MutateSeed applies one to four random edits to
 * a seed file, and MakeRegistryInput writes whole registry inputs in the "key|name|type|hex" lines
 * that ApplyRegistryInput reads. Most options keep their defaults, and a few get hostile values.
 * With one standard library, the same generator state and seed give the same output. The tables of
 * extreme numbers and odd bytes feed both functions.
 */
#include "tests/fuzz/mutations.h"

#include <windows.h>

#include <cstdio>

namespace {

// Gives a uniform index from 0 to count - 1, or 0 when count is 0, so a caller can pick a position
// in an empty string.
size_t Pick(std::mt19937& random, size_t count)
{
    return count == 0 ? 0 : std::uniform_int_distribution<size_t>(0, count - 1)(random);
}

// Replacement text for numbers found in files, and material for registry values. It includes
// malformed entries such as ".", "-", "1e" and the empty string. Case 3 of HostileValue draws only
// from the first ten.
const char* const ExtremeNumbers[] = {
    "0",          "-1",         "-0",        "2147483647", "2147483648", "-2147483648", "4294967295", "4294967296",
    "99999999999999999999999",  "1e38",      "-1e38",      "1e39",       "3.4e38",      "1e-45",      "nan",
    "-nan",       "inf",        "1.#INF",    "0x7fffffff", "65536",      "65535",       "256",        "255",
    "1000000",    "-1000000",   "0.000001",  ".",          "-",          "1e",          "",           "16777216",
};

// Bytes for single substitutions and for long runs of one byte.
const BYTE OddBytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE, 0x0A, 0x0D, '"', ';', ',', '{', '}', '=', '[', ']',
                         '#',  '%',  '\\', '-',  '9',  '.',  0xC0, 0xE2, 0xEF, 0xBB, 0xBF};

// The numbers of a text file are where counts and indices live.
bool FindNumber(const std::string& text, std::mt19937& random, size_t& start, size_t& length)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        size_t at = Pick(random, text.size());
        while (at < text.size() && !(text[at] >= '0' && text[at] <= '9'))
            ++at;
        if (at >= text.size())
            continue;
        start = at;
        while (start > 0 && ((text[start - 1] >= '0' && text[start - 1] <= '9') || text[start - 1] == '.' ||
                             text[start - 1] == '-'))
            --start;
        size_t end = at;
        while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.'))
            ++end;
        length = end - start;
        return true;
    }
    return false;
}

// Chooses one of ten edits uniformly; 5 and 6 both replace a number, so that edit comes up one
// time in five.
void MutateOnce(std::string& data, const std::vector<std::string>& dictionary, std::mt19937& random)
{
    const size_t size = data.size();
    switch (Pick(random, 10)) {
    case 0:
        if (size > 0)
            data[Pick(random, size)] ^= static_cast<char>(1 << Pick(random, 8));
        break;
    case 1:
        if (size > 0)
            data[Pick(random, size)] = static_cast<char>(OddBytes[Pick(random, sizeof(OddBytes))]);
        break;
    case 2: {
        const size_t at = Pick(random, size);
        // erase clamps a count past the end, and on empty data the position is 0, so nothing
        // happens.
        data.erase(at, 1 + Pick(random, 64));
        break;
    }
    case 3: {
        const size_t at = Pick(random, size);
        // Copies up to 256 bytes from a random position and inserts them anywhere, including at
        // the end.
        const std::string range = data.substr(at, 1 + Pick(random, 256));
        data.insert(Pick(random, data.size() + 1), range);
        break;
    }
    case 4:
        if (!dictionary.empty())
            data.insert(Pick(random, size + 1), dictionary[Pick(random, dictionary.size())]);
        break;
    case 5:
    case 6: {
        size_t start = 0, length = 0;
        if (FindNumber(data, random, start, length))
            data.replace(start, length, ExtremeNumbers[Pick(random, sizeof(ExtremeNumbers) / sizeof(*ExtremeNumbers))]);
        break;
    }
    case 7:
        // Truncates to a random length from 0 to the full size.
        data.resize(Pick(random, size + 1));
        break;
    case 8: {
        const size_t at = Pick(random, size + 1);
        const size_t count = 1 + Pick(random, 16);
        // Overwrites up to 16 bytes with random values, stopping at the end. A start equal to the
        // size changes nothing.
        for (size_t i = 0; i < count && at + i < data.size(); ++i)
            data[at + i] = static_cast<char>(Pick(random, 256));
        break;
    }
    default: {
        // A long run of one byte: long names, long lines, deep nesting.
        const size_t count = 1 + Pick(random, 4096);
        data.insert(Pick(random, size + 1), std::string(count, static_cast<char>(OddBytes[Pick(random, sizeof(OddBytes))])));
        break;
    }
    }
}

struct RegistryOption {
    const char* Key;
    const char* Name;
    const char* Default;
};

// One entry for each value a registry input can set, 28 in all. Each key must be one of the names
// ApplyRegistryInput knows.
const RegistryOption Options[] = {
    {"program", "Path", "."},           {"program", "PathToLastWp", ""},     {"program", "Language", "EN"},
    {"options", "ShutSlowDown", "1"},   {"options", "AutoChangeW", "0"},     {"options", "ChangeCamPos", "n"},
    {"options", "BorderRotate", "1"},   {"options", "CursorRotate", "0"},    {"options", "WhelEyesRotate", "1"},
    {"options", "WhelZoom", "1"},       {"options", "GraphicsQuality", "1"}, {"options", "MeshMode", "0"},
    {"options", "ShowFPS", "1"},        {"options", "LastCamR", "8.0"},      {"options", "LastCamA", "0.0"},
    {"options", "LastCamB", "0.34"},    {"options", "UseCaptions", "1"},     {"options", "FontCaptions", "Arial"},
    {"options", "FontColor", "-1"},     {"options", "FontSize", "90"},       {"options", "LastWpIn", "1"},
    {"options", "PauseOnBattery", "0"}, {"options", "PauseOnEnergySaver", "1"}, {"options", "PauseInRemoteSession", "1"},
    {"options", "FirstStart", "1"},     {"run", "Skyvane", "Skyvane.exe -z"}, {"desktop", "SCRNSAVE.EXE", ""},
    {"desktop", "ScreenSaveActive", "1"},
};

std::string Hex(const std::string& bytes)
{
    std::string hex;
    char pair[3];
    // Reading the byte as unsigned char keeps 0xFF as "ff", two lowercase digits a byte, which
    // matches ApplyRegistryInput's pairs.
    for (unsigned char byte : bytes) {
        snprintf(pair, sizeof(pair), "%02x", byte);
        hex += pair;
    }
    return hex;
}

// Text as the registry keeps it: UTF-16 with its terminating null.
std::string WideBytes(const std::string& text, bool terminated)
{
    std::string bytes;
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    if (terminated)
        bytes += std::string(2, '\0');
    return bytes;
}

std::string HostileValue(const RegistryOption& option, std::mt19937& random, DWORD& type)
{
    // REG_SZ appears three times, so a third of the values are typed as plain strings.
    const DWORD types[] = {REG_SZ, REG_SZ, REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD, REG_QWORD, REG_BINARY,
                           REG_NONE};
    type = types[Pick(random, sizeof(types) / sizeof(*types))];
    std::string text;
    switch (Pick(random, 6)) {
    case 0: text = ExtremeNumbers[Pick(random, sizeof(ExtremeNumbers) / sizeof(*ExtremeNumbers))]; break;
    case 1: {
        const size_t lengths[] = {14, 15, 16, 31, 32, 33, 63, 64, 127, 128, 129, 259, 260, 1023, 1024, 2048, 5000};
        // The run lengths sit at and just around 16, 32, 64, 128, 260 and 1024, plus 2048 and
        // 5000.
        text = std::string(lengths[Pick(random, sizeof(lengths) / sizeof(*lengths))], "aZ9%\\."[Pick(random, 6)]);
        break;
    }
    case 2: {
        text.resize(Pick(random, 24));
        for (char& c : text)
            c = static_cast<char>(Pick(random, 256));
        // Raw bytes skip the widening, the terminator and the odd-byte step.
        return text;  // raw bytes, any length, odd ones too
    }
    // Appends an extreme number to the default, so "90" might become "90-1".
    case 3: text = std::string(option.Default) + ExtremeNumbers[Pick(random, 10)]; break;
    case 4: text = "C:\\nowhere\\" + std::string(200, 'x') + ".skvw"; break;
    default: text = "%s%n%x"; break;
    }
    // Two values in three get the UTF-16 terminator, and one in five then gets a trailing byte.
    const bool terminated = Pick(random, 3) != 0;
    std::string bytes = WideBytes(text, terminated);
    if (Pick(random, 5) == 0)
        bytes += 'x';  // an odd byte count
    return bytes;
}

}  // namespace

std::string MutateSeed(const std::string& seed, const std::vector<std::string>& dictionary, std::mt19937& random)
{
    std::string data = seed;
    // One seed in 50 is returned unchanged. Otherwise the edits apply in sequence, each to the
    // result of the one before.
    if (Pick(random, 50) == 0)
        return data;
    const size_t changes = 1 + Pick(random, 4);
    for (size_t i = 0; i < changes; ++i)
        MutateOnce(data, dictionary, random);
    return data;
}

std::string MakeRegistryInput(std::mt19937& random)
{
    const size_t count = sizeof(Options) / sizeof(*Options);
    std::vector<bool> hostile(count, false);
    const size_t changes = 1 + Pick(random, 6);
    // Repeated picks of the same option collapse, so fewer than `changes` options may turn
    // hostile.
    for (size_t i = 0; i < changes; ++i)
        hostile[Pick(random, count)] = true;
    std::string lines;
    for (size_t i = 0; i < count; ++i) {
        const RegistryOption& option = Options[i];
        DWORD type = REG_SZ;
        std::string bytes;
        if (hostile[i])
            bytes = HostileValue(option, random, type);
        else if (option.Default[0] != '\0' && std::string(option.Key) != "run")
            bytes = WideBytes(option.Default, true);
        else
            continue;
        lines += std::string(option.Key) + "|" + option.Name + "|" + std::to_string(type) + "|" + Hex(bytes) + "\n";
    }
    return lines;
}
