// Writing a wallpaper package all at once: into a folder of its own beside
// the target, renamed into place only when every file is complete, so a
// failure or a kill never leaves half a package where Skyvane looks.
#pragma once
#include <string>

#include "importer/conversion_rules.h"

struct PackageContent {
    std::wstring Name;  // the mesh is Name.skvw
    const ImportedModel* Model = nullptr;
    std::wstring Descriptor;
};

struct PackageWriteResult {
    bool Ok = false;
    std::string Error;
    std::wstring MeshPath;
    std::vector<std::string> Warnings;
};

// Writes the package as `folder` (which may exist already as an earlier
// package; it is then replaced whole).
PackageWriteResult WritePackage(const std::wstring& folder, const PackageContent& content);

// The file names the images are written under: their own names made safe
// as 8-bit text for the .x file (ASCII letters, digits, - and _), .png,
// each once.
std::vector<std::string> TextureFileNames(const ImportedModel& model);

// Removes a folder and everything in it; true when it is gone.
bool RemoveFolderTree(const std::wstring& folder);
