/*
 * Runs one import from a model file to a written wallpaper package. ImportModel calls
 * ImportWithinMemory and turns any bad_alloc or length_error it throws into a refusal.
 * ImportWithinMemory checks the file and the name, then reads the model, repairs and measures its
 * subsets, centres and scales it, frames it, and writes the package. Each refusal before writing
 * goes through one helper that builds the message and the exit code. Warnings from reading and
 * from writing are joined into the outcome.
 */
#include "importer/import_pipeline.h"

#include <windows.h>

#include <new>
#include <stdexcept>

#include "importer/conversion_rules.h"
#include "importer/descriptor_writer.h"
#include "importer/image_files.h"
#include "importer/model_budget.h"
#include "importer/model_folder.h"
#include "importer/model_readers.h"
#include "importer/package_writer.h"

namespace {

std::string FileName(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return ToUtf8(path.substr(slash == std::wstring::npos ? 0 : slash + 1));
}

ImportOutcome ImportWithinMemory(const ImportRequest& request)
{
    ImportOutcome outcome;
    const std::wstring modelPath = FullPathOf(request.ModelPath);
    const std::string shown = FileName(modelPath);
    auto refuse = [&](std::string reason) {
        // Trailing dots and blanks are dropped so the message ends in exactly one period: "not a
        // model. " becomes "not a model" before the "." is added.
        while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
            reason.pop_back();
        outcome.ExitCode = ImportBadInput;
        outcome.Message = "Cannot import " + shown + ": " + reason + ".";
        return outcome;
    };

    const DWORD attributes = GetFileAttributesW(modelPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return refuse("the file does not exist");
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return refuse("it is a folder, not a model file");

    outcome.Name = request.Name.empty() ? PackageNameFromPath(modelPath) : request.Name;
    if (!IsUsablePackageName(outcome.Name))
        return refuse("the name \"" + ToUtf8(outcome.Name) +
                      "\" cannot be a wallpaper name (at most 40 characters, none of \\ / : * ? \" < > | #)");
    if (request.IntoFolder.empty() && request.UserWallpapers.empty())
        return refuse("there is no Documents folder to keep it in; name a folder with --into");
    const std::wstring folder = FullPathOf(request.IntoFolder.empty()
                                             ? request.UserWallpapers + L"\\" + outcome.Name
                                             : request.IntoFolder);

    ImportedModel model;
    const ReadResult read = ReadModelFile(modelPath, model);
    if (!read.Ok)
        return refuse(read.Error);
    std::string error;
    if (!PositionsAreFinite(model, error))
        return refuse(error);
    size_t vertexCount = 0;
    // The vertex count is summed after back faces are added, so the LargestVertexCount check
    // covers the vertices they add too.
    for (ImportedSubset& subset : model.Subsets) {
        CompleteNormals(subset);
        if (subset.DoubleSided)
            AddBackFaces(subset);
        vertexCount += subset.Vertices.size();
    }
    // Subsets can all be left out while reading, and the model's counters choose which reason is
    // given.
    if (model.Subsets.empty())
        return refuse(model.PointAndLineParts > 0 ? "it has only points and lines, no faces to show"
                      : model.FacesWithoutArea > 0 ? "its faces have no area: the corners of each lie on one line"
                                                   : "it has no faces to show");
    if (vertexCount > LargestVertexCount)
        return refuse("it has " + std::to_string(vertexCount) + " vertices, more than the " +
                      std::to_string(LargestVertexCount) + " a wallpaper's mesh can hold");
    ToLeftHanded(model);
    const ModelSphere sphere = BoundingSphere(model);
    // The comparison is negated so that a NaN radius is refused as well as zero.
    if (!(sphere.Radius > 0))
        return refuse("its triangles have no size");
    CentreAndScale(model, sphere, ModelRadius);

    const SceneFraming framing = FrameModel(model, ModelRadius);
    PackageContent content;
    content.Name = outcome.Name;
    content.Model = &model;
    content.Descriptor = SceneDescriptorText(framing, StopCaptions(outcome.Name), BackgroundFor(AverageColour(model)));
    const PackageWriteResult written = WritePackage(folder, content);
    // Warnings are copied before the write result is checked, so a failed write still reports
    // them.
    outcome.Warnings = model.Warnings;
    outcome.Warnings.insert(outcome.Warnings.end(), written.Warnings.begin(), written.Warnings.end());
    if (!written.Ok) {
        outcome.ExitCode = ImportWriteFailed;
        outcome.Message = "Cannot import " + shown + ": " + written.Error + ".";
        return outcome;
    }
    outcome.ExitCode = ImportSucceeded;
    outcome.MeshPath = written.MeshPath;
    outcome.SubsetCount = model.Subsets.size();
    outcome.Message = "Imported " + shown + " as the wallpaper \"" + ToUtf8(outcome.Name) + "\" in " + ToUtf8(folder) + ".";
    return outcome;
}

}  // namespace

ImportOutcome ImportModel(const ImportRequest& request)
{
    try {
        return ImportWithinMemory(request);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    ImportOutcome outcome;
    outcome.ExitCode = ImportBadInput;
    // The name here comes from the path as given, because the full path was computed only inside
    // the call that threw.
    outcome.Message = "Cannot import " + FileName(request.ModelPath) + ": it needs more memory than the importer can have.";
    return outcome;
}
