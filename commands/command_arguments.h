// The verbs a command line sends to the running Skyvane, read from its
// arguments. Pure: a table of argument lists goes in, a command or the
// reason there is none comes out. Skyvane.exe, Skyvane.com and the running
// program (for what arrives in a message) all read them with this one rule.
#pragma once
#include <string>
#include <vector>

enum class Verb {
    Wallpaper,   // --wallpaper PATH
    Next,        // --next
    Previous,    // --previous
    Off,         // --off
    On,          // --on
    Toggle,      // --toggle
    Screenshot,  // --screenshot [FILE]
    CameraNext,  // --camera next
    Options,     // --options
    Menu,        // --menu
    Exit,        // --exit
    Status,      // --status
    Help,        // --help
};

struct Command {
    Verb Action = Verb::Help;
    // The path of --wallpaper, the file of --screenshot ("" for the next
    // numbered one); empty for the other verbs.
    std::wstring Argument;
};

enum class ArgumentError {
    None,
    NoVerb,            // nothing, or something that is not a verb, first
    UnknownVerb,       // "--" and a name that is none of the verbs
    MissingArgument,   // --wallpaper or --camera without its argument
    BadArgument,       // --camera with anything but "next", an empty path
    ExtraArgument,     // anything after a complete verb
};

struct ParsedArguments {
    Command Parsed;
    ArgumentError Error = ArgumentError::None;
    std::wstring Offending;  // the argument the error is about
};

// The arguments after the program's name. Verbs are matched without regard
// to case; one verb a command line.
ParsedArguments ParseCommandArguments(const std::vector<std::wstring>& arguments);

// The arguments of a command line without the program's name, split as
// Windows programs split theirs (quotes, backslashes before quotes).
std::vector<std::wstring> SplitArguments(const wchar_t* arguments);

// What follows the program's name in a whole command line (its first word,
// quoted or not), blanks after it skipped.
std::wstring ArgumentsAfterProgramName(const wchar_t* commandLine);

// A command line of verbs begins with "--" (after blanks); everything else
// is one of the old starts, read by its second character.
bool IsVerbCommandLine(const wchar_t* arguments);

// The verb's name as typed ("--wallpaper"), and the arguments that say the
// command again, as a message carries it.
const wchar_t* VerbName(Verb verb);
std::vector<std::wstring> CommandArguments(const Command& command);

// One line for the user about an error, in English.
std::wstring ArgumentErrorText(const ParsedArguments& parsed);
