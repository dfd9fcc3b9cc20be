#pragma once
#include <windows.h>
#include <string>
#include <vector>

// An unhandled exception leaves a minidump and a one-line entry in
// "crashes.log" under the user's local application data (Skyvane\Crashes),
// keeping the ten newest dumps. Giving the desktop back is the guard's.
void InstallCrashReporter();

// Writes the report for `exception` into `folder`; the file name of the dump
// or an empty text when it could not be written.
std::wstring WriteCrashReport(EXCEPTION_POINTERS* exception, const std::wstring& folder);

// The dumps to delete so that `keep` of the newest stay; names sort by time.
std::vector<std::wstring> DumpsBeyond(std::vector<std::wstring> names, size_t keep);

// LocalAppData\Skyvane\Crashes\, created when missing.
std::wstring CrashFolder();
