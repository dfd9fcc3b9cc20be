/*
 * Chooses the reader by the path's extension, compared without regard to case, so "Tree.GLB" goes
 * to the glTF reader; any other extension is refused with a message.
 */
#include "importer/model_readers.h"

#include <cwchar>

bool EndsWithNoCase(const std::wstring& text, const wchar_t* ending)
{
    const size_t n = wcslen(ending);
    return text.size() >= n && _wcsicmp(text.c_str() + text.size() - n, ending) == 0;
}

ReadResult ReadModelFile(const std::wstring& path, ImportedModel& model)
{
    if (EndsWithNoCase(path, L".gltf") || EndsWithNoCase(path, L".glb"))
        return ReadGltfModel(path, model);
    if (EndsWithNoCase(path, L".obj"))
        return ReadObjModel(path, model);
    ReadResult result;
    result.Error = "it is not a glTF (.gltf, .glb) or OBJ (.obj) file";
    return result;
}
