#pragma once

static const wchar_t ProgramKeyPath[] = L"Software\\Skyvane";
static const wchar_t OptionsKeyPath[] = L"Software\\Skyvane\\Options";

// Reads every option, writing the default of each missing one back at
// once. Ends the program when there is no wallpaper to show.
void LoadSettings();

// Writes the options in use back; nothing before a completed load.
void SaveSettings();
