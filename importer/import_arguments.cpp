/*
 * Turns the command-line words after the program name into an ImportArguments, stopping at the
 * first problem with Ok false and a short Error.
 */
#include "importer/import_arguments.h"

#include "importer/image_files.h"

const char ImportUsage[] =
    "Usage: SkyvaneImport MODEL [--name NAME] [--into FOLDER]\n"
    "Makes a Skyvane wallpaper of a glTF (.gltf, .glb) or OBJ (.obj) model, in\n"
    "Documents\\Skyvane\\Wallpapers\\NAME (listed under \"My wallpapers\"), or in FOLDER.";

ImportArguments ParseImportArguments(const std::vector<std::wstring>& arguments)
{
    ImportArguments parsed;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        if (argument == L"--name" || argument == L"--into") {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                parsed.Error = ToUtf8(argument) + " needs a value";
                return parsed;
            }
            (argument == L"--name" ? parsed.Name : parsed.IntoFolder) = arguments[++i];
        } else if (argument.size() > 1 && argument[0] == L'-' && argument[1] == L'-') {
            parsed.Error = "unknown option " + ToUtf8(argument);
            return parsed;
        } else if (parsed.ModelPath.empty()) {
            parsed.ModelPath = argument;
        } else {
            parsed.Error = "one model at a time";
            return parsed;
        }
    }
    if (parsed.ModelPath.empty()) {
        parsed.Error = "no model file given";
        return parsed;
    }
    parsed.Ok = true;
    return parsed;
}
