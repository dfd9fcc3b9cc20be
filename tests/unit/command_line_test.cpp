// The command line's verbs: the arguments read, the message they travel
// in, what the running program takes in each mode, and the words it prints.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/command_rules.h"
#include "commands/command_arguments.h"
#include "commands/command_message.h"
#include "commands/help_text.h"
#include "commands/screenshot_path.h"
#include "desktop/snapshot.h"
#include "tests/support/test_paths.h"

namespace {

// One parsed command line: each argument kept whole as its own wide string, in the order typed.
typedef std::vector<std::wstring> Words;

// Joins the words with each one in brackets, so an empty argument stays visible in a failure
// message: {L"--wallpaper", L""} shows as "[--wallpaper][]".
std::string Shown(const Words& words)
{
    std::string shown;
    for (const std::wstring& word : words)
        shown += "[" + AsUtf8(word) + "]";
    return shown;
}

// Each row gives the arguments, the error expected, the verb, and either the verb's argument or
// the word blamed. Verb names match in any case ("--NEXT", "camera NEXT"). A word starting with
// "--" after "--wallpaper" counts as a missing path, not as the path. "--camera next" keeps no
// argument. A bare word or a single dash is NoVerb, while "--" and "--wallpaper=..." are
// UnknownVerb.
TEST(CommandArguments, VerbsTheirArgumentsAndWhatIsWrong)
{
    // A long path with spaces and non-ASCII letters, which must come back unchanged.
    const wchar_t* longPath =
        L"C:\\Users\\Ana María\\Wallpapers\\Deep folders for a long name\\and deeper still\\and deeper still\\"
        L"and deeper still\\and deeper still\\and deeper still\\Package\\Scene.skvw";
    const struct {
        Words Arguments;
        ArgumentError Error;
        Verb Action;
        // On success this is compared with Parsed.Argument; on an error it is compared with
        // Offending, the word the error text is about.
        std::wstring Argument;  // the command's, or the offending one on an error
    } cases[] = {
        {{L"--wallpaper", L"C:\\Wallpapers\\Nature"}, ArgumentError::None, Verb::Wallpaper, L"C:\\Wallpapers\\Nature"},
        {{L"--wallpaper", L"D:\\My Wallpapers\\Wälder 森\\Scene.skvw"}, ArgumentError::None, Verb::Wallpaper,
         L"D:\\My Wallpapers\\Wälder 森\\Scene.skvw"},
        {{L"--wallpaper", L"relative folder"}, ArgumentError::None, Verb::Wallpaper, L"relative folder"},
        {{L"--wallpaper", longPath}, ArgumentError::None, Verb::Wallpaper, longPath},
        {{L"--next"}, ArgumentError::None, Verb::Next, L""},
        {{L"--previous"}, ArgumentError::None, Verb::Previous, L""},
        {{L"--off"}, ArgumentError::None, Verb::Off, L""},
        {{L"--on"}, ArgumentError::None, Verb::On, L""},
        {{L"--toggle"}, ArgumentError::None, Verb::Toggle, L""},
        {{L"--screenshot"}, ArgumentError::None, Verb::Screenshot, L""},
        {{L"--screenshot", L"shot.png"}, ArgumentError::None, Verb::Screenshot, L"shot.png"},
        {{L"--screenshot", L"Снимки экрана\\кадр 1.bmp"}, ArgumentError::None, Verb::Screenshot,
         L"Снимки экрана\\кадр 1.bmp"},
        {{L"--camera", L"next"}, ArgumentError::None, Verb::CameraNext, L""},
        {{L"--camera", L"NEXT"}, ArgumentError::None, Verb::CameraNext, L""},
        {{L"--options"}, ArgumentError::None, Verb::Options, L""},
        {{L"--menu"}, ArgumentError::None, Verb::Menu, L""},
        {{L"--exit"}, ArgumentError::None, Verb::Exit, L""},
        {{L"--status"}, ArgumentError::None, Verb::Status, L""},
        {{L"--help"}, ArgumentError::None, Verb::Help, L""},
        {{L"--NEXT"}, ArgumentError::None, Verb::Next, L""},
        // Missing arguments.
        {{L"--wallpaper"}, ArgumentError::MissingArgument, Verb::Wallpaper, L"--wallpaper"},
        {{L"--wallpaper", L"--next"}, ArgumentError::MissingArgument, Verb::Wallpaper, L"--wallpaper"},
        {{L"--camera"}, ArgumentError::MissingArgument, Verb::CameraNext, L"--camera"},
        // Bad ones.
        {{L"--wallpaper", L""}, ArgumentError::BadArgument, Verb::Wallpaper, L""},
        {{L"--screenshot", L""}, ArgumentError::BadArgument, Verb::Screenshot, L""},
        {{L"--camera", L"previous"}, ArgumentError::BadArgument, Verb::CameraNext, L"previous"},
        // Extra ones.
        {{L"--next", L"now"}, ArgumentError::ExtraArgument, Verb::Next, L"now"},
        {{L"--next", L"--previous"}, ArgumentError::ExtraArgument, Verb::Next, L"--previous"},
        {{L"--screenshot", L"--status"}, ArgumentError::ExtraArgument, Verb::Screenshot, L"--status"},
        {{L"--screenshot", L"a.jpg", L"b.jpg"}, ArgumentError::ExtraArgument, Verb::Screenshot, L"b.jpg"},
        {{L"--wallpaper", L"C:\\A", L"C:\\B"}, ArgumentError::ExtraArgument, Verb::Wallpaper, L"C:\\B"},
        {{L"--camera", L"next", L"next"}, ArgumentError::ExtraArgument, Verb::CameraNext, L"next"},
        // No verb, or none we know.
        {{}, ArgumentError::NoVerb, Verb::Help, L""},
        {{L"next"}, ArgumentError::NoVerb, Verb::Help, L"next"},
        {{L"-z"}, ArgumentError::NoVerb, Verb::Help, L"-z"},
        {{L"--"}, ArgumentError::UnknownVerb, Verb::Help, L"--"},
        {{L"--nxt"}, ArgumentError::UnknownVerb, Verb::Help, L"--nxt"},
        {{L"--wallpaper=C:\\A"}, ArgumentError::UnknownVerb, Verb::Help, L"--wallpaper=C:\\A"},
        {{L"--ön"}, ArgumentError::UnknownVerb, Verb::Help, L"--ön"},
    };
    for (const auto& c : cases) {
        const ParsedArguments parsed = ParseCommandArguments(c.Arguments);
        // The enums are compared as ints so that a mismatch prints as a number; the bracketed
        // words name the failing row.
        EXPECT_EQ(static_cast<int>(c.Error), static_cast<int>(parsed.Error)) << Shown(c.Arguments);
        if (c.Error == ArgumentError::None) {
            EXPECT_EQ(static_cast<int>(c.Action), static_cast<int>(parsed.Parsed.Action)) << Shown(c.Arguments);
            EXPECT_EQ(c.Argument, parsed.Parsed.Argument) << Shown(c.Arguments);
        } else {
            EXPECT_EQ(c.Argument, parsed.Offending) << Shown(c.Arguments);
            // NoVerb and UnknownVerb rows name no known verb, so only errors tied to a recognised
            // verb have their Action compared.
            if (c.Error != ArgumentError::NoVerb && c.Error != ArgumentError::UnknownVerb) {
                EXPECT_EQ(static_cast<int>(c.Action), static_cast<int>(parsed.Parsed.Action)) << Shown(c.Arguments);
            }
            // Every error, whatever its kind, must have some text for the user.
            EXPECT_FALSE(ArgumentErrorText(parsed).empty()) << Shown(c.Arguments);
        }
    }
}

// SplitArguments follows the usual quoting: spaces and tabs separate words, quotes group a path
// with spaces and are removed, "" gives one empty word, and an empty or all-space line gives no
// words.
TEST(CommandArguments, WholeCommandLinesSplitAsWindowsProgramsSplitThem)
{
    const struct {
        const wchar_t* Line;
        Words Arguments;
    } cases[] = {
        {L"", {}},
        {L"--next", {L"--next"}},
        {L"  --next  ", {L"--next"}},
        {L"--wallpaper \"C:\\My Wallpapers\\Wälder 森\"", {L"--wallpaper", L"C:\\My Wallpapers\\Wälder 森"}},
        {L"--wallpaper C:\\Wallpapers\\Nature", {L"--wallpaper", L"C:\\Wallpapers\\Nature"}},
        {L"--screenshot \"shot one.png\" extra", {L"--screenshot", L"shot one.png", L"extra"}},
        {L"--wallpaper \"\"", {L"--wallpaper", L""}},
        {L"--camera\tnext", {L"--camera", L"next"}},
    };
    // Both sides go through Shown, so a lost or extra empty argument changes the compared text.
    for (const auto& c : cases)
        EXPECT_EQ(Shown(c.Arguments), Shown(SplitArguments(c.Line))) << AsUtf8(c.Line);
}

// The old starts keep their meaning: only a line that begins with "--" is
// one of verbs.
TEST(CommandArguments, OnlyALineOfVerbsIsSentTheOldStartsStayAsTheyWere)
{
    // Leading spaces and tabs are skipped before the "--" test, so "\t--wallpaper x" counts. A
    // lone "--" counts even though parsing it gives UnknownVerb. Single-dash and slash starts, and
    // "- -next", stay with the older handling.
    const struct {
        const wchar_t* Line;
        bool Verbs;
    } cases[] = {
        {L"--next", true},       {L"  --status", true},  {L"\t--wallpaper x", true}, {L"--", true},
        {L"", false},            {L"-a", false},         {L"-z", false},           {L"/s", false},
        {L"xa", false},          {L"-guard 1234", false}, {L"-", false},           {L"/?", false},
        {L"- -next", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Verbs, IsVerbCommandLine(c.Line)) << Narrow(c.Line);
    // A null line is treated as no verbs rather than read.
    EXPECT_FALSE(IsVerbCommandLine(nullptr));
}

// The program's name may be quoted and hold spaces. Spaces or a tab after it are dropped, but
// whitespace at the end of the rest is kept: an unquoted name, three spaces, then "/s  " gives "/s
// ".
TEST(CommandArguments, WhatFollowsTheProgramsName)
{
    const struct {
        const wchar_t* Line;
        const wchar_t* Rest;
    } cases[] = {
        {L"skyvane", L""},
        {L"skyvane -z", L"-z"},
        {L"\"C:\\Program Files\\Skyvane\\Skyvane.com\" -a", L"-a"},
        {L"\"C:\\Program Files\\Skyvane\\Skyvane.com\"", L""},
        {L"Skyvane.com   /s  ", L"/s  "},
        {L"\"C:\\Åsa\\Skyvane.com\"\t--next", L"--next"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.Rest), ArgumentsAfterProgramName(c.Line)) << AsUtf8(c.Line);
}

// A message's data as the sender's bytes.
std::string Bytes(const std::wstring& text)
{
    // Copies the string's storage as raw bytes, size() * sizeof(wchar_t) of them, the same bytes a
    // sender would hand over.
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// Ends every word with one null, so {L"a", L"b"} becomes "a\0b\0" and an empty list packs to
// nothing; this is how the tests build messages by hand, including malformed ones.
std::wstring Packed(const Words& words)
{
    std::wstring packed;
    for (const std::wstring& word : words)
        packed += word + std::wstring(1, L'\0');
    return packed;
}

// This run's proof, as the running program keeps it.
const std::wstring Proof = L"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

TEST(CommandMessage, AWholeCommandUnpacksAsItWasPacked)
{
    const Command commands[] = {
        {Verb::Wallpaper, L"C:\\Users\\Ana María\\Wälder 森\\Scene.skvw"},
        {Verb::Wallpaper, L"\\\\?\\C:\\a very long path\\Scene.skvw"},
        {Verb::Wallpaper, L"\\\\server\\share\\Scene.skvw"},
        {Verb::Next, L""},
        {Verb::Screenshot, L""},
        {Verb::Screenshot, L"C:\\shots\\one.png"},
        {Verb::CameraNext, L""},
        {Verb::Status, L""},
        {Verb::Exit, L""},
    };
    for (const Command& command : commands) {
        const std::string bytes = Bytes(PackCommand(Proof, command));
        Command unpacked;
        // ASSERT ends the whole test on a refusal, so fields of a command that was never filled
        // are not compared.
        ASSERT_EQ(CommandCheck::Taken,
                  UnpackCommand(CommandMessageTag, bytes.data(), static_cast<DWORD>(bytes.size()), Proof, unpacked))
            << AsUtf8(VerbName(command.Action)) << " " << AsUtf8(command.Argument);
        EXPECT_EQ(static_cast<int>(command.Action), static_cast<int>(unpacked.Action));
        EXPECT_EQ(command.Argument, unpacked.Argument);
    }
}

// Every row is a message with the right proof that is still refused as Malformed: a wrong tag, no
// data, an odd byte count, no final null, no verb, too many bytes, an unknown verb, a wrong
// argument count, a path without a drive root or share, "--help", or text after the last null.
TEST(CommandMessage, AnythingButAWholeCommandIsRefused)
{
    // A well-formed proof-and-exit message; each row changes only one thing about it.
    const std::string exit = Bytes(Packed({Proof, L"--exit"}));
    const struct {
        const char* What;
        // The number sent beside the data. Only CommandMessageTag is taken as a command; the
        // answer's tag is refused here as well.
        ULONG_PTR Tag;
        std::string Data;
    } cases[] = {
        {"another program's tag", 0x1234, exit},
        {"the answer's tag", AnswerMessageTag, exit},
        {"no data", CommandMessageTag, ""},
        {"half a character", CommandMessageTag, exit + std::string(1, 'x')},
        {"no terminating null", CommandMessageTag, Bytes(Proof + std::wstring(1, L'\0') + L"--exit")},
        {"only the proof", CommandMessageTag, Bytes(Packed({Proof}))},
        {"over the size limit", CommandMessageTag,
         Bytes(Packed({Proof, L"--wallpaper", L"C:\\" + std::wstring(MostCommandBytes / 2, L'a')}))},
        {"an unknown verb", CommandMessageTag, Bytes(Packed({Proof, L"--format", L"C:\\"}))},
        {"an extra argument", CommandMessageTag, Bytes(Packed({Proof, L"--exit", L"now"}))},
        {"a missing argument", CommandMessageTag, Bytes(Packed({Proof, L"--wallpaper"}))},
        {"a relative path", CommandMessageTag, Bytes(Packed({Proof, L"--wallpaper", L"Nature\\Scene.skvw"}))},
        {"a relative screenshot", CommandMessageTag, Bytes(Packed({Proof, L"--screenshot", L"shot.png"}))},
        {"a drive without its root", CommandMessageTag, Bytes(Packed({Proof, L"--wallpaper", L"C:Scene.skvw"}))},
        {"the help, which is never sent", CommandMessageTag, Bytes(Packed({Proof, L"--help"}))},
        {"text after the last null", CommandMessageTag,
         Bytes(Packed({Proof, L"--exit"}) + L"x" + std::wstring(1, L'\0'))},
    };
    for (const auto& c : cases) {
        Command unpacked;
        // An empty row passes a null pointer with a size of zero, not a pointer to nothing.
        EXPECT_EQ(CommandCheck::Malformed, UnpackCommand(c.Tag, c.Data.empty() ? nullptr : c.Data.data(),
                                                         static_cast<DWORD>(c.Data.size()), Proof, unpacked))
            << c.What;
    }
    // The limit itself is allowed.
    const std::wstring atLimit =
        Packed({Proof, L"--wallpaper", L"C:\\" + std::wstring(MostCommandBytes / 2 - 16 - Proof.size() - 1, L'a')});
    // The path length is picked so the packed message is exactly MostCommandBytes / 2 characters:
    // 64 for the proof, 1 null, 12 for "--wallpaper" and its null, 3 for "C:\\", the 'a's, and 1
    // final null, which is 81 plus the 'a's. The 'a's number MostCommandBytes / 2 - 81. At two
    // bytes a character that is the limit in bytes; the over-limit row above has MostCommandBytes
    // / 2 'a's and so goes past it.
    ASSERT_LE(atLimit.size() * 2, MostCommandBytes);
    Command unpacked;
    // Taken at exactly the limit, so the limit includes its last byte.
    EXPECT_EQ(CommandCheck::Taken,
              UnpackCommand(CommandMessageTag, atLimit.data(), static_cast<DWORD>(atLimit.size() * 2), Proof, unpacked));
}

// A whole command without this run's proof is refused before any of it is
// read, whatever else it holds; with no proof made, nothing is taken.
TEST(CommandMessage, OnlyACommandCarryingTheProofIsTaken)
{
    std::wstring oneOff = Proof;
    // The proof ends in 'f', so this changes only its last character.
    oneOff.back() = L'0';
    // This changes only the first character, from '0' to '1', so a check that only looks at the
    // start or only at the end would fail one of the two rows.
    std::wstring firstOff = Proof;
    firstOff.front() = L'1';
    // Carried is what the message holds in the proof's place; Expected is the proof the receiver
    // kept. A match must be exact, including case and length, and an empty expected proof matches
    // nothing, not even an empty carried one.
    const struct {
        const char* What;
        std::wstring Carried;
        std::wstring Expected;
        CommandCheck Check;
    } cases[] = {
        {"the proof", Proof, Proof, CommandCheck::Taken},
        {"an empty proof", L"", Proof, CommandCheck::Unproven},
        {"its last digit wrong", oneOff, Proof, CommandCheck::Unproven},
        {"its first digit wrong", firstOff, Proof, CommandCheck::Unproven},
        {"in capitals", L"0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF", Proof,
         CommandCheck::Unproven},
        {"a part of it", Proof.substr(0, 32), Proof, CommandCheck::Unproven},
        {"it and more", Proof + L"0", Proof, CommandCheck::Unproven},
        {"a proof where none was made", Proof, L"", CommandCheck::Unproven},
        {"nothing where none was made", L"", L"", CommandCheck::Unproven},
    };
    for (const auto& c : cases) {
        const std::string bytes = Bytes(Packed({c.Carried, L"--exit"}));
        Command unpacked;
        EXPECT_EQ(c.Check, UnpackCommand(CommandMessageTag, bytes.data(), static_cast<DWORD>(bytes.size()),
                                         c.Expected, unpacked))
            << c.What;
        // SameProof must agree with the unpacking row by row: true only where the command was
        // Taken.
        EXPECT_EQ(c.Check == CommandCheck::Taken, SameProof(c.Carried, c.Expected)) << c.What;
    }
    // No proof at all, the verb first; and a guess with a malformed rest,
    // which is not read further.
    Command unpacked;
    // In the first list the verb sits where the proof goes. In the second, a wrong proof comes
    // before an unknown verb, and the answer is Unproven, not Malformed.
    for (const Words& words : {Words{L"--exit"}, Words{L"guess", L"--format", L"C:\\"}}) {
        const std::string unproven = Bytes(Packed(words));
        EXPECT_EQ(CommandCheck::Unproven, UnpackCommand(CommandMessageTag, unproven.data(),
                                                        static_cast<DWORD>(unproven.size()), Proof, unpacked))
            << Shown(words);
    }
}

// An answer must come under AnswerMessageTag and be exactly one string ending in its only null.
// The text returned is that string without the null. A missing final null, or a second string, is
// refused.
TEST(CommandMessage, AnswersAreOneTextEndingInANull)
{
    const std::wstring line = L"state=running wallpaper=\"C:\\Wälder 森\\Scene.skvw\"";
    const std::string good = Bytes(line + std::wstring(1, L'\0'));
    std::wstring text;
    EXPECT_TRUE(UnpackAnswer(AnswerMessageTag, good.data(), static_cast<DWORD>(good.size()), text));
    EXPECT_EQ(line, text);
    EXPECT_FALSE(UnpackAnswer(CommandMessageTag, good.data(), static_cast<DWORD>(good.size()), text));
    const std::string unterminated = Bytes(line);
    EXPECT_FALSE(UnpackAnswer(AnswerMessageTag, unterminated.data(), static_cast<DWORD>(unterminated.size()), text));
    const std::string two = Bytes(Packed({L"one", L"two"}));
    EXPECT_FALSE(UnpackAnswer(AnswerMessageTag, two.data(), static_cast<DWORD>(two.size()), text));
}

// Only Done gives 0 and NotAWallpaper gives 2; every other status listed here gives 3.
TEST(CommandMessage, ExitCodesOfEachAnswer)
{
    const struct {
        CommandStatus Status;
        int ExitCode;
    } cases[] = {
        {CommandStatus::Done, 0},     {CommandStatus::NotAWallpaper, 2}, {CommandStatus::Refused, 3},
        {CommandStatus::Busy, 3},     {CommandStatus::Malformed, 3},     {CommandStatus::NotOurs, 3},
        {CommandStatus::Unanswered, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ExitCode, ExitCodeOf(c.Status)) << static_cast<int>(c.Status);
}

// Builds a mode with the mode it returns to, Running unless given; the screen saver rows use the
// second value to mean it was started over a switched-off desktop.
ModeState InMode(ProgramMode mode, ProgramMode returnTo = ProgramMode::Running)
{
    ModeState state;
    state.Mode = mode;
    state.ReturnTo = returnTo;
    return state;
}

// Every verb the command line spells, in the order of its enum; the first
// value without a spelling of its own (VerbName falls back on the first
// verb's) is past the last.
std::vector<Verb> EveryVerb()
{
    // Starts from enum value 0, whose name is the one that unknown values fall back on.
    std::vector<Verb> verbs = {static_cast<Verb>(0)};
    // Walks up until a value's name equals the first verb's, so with thirteen spelled verbs value
    // 13 falls back and the list has thirteen entries. Two verbs spelled alike would end the walk
    // early.
    for (int value = 1; lstrcmpW(VerbName(static_cast<Verb>(value)), VerbName(verbs.front())) != 0; ++value)
        verbs.push_back(static_cast<Verb>(value));
    return verbs;
}

// Y is done, B busy, R refused and M malformed. Help is always M, since it is never sent, and
// Status is always Y, even while busy or exiting.
TEST(CommandRules, WhatTheProgramTakesInEachMode)
{
    const CommandStatus Y = CommandStatus::Done, B = CommandStatus::Busy, R = CommandStatus::Refused,
                        M = CommandStatus::Malformed;
    const Verb verbs[] = {Verb::Wallpaper, Verb::Next,    Verb::Previous, Verb::Off,  Verb::On,
                          Verb::Toggle,    Verb::Screenshot, Verb::CameraNext, Verb::Options, Verb::Menu,
                          Verb::Exit,      Verb::Status,  Verb::Help};
    // Thirteen columns, one for each verb in the table's order.
    constexpr size_t columns = sizeof(verbs) / sizeof(verbs[0]);
    // A verb added without its column here would go untested.
    const std::vector<Verb> every = EveryVerb();
    // Fails if a verb is added to the enum without a column here; the loop below also checks the
    // columns follow the enum's order, by name.
    ASSERT_EQ(every.size(), columns) << "every verb has its column";
    for (size_t i = 0; i < columns; ++i)
        EXPECT_EQ(Narrow(VerbName(every[i])), Narrow(VerbName(verbs[i]))) << "column " << i;

    // Loaded says the settings have been read and Switching that a wallpaper switch is loading.
    // With either one unready, or in any mode on the way between two others, every verb but Status
    // is Busy. Exiting refuses all of them, even during a switch. Switched off refuses the
    // screenshot and the camera, and the screen saver refuses off, on and toggle. Over a
    // switched-off desktop it refuses all five.
    const struct {
        const char* What;
        ModeState Mode;
        bool Loaded;
        bool Switching;
        CommandStatus Expected[columns];
    } cases[] = {
        //                                                      wp nx pv off on tg shot cam opt menu exit status help
        {"running", InMode(ProgramMode::Running), true, false, {Y, Y, Y, Y, Y, Y, Y, Y, Y, Y, Y, Y, M}},
        {"switched off", InMode(ProgramMode::Shutdown), true, false, {Y, Y, Y, Y, Y, Y, R, R, Y, Y, Y, Y, M}},
        {"screen saver", InMode(ProgramMode::ScreenSaver), true, false, {Y, Y, Y, R, R, R, Y, Y, Y, Y, Y, Y, M}},
        {"screen saver over off", InMode(ProgramMode::ScreenSaver, ProgramMode::Shutdown), true, false,
         {Y, Y, Y, R, R, R, R, R, Y, Y, Y, Y, M}},
        {"starting", InMode(ProgramMode::Starting), false, false, {B, B, B, B, B, B, B, B, B, B, B, Y, M}},
        {"settings not read", InMode(ProgramMode::Running), false, false, {B, B, B, B, B, B, B, B, B, B, B, Y, M}},
        {"switching off", InMode(ProgramMode::SwitchingOff), true, false, {B, B, B, B, B, B, B, B, B, B, B, Y, M}},
        {"switching on", InMode(ProgramMode::SwitchingOn), true, false, {B, B, B, B, B, B, B, B, B, B, B, Y, M}},
        {"reloading", InMode(ProgramMode::Reloading), true, false, {B, B, B, B, B, B, B, B, B, B, B, Y, M}},
        {"leaving the screen saver", InMode(ProgramMode::LeavingScreenSaver), true, false,
         {B, B, B, B, B, B, B, B, B, B, B, Y, M}},
        {"exiting", InMode(ProgramMode::Exiting), true, false, {R, R, R, R, R, R, R, R, R, R, R, Y, M}},
        // A switch of wallpaper lets sent messages in while it loads.
        {"running, a wallpaper switching", InMode(ProgramMode::Running), true, true,
         {B, B, B, B, B, B, B, B, B, B, B, Y, M}},
        {"switched off, a wallpaper switching", InMode(ProgramMode::Shutdown), true, true,
         {B, B, B, B, B, B, B, B, B, B, B, Y, M}},
        {"screen saver, a wallpaper switching", InMode(ProgramMode::ScreenSaver), true, true,
         {B, B, B, B, B, B, B, B, B, B, B, Y, M}},
        {"exiting, a wallpaper switching", InMode(ProgramMode::Exiting), true, true,
         {R, R, R, R, R, R, R, R, R, R, R, Y, M}},
    };
    for (const auto& c : cases) {
        for (size_t i = 0; i < columns; ++i) {
            const Admission admission = AdmitCommand(verbs[i], c.Mode, c.Loaded, c.Switching);
            EXPECT_EQ(static_cast<int>(c.Expected[i]), static_cast<int>(admission.Status))
                << c.What << ": " << Narrow(VerbName(verbs[i]));
            // A refusal must carry a reason, and no other status may carry one.
            EXPECT_EQ(admission.Status == CommandStatus::Refused, admission.Reason != nullptr)
                << c.What << ": a refusal says why, " << Narrow(VerbName(verbs[i]));
        }
    }
}

// After a command's switch failed, the wallpaper before comes back only as
// far as the mode by then allows: a lock or a switch-off that came during
// the load is never undone by loading it again.
TEST(CommandRules, WhatAFailedSwitchRevertsTo)
{
    // Short names so each row's expected step fits on one line.
    const RevertStep L = RevertStep::LoadAgain, K = RevertStep::KeepAsCurrent, N = RevertStep::Nothing;
    // Before says a wallpaper was loaded before the failed switch. Running and the screen saver,
    // whatever it returns to, load it again. Off and every in-between mode keep it only as the
    // current one. Starting, exiting, or having no wallpaper before leave nothing to do.
    const struct {
        const char* What;
        ModeState Mode;
        bool Before;
        RevertStep Expected;
    } cases[] = {
        {"still running", InMode(ProgramMode::Running), true, L},
        {"switched off meanwhile", InMode(ProgramMode::Shutdown), true, K},
        {"switching off meanwhile", InMode(ProgramMode::SwitchingOff), true, K},
        {"switching on", InMode(ProgramMode::SwitchingOn), true, K},
        {"a reload waiting for its device", InMode(ProgramMode::Reloading), true, K},
        {"leaving the screen saver", InMode(ProgramMode::LeavingScreenSaver), true, K},
        {"the screen saver came meanwhile", InMode(ProgramMode::ScreenSaver), true, L},
        {"the screen saver over a switched-off desktop", InMode(ProgramMode::ScreenSaver, ProgramMode::Shutdown), true,
         L},
        {"ending", InMode(ProgramMode::Exiting), true, N},
        {"starting", InMode(ProgramMode::Starting), true, N},
        {"no wallpaper before", InMode(ProgramMode::Running), false, N},
        {"no wallpaper before, switched off", InMode(ProgramMode::Shutdown), false, N},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<int>(c.Expected), static_cast<int>(RevertAfterFailedSwitch(c.Mode, c.Before))) << c.What;
}

// Running and Reloading read "running", or "covered" when covered; SwitchingOn read "covered"
// here. Shutdown and SwitchingOff are "off" even when covered, and both screen saver modes are
// "screensaver".
TEST(CommandRules, TheStatusLine)
{
    const struct {
        ModeState Mode;
        bool Covered;
        const char* State;
    } states[] = {
        {InMode(ProgramMode::Running), false, "running"},
        {InMode(ProgramMode::Running), true, "covered"},
        {InMode(ProgramMode::Reloading), false, "running"},
        {InMode(ProgramMode::SwitchingOn), true, "covered"},
        {InMode(ProgramMode::Shutdown), false, "off"},
        {InMode(ProgramMode::SwitchingOff), true, "off"},
        {InMode(ProgramMode::ScreenSaver), false, "screensaver"},
        {InMode(ProgramMode::LeavingScreenSaver), false, "screensaver"},
        {InMode(ProgramMode::Starting), false, "starting"},
        {InMode(ProgramMode::Exiting), false, "exiting"},
    };
    for (const auto& s : states)
        EXPECT_EQ(s.State, Narrow(StatusStateName(s.Mode, s.Covered))) << ModeName(s.Mode.Mode);

    StatusFacts facts;
    facts.Mode = InMode(ProgramMode::Running);
    facts.Wallpaper = L"C:\\Program Files\\Skyvane\\Wallpapers\\Temple.skvw";
    facts.CameraStop = 3;
    facts.Layer = LayerKind::BehindIcons;
    // Monitors are left, top, right, bottom: {-1024, -48, 0, 720} is 1024 wide (0 - -1024) and 768
    // high (720 - -48) at -1024-48. It prints as "1024x768-1024-48", after the first monitor's
    // "1280x720+0+0", joined by a comma.
    facts.Monitors = {{0, 0, 1280, 720}, {-1024, -48, 0, 720}};
    EXPECT_EQ("state=running wallpaper=\"C:\\Program Files\\Skyvane\\Wallpapers\\Temple.skvw\" stop=3 "
              "layer=behind-icons monitors=1280x720+0+0,1024x768-1024-48",
              Narrow(StatusLine(facts)));
    // Only the layer, the monitors and the mode change, so the wallpaper and the stop must print
    // as before, with the state now "off".
    facts.Layer = LayerKind::Win24H2;
    facts.Monitors = {{0, 0, 800, 600}};
    facts.Mode = InMode(ProgramMode::Shutdown);
    EXPECT_EQ("state=off wallpaper=\"C:\\Program Files\\Skyvane\\Wallpapers\\Temple.skvw\" stop=3 layer=24h2 "
              "monitors=800x600+0+0",
              Narrow(StatusLine(facts)));
}

// The code follows the primary language and ignores the region, except for Chinese: simplified and
// Singapore give CN, while traditional falls back to EN, as do the languages with no help of their
// own, such as Dutch and neutral.
TEST(CommandHelp, TheLanguageOfTheUser)
{
    const struct {
        LANGID Language;
        const char* Code;
    } cases[] = {
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), "EN"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK), "EN"},
        {MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH_CANADIAN), "FR"},
        {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_AUSTRIAN), "DE"},
        {MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MEXICAN), "ES"},
        {MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN), "PT"},
        {MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), "RU"},
        {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), "CN"},
        {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SINGAPORE), "CN"},
        {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL), "EN"},
        {MAKELANGID(LANG_HINDI, SUBLANG_DEFAULT), "IN"},
        {MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), "JP"},
        {MAKELANGID(LANG_DUTCH, SUBLANG_DEFAULT), "EN"},
        {MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), "EN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Code, Narrow(HelpLanguageCode(c.Language))) << std::hex << c.Language;
}

// Every verb is in the help, in every shipped language; a language's text
// comes from its file, and a code without a file gets the English.
TEST(CommandHelp, TheHelpInEveryShippedLanguage)
{
    // The help texts are read from the folder the program ships with.
    const std::wstring folder = ShippedLanguageFolder();
    const std::wstring english = HelpText(folder, L"EN");
    // Every verb's usage, after the program's name as typed, must appear in each of the nine
    // languages.
    for (const wchar_t* typed : {L"--wallpaper PATH", L"--next", L"--previous", L"--off", L"--on", L"--toggle",
                                 L"--screenshot [FILE]", L"--camera next", L"--options", L"--menu", L"--exit",
                                 L"--status", L"--help"}) {
        for (const wchar_t* code : {L"EN", L"FR", L"DE", L"ES", L"PT", L"RU", L"CN", L"IN", L"JP"})
            EXPECT_NE(std::wstring::npos, HelpText(folder, code).find(std::wstring(L"skyvane ") + typed))
                << Narrow(code) << " " << Narrow(typed);
    }
    EXPECT_NE(std::wstring::npos, english.find(L"Exit codes: 0 done")) << AsUtf8(english);
    // An unknown code gives the English text, and so does a folder that does not exist, whatever
    // code is asked for.
    EXPECT_EQ(english, HelpText(folder, L"XX"));
    EXPECT_EQ(english, HelpText(FromUnixPath("/nonexistent"), L"FR"));
    const std::wstring french = HelpText(folder, L"FR");
    EXPECT_NE(std::wstring::npos, french.find(L"Codes de sortie")) << AsUtf8(french);
    EXPECT_NE(std::wstring::npos, french.find(L"désactiver le fond d'écran animé"));
    EXPECT_NE(std::wstring::npos, HelpText(folder, L"JP").find(L"終了コード"));
    EXPECT_NE(std::wstring::npos, HelpText(folder, L"RU").find(L"Коды выхода"));
    // Every line of every language is its own, not the English one left in.
    for (const wchar_t* code : {L"FR", L"DE", L"ES", L"PT", L"RU", L"CN", L"IN", L"JP"})
        EXPECT_EQ(std::wstring::npos, HelpText(folder, code).find(L"switch the live wallpaper off")) << Narrow(code);
}

// Only the extension of the last part of the path counts, in any case. PNG and BMP keep their
// formats, and jpg or jpeg give JPG. No extension, an extension after another one ("a.png.txt"),
// or a dot only in a folder name also give JPG.
TEST(Screenshots, TheFormatComesFromTheName)
{
    const struct {
        const wchar_t* Path;
        D3DXIMAGE_FILEFORMAT Format;
    } cases[] = {
        {L"C:\\shots\\a.png", D3DXIFF_PNG}, {L"C:\\shots\\a.PNG", D3DXIFF_PNG},
        {L"C:\\shots\\a.bmp", D3DXIFF_BMP}, {L"C:\\shots\\a.jpg", D3DXIFF_JPG},
        {L"C:\\shots\\a.jpeg", D3DXIFF_JPG}, {L"C:\\shots\\a", D3DXIFF_JPG},
        {L"C:\\shots.png\\a", D3DXIFF_JPG}, {L"C:\\shots\\a.png.txt", D3DXIFF_JPG},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Format, ScreenshotFormatFor(c.Path)) << Narrow(c.Path);
}

// Where a command may have a screenshot written: never a device, only a
// picture's name, and never over something that is not a picture file.
TEST(Screenshots, WhereACommandMayWriteOne)
{
    // A default target means nothing is at the path yet.
    const ScreenshotTarget nothing;
    ScreenshotTarget jpeg, png, bmp, text, empty, folder;
    // Five targets are existing files that differ only in their first bytes; the folder is some
    // other kind of thing.
    jpeg.What = png.What = bmp.What = text.What = empty.What = ScreenshotTarget::File;
    jpeg.Start = "\xFF\xD8\xFF\xE0\x00\x10JF";
    png.Start = "\x89PNG\r\n\x1A\n";
    bmp.Start = "BM6\x10\x0E\x00\x00\x00";
    text.Start = "Dear Ana";
    folder.What = ScreenshotTarget::Other;
    const ScreenshotPathFault ok = ScreenshotPathFault::None, device = ScreenshotPathFault::DevicePath,
                              name = ScreenshotPathFault::NotAPicture, other = ScreenshotPathFault::OtherKindThere;
    const struct {
        const wchar_t* Path;
        const ScreenshotTarget& There;
        ScreenshotPathFault Expected;
    } cases[] = {
        {L"C:\\shots\\one.png", nothing, ok},
        {L"C:\\shots\\one.JPG", nothing, ok},
        {L"C:\\shots\\one.jpeg", nothing, ok},
        {L"C:\\shots\\one.bmp", nothing, ok},
        {L"\\\\server\\share\\Wälder 森.png", nothing, ok},
        {L"C:\\shots\\one.png", png, ok},
        {L"C:\\shots\\one.png", jpeg, ok},
        {L"C:\\shots\\one.bmp", bmp, ok},
        {L"C:\\shots\\console.png", nothing, ok},
        {L"C:\\shots\\com10.png", nothing, ok},
        {L"C:\\nul\\one.png", nothing, ok},
        {L"\\\\.\\C:\\shots\\one.png", nothing, device},
        {L"\\\\.\\PhysicalDrive0", nothing, device},
        {L"\\\\?\\C:\\shots\\one.png", nothing, device},
        {L"\\\\?\\GLOBALROOT\\Device\\Null", nothing, device},
        {L"\\??\\C:\\shots\\one.png", nothing, device},
        {L"//./C:/one.png", nothing, device},
        {L"C:\\shots\\CON", nothing, device},
        {L"C:\\shots\\nul.png", nothing, device},
        {L"C:\\shots\\Nul .png", nothing, device},
        {L"C:\\shots\\aux.tar.png", nothing, device},
        {L"C:\\shots\\PRN.jpg", nothing, device},
        {L"C:\\shots\\com1.bmp", nothing, device},
        {L"C:\\shots\\COM9.png", nothing, device},
        {L"C:\\shots\\lpt3.png", nothing, device},
        {L"C:\\shots\\com\u00b9.png", nothing, device},
        {L"C:\\shots\\conout$.png", nothing, device},
        {L"C:\\shots\\one", nothing, name},
        {L"C:\\shots\\one.txt", nothing, name},
        {L"C:\\shots\\one.png.exe", nothing, name},
        {L"C:\\shots.png\\one", nothing, name},
        {L"C:\\shots\\one.gif", nothing, name},
        {L"C:\\shots\\one.png", text, other},
        {L"C:\\shots\\one.png", empty, other},
        {L"C:\\shots\\one.png", folder, other},
        {L"C:\\shots\\one.jpg", text, other},
    };
    for (const auto& c : cases) {
        const ScreenshotPathFault fault = JudgeScreenshotPath(c.Path, c.There);
        EXPECT_EQ(static_cast<int>(c.Expected), static_cast<int>(fault)) << AsUtf8(c.Path) << " over " << c.There.Start;
        // The fault text is empty exactly when the path is accepted, so every fault has a message.
        EXPECT_EQ(fault == ok, ScreenshotPathFaultText(fault, c.Path).empty()) << AsUtf8(c.Path);
    }
}

}  // namespace
