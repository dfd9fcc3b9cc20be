// The command line: SkyvaneImport.exe MODEL [--name NAME] [--into FOLDER].
#pragma once
#include <string>
#include <vector>

struct ImportArguments {
    bool Ok = false;
    std::string Error;
    std::wstring ModelPath;
    std::wstring Name;
    std::wstring IntoFolder;
};

ImportArguments ParseImportArguments(const std::vector<std::wstring>& arguments);

extern const char ImportUsage[];
