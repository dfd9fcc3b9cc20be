// The help of the command line: the verbs and the exit codes, in the
// user's language where a language file has them, in English otherwise.
#pragma once
#include <windows.h>

#include <string>

// The language file's code (EN, FR, DE, ES, PT, RU, CN, IN, JP) for a
// Windows language; "EN" for a language no file is made for.
const wchar_t* HelpLanguageCode(LANGID language);

// The help in the language of `code`: each line from the [COMMAND_LINE]
// section of `languageFolder`\<code>.ini, the English one where the file or
// the line is missing. Lines end in "\n".
std::wstring HelpText(const std::wstring& languageFolder, const wchar_t* code);

// The help in the language of this process's user, from the Lang folder
// of the install folder `programFolder`.
std::wstring HelpForThisUser(const std::wstring& programFolder);
