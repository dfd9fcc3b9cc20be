// From a model file to a finished wallpaper package, without any user
// interface: what the front end reports comes back in the outcome.
#pragma once
#include <string>
#include <vector>

struct ImportRequest {
    std::wstring ModelPath;
    std::wstring Name;          // empty: from the model file's name
    std::wstring IntoFolder;    // empty: Name in the user's wallpaper folder
    std::wstring UserWallpapers;  // the user's wallpaper folder (Documents\Skyvane\Wallpapers)
};

enum ImportExitCode : int {
    ImportSucceeded = 0,
    ImportWriteFailed = 1,
    ImportBadInput = 2,
};

struct ImportOutcome {
    int ExitCode = ImportBadInput;
    std::string Message;  // one or two sentences for the user
    std::vector<std::string> Warnings;
    std::wstring Name;
    std::wstring MeshPath;
    size_t SubsetCount = 0;
};

// Never throws: a model too large for the memory the importer can have is
// refused like any other (ImportBadInput), and nothing is left written.
ImportOutcome ImportModel(const ImportRequest& request);
