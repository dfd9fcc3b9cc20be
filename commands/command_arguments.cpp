/*
 * Turns a command line's words into one Command and back again. The Verbs table pairs each typed
 * name with its Verb and the kind of argument it takes. ParseCommandArguments looks up the first
 * word without regard to case, takes at most one following word by that kind, and fails on
 * anything left over, recording the error and the word it concerns. SplitArguments and
 * ArgumentsAfterProgramName cut raw command lines into those words. VerbName and CommandArguments
 * rebuild the words from a Command through the same table, and ArgumentErrorText turns a failed
 * parse into one line of text.
 */
#include "commands/command_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace {

// How many words follow a verb and which are accepted: none, a required non-empty path, an
// optional non-empty file, or the single word "next".
enum class Takes { Nothing, Path, OptionalFile, CameraStop };

struct VerbSpelling {
    const wchar_t* Name;
    Verb Action;
    Takes Argument;
};

const VerbSpelling Verbs[] = {
    {L"--wallpaper", Verb::Wallpaper, Takes::Path},
    {L"--next", Verb::Next, Takes::Nothing},
    {L"--previous", Verb::Previous, Takes::Nothing},
    {L"--off", Verb::Off, Takes::Nothing},
    {L"--on", Verb::On, Takes::Nothing},
    {L"--toggle", Verb::Toggle, Takes::Nothing},
    {L"--screenshot", Verb::Screenshot, Takes::OptionalFile},
    {L"--camera", Verb::CameraNext, Takes::CameraStop},
    {L"--options", Verb::Options, Takes::Nothing},
    {L"--menu", Verb::Menu, Takes::Nothing},
    {L"--exit", Verb::Exit, Takes::Nothing},
    {L"--status", Verb::Status, Takes::Nothing},
    {L"--help", Verb::Help, Takes::Nothing},
};

// The only word --camera accepts; parsing compares it without regard to case, and CommandArguments
// puts it back.
const wchar_t CameraStopNext[] = L"next";

bool LooksLikeVerb(const std::wstring& argument)
{
    // Only the first two characters count, so any word starting with "--" is treated as a verb,
    // even one the table lacks, and is never taken as another verb's argument.
    return argument.compare(0, 2, L"--") == 0;
}

const VerbSpelling* SpellingOf(const std::wstring& argument)
{
    for (const VerbSpelling& spelling : Verbs)
        if (_wcsicmp(argument.c_str(), spelling.Name) == 0)
            return &spelling;
    return nullptr;
}

// Reverse lookup; a Verb with no table entry yields the first entry, "--wallpaper".
const VerbSpelling& SpellingOf(Verb verb)
{
    for (const VerbSpelling& spelling : Verbs)
        if (spelling.Action == verb)
            return spelling;
    return Verbs[0];
}

// Takes the result by value with its Action already set, so ArgumentErrorText can still name the
// verb.
ParsedArguments Failed(ParsedArguments parsed, ArgumentError error, const std::wstring& offending)
{
    parsed.Error = error;
    parsed.Offending = offending;
    return parsed;
}

}  // namespace

ParsedArguments ParseCommandArguments(const std::vector<std::wstring>& arguments)
{
    ParsedArguments parsed;
    if (arguments.empty())
        return Failed(parsed, ArgumentError::NoVerb, L"");
    if (!LooksLikeVerb(arguments[0]))
        return Failed(parsed, ArgumentError::NoVerb, arguments[0]);
    const VerbSpelling* spelling = SpellingOf(arguments[0]);
    if (spelling == nullptr)
        return Failed(parsed, ArgumentError::UnknownVerb, arguments[0]);
    parsed.Parsed.Action = spelling->Action;

    size_t used = 1;
    // For example, "--screenshot --next" has no file given, so the switch accepts the bare verb
    // and the check below fails with ExtraArgument on "--next"; "--wallpaper --next" fails with
    // MissingArgument instead.
    const bool given = arguments.size() > 1 && !LooksLikeVerb(arguments[1]);
    switch (spelling->Argument) {
    case Takes::Nothing: break;
    case Takes::Path:
        if (!given)
            return Failed(parsed, ArgumentError::MissingArgument, arguments[0]);
        if (arguments[1].empty())
            return Failed(parsed, ArgumentError::BadArgument, arguments[1]);
        parsed.Parsed.Argument = arguments[1];
        used = 2;
        break;
    case Takes::OptionalFile:
        if (!given)
            break;
        if (arguments[1].empty())
            return Failed(parsed, ArgumentError::BadArgument, arguments[1]);
        parsed.Parsed.Argument = arguments[1];
        used = 2;
        break;
    case Takes::CameraStop:
        if (!given)
            return Failed(parsed, ArgumentError::MissingArgument, arguments[0]);
        if (_wcsicmp(arguments[1].c_str(), CameraStopNext) != 0)
            return Failed(parsed, ArgumentError::BadArgument, arguments[1]);
        used = 2;
        break;
    }
    // Everything past the verb and its one argument is refused; "--next foo" fails with
    // ExtraArgument on "foo".
    if (arguments.size() > used)
        return Failed(parsed, ArgumentError::ExtraArgument, arguments[used]);
    return parsed;
}

std::vector<std::wstring> SplitArguments(const wchar_t* arguments)
{
    // The first word of a command line is the program's, split by rules of
    // its own: a stand-in name goes first.
    std::wstring commandLine = L"skyvane ";
    if (arguments != nullptr)
        commandLine += arguments;
    std::vector<std::wstring> split;
    int count = 0;
    wchar_t** words = CommandLineToArgvW(commandLine.c_str(), &count);
    if (words == nullptr)
        return split;
    // Index 0 is the placeholder program name and is skipped; a null input gives an empty list.
    for (int i = 1; i < count; ++i)
        split.push_back(words[i]);
    LocalFree(words);
    return split;
}

std::wstring ArgumentsAfterProgramName(const wchar_t* commandLine)
{
    if (commandLine == nullptr)
        return L"";
    const wchar_t* rest = commandLine;
    // A quoted first word runs to its closing quote with no escapes, and an unquoted one to the
    // first blank or tab; "\"C:\\a b\\x.exe\"  --next" leaves "--next".
    if (*rest == L'"') {
        ++rest;
        while (*rest != L'\0' && *rest != L'"')
            ++rest;
        if (*rest == L'"')
            ++rest;
    } else {
        while (*rest != L'\0' && *rest != L' ' && *rest != L'\t')
            ++rest;
    }
    while (*rest == L' ' || *rest == L'\t')
        ++rest;
    return rest;
}

bool IsVerbCommandLine(const wchar_t* arguments)
{
    if (arguments == nullptr)
        return false;
    while (*arguments == L' ' || *arguments == L'\t')
        ++arguments;
    // Reading index 1 stays in bounds: if index 0 is '-', index 1 is at worst the terminator.
    return arguments[0] == L'-' && arguments[1] == L'-';
}

const wchar_t* VerbName(Verb verb)
{
    return SpellingOf(verb).Name;
}

std::vector<std::wstring> CommandArguments(const Command& command)
{
    // Only --camera adds its fixed word; other verbs add Argument when it is non-empty, so a
    // --screenshot without a file comes back as the bare verb.
    std::vector<std::wstring> arguments = {VerbName(command.Action)};
    if (command.Action == Verb::CameraNext)
        arguments.push_back(CameraStopNext);
    else if (!command.Argument.empty())
        arguments.push_back(command.Argument);
    return arguments;
}

std::wstring ArgumentErrorText(const ParsedArguments& parsed)
{
    // For NoVerb and UnknownVerb the Action is still the default Help, so this name is only used
    // by the argument errors.
    const std::wstring verb = VerbName(parsed.Parsed.Action);
    const std::wstring quoted = L"'" + parsed.Offending + L"'";
    switch (parsed.Error) {
    case ArgumentError::None: return L"";
    case ArgumentError::NoVerb:
        if (parsed.Offending.empty())
            return L"no verb given; see --help";
        return quoted + L" is not a verb; see --help";
    case ArgumentError::UnknownVerb: return L"unknown verb " + quoted + L"; see --help";
    case ArgumentError::MissingArgument:
        if (parsed.Parsed.Action == Verb::CameraNext)
            return verb + L" needs the word 'next'";
        return verb + L" needs a path";
    case ArgumentError::BadArgument:
        if (parsed.Parsed.Action == Verb::CameraNext)
            return verb + L" takes only 'next', not " + quoted;
        return verb + L" needs a path, not an empty one";
    case ArgumentError::ExtraArgument: return L"one verb at a time: " + quoted + L" is one argument too many";
    }
    return L"";
}
