// Wavefront OBJ with its .mtl files into the importer's model: each group
// (or object) of faces with one material becomes a subset.
#include "importer/model_readers.h"

#include <map>
#include <sstream>

#include "importer/image_files.h"

#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>

namespace {

std::wstring FolderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

// The library opens files by narrow name; these open them by their full
// Unicode path instead.
class MaterialFiles : public tinyobj::MaterialReader {
public:
    explicit MaterialFiles(const std::wstring& folder) : folder_(folder) {}
    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* names, std::string* warning, std::string*) override
    {
        std::string text;
        if (!ReadWholeFile(folder_ + L"\\" + FromUtf8(name), text)) {
            if (warning != nullptr)
                *warning += "material library " + name + " could not be read\n";
            return true;
        }
        std::istringstream stream(text);
        std::string mtlWarning, mtlError;
        tinyobj::LoadMtl(names, materials, &stream, &mtlWarning, &mtlError);
        return true;
    }

private:
    std::wstring folder_;
};

// A face line needs three corners; the library skips shorter ones quietly,
// which would hide a broken file.
bool FacesHaveThreeCorners(const std::string& text, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword != "f")
            continue;
        int corners = 0;
        std::string corner;
        while (words >> corner)
            ++corners;
        if (corners < 3) {
            error = "line " + std::to_string(number) + " has a face with fewer than three corners";
            return false;
        }
    }
    return true;
}

std::string TextureFileName(const std::string& name)
{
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
    std::string text;
    if (!ReadWholeFile(path, text)) {
        result.Error = "the file cannot be read";
        return result;
    }
    if (!FacesHaveThreeCorners(text, result.Error))
        return result;
    const std::wstring folder = FolderOf(path);
    MaterialFiles materialFiles(folder);
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning, error;
    std::istringstream stream(text);
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, &stream, &materialFiles, true, false)) {
        result.Error = error.empty() ? "it is not an OBJ file this importer can read" : error.substr(0, error.find('\n'));
        return result;
    }
    model.UvFromBottom = true;

    // One picture per distinct texture file, loaded once.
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
        if (DecodeImageFile(folder + L"\\" + FromUtf8(TextureFileName(name)), image)) {
            index = static_cast<int>(model.Images.size());
            model.Images.push_back(std::move(image));
        } else {
            model.Warnings.push_back("texture " + name.substr(0, 80) + " could not be read");
        }
        pictures[name] = index;
        return index;
    };

    const size_t positionCount = attrib.vertices.size() / 3;
    const size_t normalCount = attrib.normals.size() / 3;
    const size_t uvCount = attrib.texcoords.size() / 2;
    for (const tinyobj::shape_t& shape : shapes) {
        // Faces of the shape by material, in the order the materials first appear.
        std::vector<int> order;
        std::map<int, ImportedSubset> subsets;
        std::map<int, std::map<std::tuple<int, int, int>, uint32_t>> corners;
        size_t first = 0;
        for (size_t face = 0; face < shape.mesh.num_face_vertices.size(); ++face) {
            const size_t count = shape.mesh.num_face_vertices[face];
            const int material = face < shape.mesh.material_ids.size() ? shape.mesh.material_ids[face] : -1;
            if (subsets.count(material) == 0) {
                order.push_back(material);
                ImportedSubset& fresh = subsets[material];
                fresh.HasNormals = true;
                if (material >= 0 && material < static_cast<int>(materials.size())) {
                    const tinyobj::material_t& m = materials[material];
                    for (int k = 0; k < 3; ++k) {
                        fresh.Material.Diffuse[k] = static_cast<float>(m.diffuse[k]);
                        fresh.Material.Emissive[k] = static_cast<float>(m.emission[k]);
                    }
                    fresh.Material.Diffuse[3] = static_cast<float>(m.dissolve);
                    fresh.Material.Image = pictureOf(m.diffuse_texname);
                }
            }
            ImportedSubset& subset = subsets[material];
            uint32_t triangle[3];
            for (size_t k = 0; k < count && k < 3; ++k) {
                const tinyobj::index_t& index = shape.mesh.indices[first + k];
                if (index.vertex_index < 0 || static_cast<size_t>(index.vertex_index) >= positionCount) {
                    result.Error = "a face refers to vertex " + std::to_string(index.vertex_index + 1) +
                                   ", but the file has " + std::to_string(positionCount);
                    return result;
                }
                const int normal = index.normal_index >= 0 && static_cast<size_t>(index.normal_index) < normalCount ? index.normal_index : -1;
                const int uv = index.texcoord_index >= 0 && static_cast<size_t>(index.texcoord_index) < uvCount ? index.texcoord_index : -1;
                if (normal < 0)
                    subset.HasNormals = false;
                const auto key = std::make_tuple(index.vertex_index, normal, uv);
                auto& known = corners[material];
                const auto found = known.find(key);
                if (found != known.end()) {
                    triangle[k] = found->second;
                    continue;
                }
                ImportedVertex v{};
                for (int c = 0; c < 3; ++c) {
                    v.Position[c] = attrib.vertices[3 * static_cast<size_t>(index.vertex_index) + c];
                    v.Normal[c] = normal >= 0 ? attrib.normals[3 * static_cast<size_t>(normal) + c] : 0.0f;
                }
                if (uv >= 0) {
                    v.Uv[0] = attrib.texcoords[2 * static_cast<size_t>(uv)];
                    v.Uv[1] = attrib.texcoords[2 * static_cast<size_t>(uv) + 1];
                }
                triangle[k] = static_cast<uint32_t>(subset.Vertices.size());
                known[key] = triangle[k];
                subset.Vertices.push_back(v);
            }
            if (count == 3 && triangle[0] != triangle[1] && triangle[1] != triangle[2] && triangle[0] != triangle[2])
                subset.Indices.insert(subset.Indices.end(), triangle, triangle + 3);
            first += count;
        }
        for (int material : order) {
            ImportedSubset& subset = subsets[material];
            if (!subset.Indices.empty())
                model.Subsets.push_back(std::move(subset));
        }
    }
    if (!warning.empty() && warning.find("not found") != std::string::npos)
        model.Warnings.push_back(warning.substr(0, warning.find('\n')));
    result.Ok = true;
    return result;
}
