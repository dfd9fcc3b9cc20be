// Where Skyvane's own files are. A scheduled task, a launcher or "start"
// may start the program from any working folder: the install folder is
// the folder of the running executable, never the working folder.
#pragma once
#include <string>

// The running executable's full path, however long.
std::wstring ProgramFilePath();

// The folder that holds it, without a closing backslash.
std::wstring ProgramFolder();

// The program's code run inside another executable (the test programs)
// names the install folder it made; an empty folder gives back the
// executable's own.
void SetProgramFolder(const std::wstring& folder);
