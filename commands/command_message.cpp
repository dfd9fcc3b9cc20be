/*
 * Packs a command into the null-separated text a message carries, and checks received command and
 * answer texts before their content is used. MessageText is the shared gate for size, whole
 * characters and the final null; UnpackCommand then checks the proof, splits the rest, parses it
 * and rejects help and relative paths.
 */
#include "commands/command_message.h"

#include <cstring>
#include <vector>

namespace {

// The UTF-16 text of a message's data, or false when its size is not whole
// characters within `most` bytes, or it does not end in a null.
bool MessageText(const void* data, DWORD bytes, DWORD most, std::wstring& text)
{
    if (data == nullptr || bytes < sizeof(wchar_t) || bytes > most || bytes % sizeof(wchar_t) != 0)
        return false;
    // Copied out: the data need not be aligned for wchar_t.
    text.assign(bytes / sizeof(wchar_t), L'\0');
    std::memcpy(&text[0], data, bytes);
    if (text.back() != L'\0')
        return false;
    // Dropped so the last argument ends at the text's end: "ab\0--next\0" becomes "ab\0--next".
    text.pop_back();
    return true;
}

}  // namespace

int ExitCodeOf(CommandStatus status)
{
    switch (status) {
    case CommandStatus::Done: return ExitDone;
    case CommandStatus::NotAWallpaper: return ExitBadArguments;
    case CommandStatus::Unanswered:
    case CommandStatus::Refused:
    case CommandStatus::Busy:
    case CommandStatus::Malformed:
    case CommandStatus::NotOurs: return ExitRefused;
    }
    return ExitRefused;
}

std::wstring PackCommand(const std::wstring& proof, const Command& command)
{
    std::wstring packed = proof;
    packed.push_back(L'\0');
    for (const std::wstring& argument : CommandArguments(command)) {
        packed += argument;
        packed.push_back(L'\0');
    }
    return packed;
}

CommandCheck UnpackCommand(ULONG_PTR tag, const void* data, DWORD bytes, const std::wstring& proof, Command& command)
{
    std::wstring text;
    if (tag != CommandMessageTag || !MessageText(data, bytes, MostCommandBytes, text))
        return CommandCheck::Malformed;
    // The proof is compared before any parsing; with no null, the whole text is the candidate
    // proof, and the message is Malformed even if it matched.
    const size_t proofEnd = text.find(L'\0');
    if (!SameProof(text.substr(0, proofEnd), proof))
        return CommandCheck::Unproven;
    if (proofEnd == std::wstring::npos)
        return CommandCheck::Malformed;
    std::vector<std::wstring> arguments;
    size_t start = proofEnd + 1;
    // Splits at each null: for "ab\0--next", proofEnd is 2 and the one argument is "--next";
    // "ab\0" with nothing after it still yields one empty argument.
    for (;;) {
        const size_t end = text.find(L'\0', start);
        arguments.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    const ParsedArguments parsed = ParseCommandArguments(arguments);
    if (parsed.Error != ArgumentError::None || parsed.Parsed.Action == Verb::Help)
        return CommandCheck::Malformed;
    // A relative path would be resolved against the running program's folder, not the sender's.
    if (!parsed.Parsed.Argument.empty() && !IsFullPath(parsed.Parsed.Argument))
        return CommandCheck::Malformed;
    command = parsed.Parsed;
    return CommandCheck::Taken;
}

bool SameProof(const std::wstring& carried, const std::wstring& proof)
{
    if (proof.empty())
        return false;
    // Every character of the proof is looked at, whatever came before.
    unsigned difference = carried.size() == proof.size() ? 0u : 1u;
    for (size_t i = 0; i < proof.size(); ++i) {
        const wchar_t c = i < carried.size() ? carried[i] : L'\0';
        difference |= static_cast<unsigned>(c ^ proof[i]);
    }
    return difference == 0;
}

bool UnpackAnswer(ULONG_PTR tag, const void* data, DWORD bytes, std::wstring& text)
{
    if (tag != AnswerMessageTag || !MessageText(data, bytes, MostAnswerBytes, text))
        return false;
    // An answer is one text, so any inner null makes it invalid.
    return text.find(L'\0') == std::wstring::npos;
}

bool IsFullPath(const std::wstring& path)
{
    const bool drive = path.size() >= 3 && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
                       path[1] == L':' && path[2] == L'\\';
    const bool share = path.size() >= 3 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'\\';
    return drive || share;
}
