// Wavefront OBJ with its .mtl files into the importer's model: each group
// (or object) of faces with one material becomes a subset.
#include "importer/model_readers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "importer/face_triangulation.h"
#include "importer/image_files.h"
#include "importer/model_budget.h"
#include "importer/model_folder.h"

#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>

namespace {

// Ear clipping takes time as the square of the corners.
const size_t MostFaceCorners = 1000;

std::wstring FolderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

// OBJ and MTL files are meant to be 8-bit text, but some editors save them
// as UTF-16: with a byte order mark, or known by the zero bytes of its
// Latin letters. Either is read as UTF-8 text.
std::string AsUtf8Text(const std::string& bytes)
{
    auto byte = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // The checks run in this order: a UTF-8 byte order mark is only stripped, fewer than two bytes
    // are kept as they are, then a UTF-16 mark picks the byte order and is skipped, and without a
    // mark the first two bytes decide.
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
        return bytes.substr(3);
    if (bytes.size() < 2)
        return bytes;
    bool littleEndian = byte(0) == 0xFF && byte(1) == 0xFE, bigEndian = byte(0) == 0xFE && byte(1) == 0xFF;
    size_t start = littleEndian || bigEndian ? 2 : 0;
    if (start == 0) {
        // Without a mark, text beginning "v " saved as UTF-16 little endian starts 0x76 0x00. So a
        // non-zero byte then a zero byte means little endian, and the reverse means big endian;
        // anything else is taken as 8-bit text already.
        littleEndian = byte(0) != 0 && byte(1) == 0;
        bigEndian = byte(0) == 0 && byte(1) != 0;
        if (!littleEndian && !bigEndian)
            return bytes;
    }
    std::wstring wide;
    // Two bytes make one wide character; the i + 1 bound drops an odd last byte.
    for (size_t i = start; i + 1 < bytes.size(); i += 2)
        wide += static_cast<wchar_t>(littleEndian ? byte(i) | byte(i + 1) << 8 : byte(i) << 8 | byte(i + 1));
    return ToUtf8(wide);
}

// The library opens files by narrow name; these open them by their full
// Unicode path instead.
class MaterialFiles : public tinyobj::MaterialReader {
public:
    // folder is the model's folder; every library name is resolved inside it.
    explicit MaterialFiles(const std::wstring& folder) : folder_(folder) {}
    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* names, std::string* warning, std::string*) override
    {
        // The library name is taken as UTF-8 and checked against the folder rule. A name that
        // leaves the folder is noted in Refused, and the model is read on without that library's
        // materials.
        const std::wstring path = ResolveInModelFolder(folder_, FromUtf8(name));
        if (path.empty()) {
            Refused.push_back(OutsideModelFolder("material library " + name.substr(0, 200), true));
            return true;
        }
        std::string bytes;
        // Returning true in every case keeps one material file from failing the whole OBJ; an
        // unreadable one only adds a line to the library's warning text.
        if (!ReadWholeFile(path, bytes)) {
            if (warning != nullptr)
                *warning += "material library " + name + " could not be read\n";
            return true;
        }
        // The MTL text gets the same UTF-16 handling as the OBJ before the library parses it;
        // LoadMtl's own warnings and errors are not kept.
        std::istringstream stream(AsUtf8Text(bytes));
        std::string mtlWarning, mtlError;
        tinyobj::LoadMtl(names, materials, &stream, &mtlWarning, &mtlError);
        return true;
    }

    // Filled while LoadObj runs and copied into the model's warnings after it.
    std::vector<std::string> Refused;  // warnings naming what lies outside the folder

private:
    std::wstring folder_;
};

// A corner of a face names a vertex, and maybe a texture coordinate and a
// normal, by number: "7", "7/2", "7//3", "7/2/3", negative ones counting
// back from the last. The library reads the numbers as int with atoi,
// whose answer for a longer one is undefined.
bool CornerNumbersFit(const std::string& corner)
{
    // Each slash-separated part is checked on its own; an empty part, such as the middle of
    // "7//3", has no digits and passes.
    size_t at = 0;
    while (at < corner.size()) {
        const size_t end = std::min(corner.find('/', at), corner.size());
        // A sign is stepped over and leading zeros are skipped, so "-0000000005" counts as one
        // digit.
        size_t digits = at < end && (corner[at] == '-' || corner[at] == '+') ? at + 1 : at;
        while (digits < end && corner[digits] == '0')
            ++digits;
        const std::string number = corner.substr(digits, end - digits);
        // Ten digits compared as text compare as numbers, so "2147483648" is refused and
        // "2147483647" passes; eleven or more digits always fail.
        if (number.size() > 10 || (number.size() == 10 && number > "2147483647"))
            return false;
        // Past the last part, at lands beyond the end and the loop stops.
        at = end + 1;
    }
    return true;
}

// The corner count of every face line, in the order of the file. A face
// line needs three corners; the library skips shorter ones quietly, which
// would hide a broken file.
bool ReadFaceCorners(const std::string& text, std::vector<size_t>& faces, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    // Every line is counted, not only face lines, so a message gives the line number an editor
    // shows.
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string keyword;
        // Only a first word of exactly "f" marks a face; other lines, blank ones and comments are
        // passed over.
        if (!(words >> keyword) || keyword != "f")
            continue;
        size_t corners = 0;
        std::string corner;
        while (words >> corner) {
            if (!CornerNumbersFit(corner)) {
                error = "line " + std::to_string(number) + " has a face corner \"" + corner.substr(0, 30) +
                        "\" whose numbers are too large to name a vertex";
                return false;
            }
            ++corners;
        }
        if (corners < 3) {
            error = "line " + std::to_string(number) + " has a face with fewer than three corners";
            return false;
        }
        // Ear clipping on more corners than MostFaceCorners would be slow, so such a face fails
        // the file instead of being cut.
        if (corners > MostFaceCorners) {
            error = "line " + std::to_string(number) + " has a face of " + std::to_string(corners) +
                    " corners; the importer reads faces of up to " + std::to_string(MostFaceCorners);
            return false;
        }
        // One entry per face line, matched later to the library's faces in the same order.
        faces.push_back(corners);
    }
    return true;
}

// Keeps a finite material value; NaN or infinity falls back to the default given.
float FiniteOr(float value, float otherwise)
{
    return std::isfinite(value) ? value : otherwise;
}

std::string TextureFileName(const std::string& name)
{
    // Forward slashes become backslashes, so "maps/deck.png" is resolved as "maps\deck.png".
    std::string file = name;
    for (char& c : file)
        if (c == '/')
            c = '\\';
    return file;
}

}  // namespace

ReadResult ReadObjModel(const std::wstring& path, ImportedModel& model)
{
    ReadResult result;
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        result.Error = "the file cannot be read";
        return result;
    }
    const std::string text = AsUtf8Text(bytes);
    // A file of only spaces, tabs and line ends counts as empty.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        result.Error = "the file is empty";
        return result;
    }
    std::vector<size_t> faceCorners;
    // Face lines are checked first, so a short face or an oversized index fails with its line
    // number before the library reads the file.
    if (!ReadFaceCorners(text, faceCorners, result.Error))
        return result;
    // Material libraries and textures are looked up from the folder of the model's full path.
    const std::wstring folder = FolderOf(FullPathOf(path));
    MaterialFiles materialFiles(folder);
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning, error;
    std::istringstream stream(text);
    // The library's triangulation is off, so faces stay whole and are cut by TriangulateFace
    // below.
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, &stream, &materialFiles, false, false)) {
        // Only the first line of the library's error becomes the message.
        result.Error = error.empty() ? "it is not an OBJ file this importer can read" : error.substr(0, error.find('\n'));
        return result;
    }
    // OBJ texture coordinates count V upward from the bottom of the picture; the flag records that
    // for whatever reads the model.
    model.UvFromBottom = true;

    model.Warnings.insert(model.Warnings.end(), materialFiles.Refused.begin(), materialFiles.Refused.end());
    // One picture per distinct texture file, loaded once.
    PictureBudget pictureBudget;
    // Maps a texture name to its image index, or -1 for a texture left out. Failures are cached
    // too, so each missing texture warns once however many materials use it.
    std::map<std::string, int> pictures;
    auto pictureOf = [&](const std::string& name) {
        if (name.empty())
            return -1;
        const auto known = pictures.find(name);
        if (known != pictures.end())
            return known->second;
        ImportedImage image;
        image.Name = name;
        int index = -1;
        const std::wstring file = ResolveInModelFolder(folder, FromUtf8(TextureFileName(name)));
        std::string why;
        if (file.empty()) {
            model.Warnings.push_back(OutsideModelFolder("texture " + name.substr(0, 200), true));
        } else if (DecodeImageFile(file, pictureBudget, image, why)) {
            index = static_cast<int>(model.Images.size());
            model.Images.push_back(std::move(image));
        } else if (!why.empty()) {
            model.Warnings.push_back("texture " + name.substr(0, 80) + " is left out: " + why);
        } else {
            model.Warnings.push_back("texture " + name.substr(0, 80) + " could not be read");
        }
        pictures[name] = index;
        return index;
    };

    // The arrays hold flat floats: three per position and per normal, two per texture coordinate.
    const size_t positionCount = attrib.vertices.size() / 3;
    const size_t normalCount = attrib.normals.size() / 3;
    const size_t uvCount = attrib.texcoords.size() / 2;
    // Vertices that no face joins are a cloud of points.
    if (faceCorners.empty() && positionCount > 0)
        ++model.PointAndLineParts;
    int crossingFaces = 0;
    // Counts faces across all shapes, stepping through faceCorners in file order alongside the
    // library's faces.
    size_t faceLine = 0;
    // One budget covers the whole file: parts, vertices, face cutting and triangles are charged to
    // it, and any step that runs over fails the import with its message.
    ModelBudget budget;
    bool nonFiniteNormals = false, nonFiniteUvs = false;
    for (const tinyobj::shape_t& shape : shapes) {
        if (!shape.lines.indices.empty() || !shape.points.indices.empty())
            ++model.PointAndLineParts;
        // Faces of the shape by material, in the order the materials first appear.
        std::vector<int> order;
        std::map<int, ImportedSubset> subsets;
        // For each material, holds the vertex already made for a position, normal and texture
        // coordinate triple, so corners repeating the same triple share one vertex. Its indices
        // count within that material's subset.
        std::map<int, std::map<std::tuple<int, int, int>, uint32_t>> vertexOf;
        size_t first = 0;
        for (size_t face = 0; face < shape.mesh.num_face_vertices.size(); ++face) {
            // The library keeps a face's corner count in a byte; the line
            // read above has the whole count.
            size_t count = shape.mesh.num_face_vertices[face];
            // The byte holds the count modulo 256, so a 300-corner face is kept as 44. Since 300 %
            // 256 is 44, the full 300 is taken from the line; a count that does not agree is left
            // as the library gives it.
            if (faceLine < faceCorners.size() && faceCorners[faceLine] % 256 == count)
                count = faceCorners[faceLine];
            ++faceLine;
            // Guards the read of this face's corners from the shape's shared index array.
            if (first + count > shape.mesh.indices.size()) {
                result.Error = "its faces cannot be read";
                return result;
            }
            // Faces with no material id, or id -1, share the subset of material -1, which keeps
            // the default material.
            const int material = face < shape.mesh.material_ids.size() ? shape.mesh.material_ids[face] : -1;
            // A subset is made at the first face of its material in this shape and is charged to
            // the budget as one part.
            if (subsets.count(material) == 0) {
                if (!SpendPart(budget, result.Error))
                    return result;
                order.push_back(material);
                ImportedSubset& fresh = subsets[material];
                // Starts true and drops to false at the first corner without a usable normal.
                fresh.HasNormals = true;
                if (material >= 0 && material < static_cast<int>(materials.size())) {
                    const tinyobj::material_t& m = materials[material];
                    for (int k = 0; k < 3; ++k) {
                        fresh.Material.Diffuse[k] = FiniteOr(m.diffuse[k], fresh.Material.Diffuse[k]);
                        fresh.Material.Emissive[k] = FiniteOr(m.emission[k], fresh.Material.Emissive[k]);
                    }
                    // dissolve becomes the diffuse alpha; it is 1, fully opaque, when not finite.
                    fresh.Material.Diffuse[3] = FiniteOr(m.dissolve, 1.0f);
                    fresh.Material.Image = pictureOf(m.diffuse_texname);
                }
            }
            ImportedSubset& subset = subsets[material];
            std::vector<uint32_t> corners(count);
            std::vector<FacePoint> points(count);
            for (size_t k = 0; k < count; ++k) {
                const tinyobj::index_t& index = shape.mesh.indices[first + k];
                // Indices here count from zero, so the message adds one to give the number as the
                // file writes it.
                if (index.vertex_index < 0 || static_cast<size_t>(index.vertex_index) >= positionCount) {
                    result.Error = "a face refers to vertex " + std::to_string(index.vertex_index + 1) +
                                   ", but the file has " + std::to_string(positionCount);
                    return result;
                }
                const float* position = &attrib.vertices[3 * static_cast<size_t>(index.vertex_index)];
                for (int c = 0; c < 3; ++c)
                    if (!UsableCoordinate(position[c])) {
                        result.Error = "vertex " + std::to_string(index.vertex_index + 1) +
                                       (std::isfinite(position[c])
                                            ? " lies farther out than a wallpaper can hold (a coordinate beyond 1e30)"
                                            : " is not a finite number");
                        return result;
                    }
                points[k] = {position[0], position[1], position[2]};
                // Normal and texture indices out of range are taken as absent (-1) instead of
                // failing the file, unlike positions.
                const int normal = index.normal_index >= 0 && static_cast<size_t>(index.normal_index) < normalCount ? index.normal_index : -1;
                const int uv = index.texcoord_index >= 0 && static_cast<size_t>(index.texcoord_index) < uvCount ? index.texcoord_index : -1;
                if (normal < 0)
                    subset.HasNormals = false;
                const auto key = std::make_tuple(index.vertex_index, normal, uv);
                auto& known = vertexOf[material];
                const auto found = known.find(key);
                if (found != known.end()) {
                    corners[k] = found->second;
                    continue;
                }
                // Only a new vertex is charged to the budget; a shared one was charged when it was
                // made.
                if (!SpendVertices(budget, 1, result.Error))
                    return result;
                ImportedVertex v{};
                for (int c = 0; c < 3; ++c) {
                    v.Position[c] = position[c];
                    v.Normal[c] = normal >= 0 ? attrib.normals[3 * static_cast<size_t>(normal) + c] : 0.0f;
                    if (!std::isfinite(v.Normal[c])) {
                        // Left to be computed from the faces, as missing ones are.
                        nonFiniteNormals = true;
                        subset.HasNormals = false;
                    }
                }
                // Without a texture coordinate the vertex keeps the zero from v{}.
                for (int c = 0; c < 2 && uv >= 0; ++c) {
                    v.Uv[c] = attrib.texcoords[2 * static_cast<size_t>(uv) + c];
                    if (!std::isfinite(v.Uv[c])) {
                        nonFiniteUvs = true;
                        v.Uv[c] = 0.0f;
                    }
                }
                // The new vertex's index is its place in the subset's own array.
                corners[k] = static_cast<uint32_t>(subset.Vertices.size());
                known[key] = corners[k];
                subset.Vertices.push_back(v);
            }
            // The cutting cost is charged before TriangulateFace runs, so a file over budget stops
            // before the slow work.
            if (!SpendFaceCutting(budget, count, result.Error))
                return result;
            // cut.Corners holds positions in points, three per triangle; corners turns each one
            // into the subset's vertex index.
            const FaceTriangles cut = TriangulateFace(points);
            if (!cut.Clean)
                ++crossingFaces;
            // A face that yields no triangles is counted, not refused.
            if (cut.Corners.empty())
                ++model.FacesWithoutArea;
            if (!SpendTriangles(budget, cut.Corners.size() / 3, result.Error))
                return result;
            for (size_t t = 0; t + 2 < cut.Corners.size(); t += 3) {
                const uint32_t a = corners[cut.Corners[t]], b = corners[cut.Corners[t + 1]], c = corners[cut.Corners[t + 2]];
                // A triangle that names the same vertex twice, as when a face repeats a corner, is
                // dropped.
                if (a != b && b != c && a != c)
                    subset.Indices.insert(subset.Indices.end(), {a, b, c});
            }
            first += count;
        }
        // Subsets go into the model in the order their materials first appeared in the shape,
        // where the map alone would sort them by id. Subsets left with no triangles are not added.
        for (int material : order) {
            ImportedSubset& subset = subsets[material];
            if (!subset.Indices.empty())
                model.Subsets.push_back(std::move(subset));
        }
    }
    // A single self-crossing face gets its own wording; more are counted in one warning.
    if (crossingFaces == 1)
        model.Warnings.push_back("a face crosses itself; it is split into triangles as well as it allows");
    else if (crossingFaces > 1)
        model.Warnings.push_back(std::to_string(crossingFaces) +
                                 " faces cross themselves; they are split into triangles as well as they allow");
    if (nonFiniteNormals)
        model.Warnings.push_back("some normals are not finite numbers; they are computed from the faces instead");
    if (nonFiniteUvs)
        model.Warnings.push_back("some texture coordinates are not finite numbers; they are taken as 0");
    // Of the library's warnings, only the first line is kept, and only when the text mentions
    // something "not found".
    if (!warning.empty() && warning.find("not found") != std::string::npos)
        model.Warnings.push_back(warning.substr(0, warning.find('\n')));
    result.Ok = true;
    return result;
}
