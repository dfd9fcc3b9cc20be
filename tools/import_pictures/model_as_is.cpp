// model_as_is: writes a model into a wallpaper package the naive way, as a
// plain conversion would: its own coordinates, no change of handedness, no
// centring or scale, no wp_data.ini. The README's "before" picture.
//
// usage: model_as_is.exe MODEL FOLDER
#include <windows.h>

#include <cstdio>

#include "importer/conversion_rules.h"
#include "importer/image_files.h"
#include "importer/model_readers.h"
#include "importer/package_writer.h"
#include "importer/x_file_writer.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: model_as_is MODEL FOLDER\n");
        return 2;
    }
    ImportedModel model;
    const ReadResult read = ReadModelFile(argv[1], model);
    if (!read.Ok) {
        fprintf(stderr, "%s\n", read.Error.c_str());
        return 2;
    }
    for (ImportedSubset& subset : model.Subsets)
        CompleteNormals(subset);
    const std::wstring folder = argv[2];
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::vector<std::string> textures = TextureFileNames(model);
    for (size_t i = 0; i < model.Images.size(); ++i)
        WritePngFile(folder + L"\\" + FromUtf8(textures[i]), model.Images[i]);
    const std::string mesh = XMeshText(model, textures);
    FILE* file = _wfopen((folder + L"\\Model.skvw").c_str(), L"wb");
    if (file == nullptr)
        return 1;
    fwrite(mesh.data(), 1, mesh.size(), file);
    return fclose(file) == 0 ? 0 : 1;
}
