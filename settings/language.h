// The texts of the tray menu and the options dialog from the language files
// in the install folder's "Lang" folder.
#pragma once
#include <windows.h>
#include <string>

#include "settings/app_settings.h"
#include "settings/options_dialog_state.h"

enum class LanguageMode { Menu, Dialog };

// Menu mode: the tray menu's items get the texts of the current language.
// Dialog mode: fills the language list, the interval and quality lists and
// the dialog's texts; a `choice` other than -1 (a position in the language
// list) switches the language first. A missing file gives its notice.
void ApplyLanguage(LanguageMode mode, HWND dialog, int choice, AppSettings& settings, const LanguageTargets& targets);

// The language file of `code` in the working folder's Lang folder.
std::wstring LanguageFilePath(const wchar_t* code);

// A stored code that may name a language file: letters and digits only.
// Any other gives the notice of a missing language file.
bool UsableLanguageCode(const wchar_t* code);

// Whether a code from the index stands for the chosen language: their
// first two letters agree.
bool LanguageCodeMatches(const wchar_t* code, const wchar_t* language);
