// One hostile input at a time through the program's own loaders, in this
// process: the fuzz driver feeds them by the thousand, the regression test
// replays the ones that once crashed.
#pragma once
#include <string>

enum class HostileKind { Descriptor, Language, Mesh, Image, Settings };

const char* HostileKindName(HostileKind kind);
bool HostileKindFromName(const std::string& name, HostileKind& kind);

// What became of an input: loaded and drawn, or turned away somewhere on
// the way (which is a fine answer to a hostile file).
struct HostileOutcome {
    bool Loaded = false;
    std::string Note;
};

// Runs the input file of `kind` as the program would meet it, in the folder
// `work` (created when missing; the files the program expects beside the
// input are written there):
//   Descriptor  the file is a wallpaper's "wp_data.ini": the wallpaper is
//               loaded, and its tour driven over every stop with frames drawn;
//   Language    an ANSI or UTF-16 profile file, read as a language file and
//               as a wallpaper's "wp_data.ini";
//   Mesh        the file is the wallpaper's .x mesh: loaded and drawn;
//   Image       the file is the texture a material names: loaded and drawn;
//   Settings    the file lists registry values (see ApplyRegistryInput); the
//               settings are loaded, the device made from them, a frame drawn
//               and the settings saved again. The keys are left as found.
// The scene kinds keep one device between inputs; EndHostileRuns releases it.
// An exception that leaves a loader (std::bad_alloc among them) leaves this
// too, as it would end the program: for the caller to count as a crash.
HostileOutcome RunHostileInput(HostileKind kind, const std::wstring& inputFile, const std::wstring& work);
void EndHostileRuns();

// A registry input: one value a line, "key|name|type|hex bytes", key one of
// "program", "options", "run", "desktop". Lines that do not parse are skipped.
void ApplyRegistryInput(const std::string& text);
