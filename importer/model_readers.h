// Reading a model file into the importer's own form.
#pragma once
#include <string>

#include "importer/imported_model.h"

// `path` is the model file's full path. Each returns Ok, or an Error that
// says in a sentence what is wrong with the file.
ReadResult ReadGltfModel(const std::wstring& path, ImportedModel& model);
ReadResult ReadObjModel(const std::wstring& path, ImportedModel& model);

// True when `text` ends with `ending`, whatever the case.
bool EndsWithNoCase(const std::wstring& text, const wchar_t* ending);

// Picks the reader by the file's extension (.gltf, .glb, .obj, any case).
ReadResult ReadModelFile(const std::wstring& path, ImportedModel& model);
