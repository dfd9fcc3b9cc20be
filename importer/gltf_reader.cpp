// glTF 2 (.gltf with its files, or .glb) into the importer's model: every
// primitive of every node of the scene becomes a subset, its node's
// transform baked into its vertices.
#include "importer/model_readers.h"

#include <cmath>
#include <set>

#include "importer/image_files.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>

namespace {

// Column-major, as glTF stores its matrices.
struct Matrix4 {
    double m[16];
};

Matrix4 Identity()
{
    return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

Matrix4 Multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            r.m[column * 4 + row] = sum;
        }
    return r;
}

Matrix4 LocalTransform(const tinygltf::Node& node)
{
    if (node.matrix.size() == 16) {
        Matrix4 r{};
        for (int i = 0; i < 16; ++i)
            r.m[i] = node.matrix[i];
        return r;
    }
    Matrix4 t = Identity(), r = Identity(), s = Identity();
    if (node.translation.size() == 3)
        for (int i = 0; i < 3; ++i)
            t.m[12 + i] = node.translation[i];
    if (node.rotation.size() == 4) {
        const double x = node.rotation[0], y = node.rotation[1], z = node.rotation[2], w = node.rotation[3];
        r.m[0] = 1 - 2 * (y * y + z * z);
        r.m[1] = 2 * (x * y + z * w);
        r.m[2] = 2 * (x * z - y * w);
        r.m[4] = 2 * (x * y - z * w);
        r.m[5] = 1 - 2 * (x * x + z * z);
        r.m[6] = 2 * (y * z + x * w);
        r.m[8] = 2 * (x * z + y * w);
        r.m[9] = 2 * (y * z - x * w);
        r.m[10] = 1 - 2 * (x * x + y * y);
    }
    if (node.scale.size() == 3)
        for (int i = 0; i < 3; ++i)
            s.m[i * 5] = node.scale[i];
    return Multiply(t, Multiply(r, s));
}

double Determinant3(const Matrix4& a)
{
    const double* m = a.m;
    return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
           m[8] * (m[1] * m[6] - m[5] * m[2]);
}

// Reads accessor elements as reals, checking every byte it touches.
class AccessorView {
public:
    AccessorView(const tinygltf::Model& model, int index, std::string& error) : error_(error)
    {
        if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
            error_ = "a primitive names an accessor the file does not have";
            return;
        }
        const tinygltf::Accessor& accessor = model.accessors[index];
        if (accessor.sparse.isSparse) {
            error_ = "it uses sparse accessors, which the importer does not read";
            return;
        }
        if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(model.bufferViews.size())) {
            error_ = "an accessor has no buffer view (compressed geometry is not read)";
            return;
        }
        const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
            error_ = "a buffer view names a buffer the file does not have";
            return;
        }
        const std::vector<unsigned char>& data = model.buffers[view.buffer].data;
        components_ = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
        const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
        if (components_ <= 0 || componentSize <= 0) {
            error_ = "an accessor has an unknown element type";
            return;
        }
        type_ = accessor.componentType;
        normalized_ = accessor.normalized;
        componentSize_ = static_cast<size_t>(componentSize);
        stride_ = view.byteStride != 0 ? view.byteStride : componentSize_ * static_cast<size_t>(components_);
        count_ = accessor.count;
        const size_t start = view.byteOffset + accessor.byteOffset;
        const size_t element = componentSize_ * static_cast<size_t>(components_);
        const size_t viewEnd = view.byteOffset + view.byteLength;
        if (count_ > 0 && (viewEnd > data.size() || start > viewEnd || (count_ - 1) > (viewEnd - start) / stride_ ||
                           start + (count_ - 1) * stride_ + element > viewEnd)) {
            error_ = "an accessor reaches past the end of its buffer";
            return;
        }
        base_ = data.data() + start;
        ok_ = true;
    }
    bool Ok() const { return ok_; }
    size_t Count() const { return count_; }
    int Components() const { return components_; }
    double At(size_t element, int component) const
    {
        const unsigned char* p = base_ + element * stride_ + static_cast<size_t>(component) * componentSize_;
        switch (type_) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float v;
            memcpy(&v, p, 4);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized_ ? *p / 255.0 : *p;
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const double v = static_cast<signed char>(*p);
            return normalized_ ? std::max(v / 127.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            memcpy(&v, p, 2);
            return normalized_ ? v / 65535.0 : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            memcpy(&v, p, 2);
            return normalized_ ? std::max(v / 32767.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v;
            memcpy(&v, p, 4);
            return v;
        }
        default:
            return 0;
        }
    }

private:
    std::string& error_;
    const unsigned char* base_ = nullptr;
    size_t stride_ = 0, componentSize_ = 0, count_ = 0;
    int components_ = 0, type_ = 0;
    bool normalized_ = false, ok_ = false;
};

// tinygltf hands over each image's bytes; an unreadable one is left empty,
// so the model still comes in without that texture.
bool DecodeGltfImage(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                     const unsigned char* bytes, int size, void*)
{
    ImportedImage decoded;
    if (!DecodeImage(bytes, static_cast<size_t>(size), decoded))
        return true;
    image->width = decoded.Width;
    image->height = decoded.Height;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(decoded.Rgba);
    return true;
}

const std::set<std::string>& ReadableRequiredExtensions()
{
    static const std::set<std::string> names = {"KHR_materials_pbrSpecularGlossiness", "KHR_texture_transform",
                                                "KHR_materials_unlit", "KHR_materials_emissive_strength"};
    return names;
}

class GltfConversion {
public:
    GltfConversion(const tinygltf::Model& source, ImportedModel& model) : source_(source), model_(model) {}

    bool Run(std::string& error)
    {
        for (const tinygltf::Image& image : source_.images) {
            imageIndex_.push_back(-1);
            // Missing or undecodable: the model comes without it.
            if (image.image.empty()) {
                const std::string name = image.uri.compare(0, 5, "data:") != 0 && !image.uri.empty() ? image.uri
                                         : !image.name.empty()                                   ? image.name
                                                                  : "image " + std::to_string(imageIndex_.size() - 1);
                model_.Warnings.push_back("texture " + name.substr(0, 80) + " could not be read");
                continue;
            }
            imageIndex_.back() = static_cast<int>(model_.Images.size());
            ImportedImage copy;
            copy.Name = !image.uri.empty() ? image.uri : image.name;
            copy.Width = image.width;
            copy.Height = image.height;
            copy.Rgba = image.image;
            model_.Images.push_back(std::move(copy));
        }
        std::vector<int> roots;
        if (!source_.scenes.empty()) {
            const int scene = source_.defaultScene >= 0 && source_.defaultScene < static_cast<int>(source_.scenes.size())
                                  ? source_.defaultScene
                                  : 0;
            roots = source_.scenes[scene].nodes;
        } else {
            // No scene: every node that is nobody's child is a root.
            std::vector<bool> child(source_.nodes.size(), false);
            for (const tinygltf::Node& node : source_.nodes)
                for (int c : node.children)
                    if (c >= 0 && c < static_cast<int>(child.size()))
                        child[c] = true;
            for (size_t i = 0; i < child.size(); ++i)
                if (!child[i])
                    roots.push_back(static_cast<int>(i));
        }
        for (int root : roots)
            if (!VisitNode(root, Identity(), error))
                return false;
        return true;
    }

private:
    bool VisitNode(int index, const Matrix4& parent, std::string& error)
    {
        if (index < 0 || index >= static_cast<int>(source_.nodes.size())) {
            error = "the scene names a node the file does not have";
            return false;
        }
        if (onPath_.count(index) != 0) {
            error = "its node hierarchy loops back on itself";
            return false;
        }
        onPath_.insert(index);
        const tinygltf::Node& node = source_.nodes[index];
        const Matrix4 world = Multiply(parent, LocalTransform(node));
        if (node.mesh >= 0) {
            if (node.mesh >= static_cast<int>(source_.meshes.size())) {
                error = "a node names a mesh the file does not have";
                return false;
            }
            for (const tinygltf::Primitive& primitive : source_.meshes[node.mesh].primitives)
                if (!AddPrimitive(primitive, world, error))
                    return false;
        }
        for (int child : node.children)
            if (!VisitNode(child, world, error))
                return false;
        onPath_.erase(index);
        return true;
    }

    ImportedMaterial MaterialOf(int index, int& texCoord, bool& doubleSided) const
    {
        ImportedMaterial material;
        texCoord = 0;
        doubleSided = false;
        if (index < 0 || index >= static_cast<int>(source_.materials.size()))
            return material;
        const tinygltf::Material& m = source_.materials[index];
        doubleSided = m.doubleSided;
        const std::vector<double>& base = m.pbrMetallicRoughness.baseColorFactor;
        for (size_t i = 0; i < 4 && i < base.size(); ++i)
            material.Diffuse[i] = static_cast<float>(base[i]);
        for (size_t i = 0; i < 3 && i < m.emissiveFactor.size(); ++i)
            material.Emissive[i] = static_cast<float>(m.emissiveFactor[i]);
        int texture = m.pbrMetallicRoughness.baseColorTexture.index;
        texCoord = m.pbrMetallicRoughness.baseColorTexture.texCoord;
        const auto glossiness = m.extensions.find("KHR_materials_pbrSpecularGlossiness");
        if (glossiness != m.extensions.end()) {
            const tinygltf::Value& ext = glossiness->second;
            if (ext.Has("diffuseFactor") && ext.Get("diffuseFactor").ArrayLen() == 4)
                for (int i = 0; i < 4; ++i)
                    material.Diffuse[i] = static_cast<float>(ext.Get("diffuseFactor").Get(i).GetNumberAsDouble());
            if (ext.Has("diffuseTexture") && ext.Get("diffuseTexture").Has("index")) {
                texture = ext.Get("diffuseTexture").Get("index").GetNumberAsInt();
                texCoord = ext.Get("diffuseTexture").Has("texCoord")
                               ? ext.Get("diffuseTexture").Get("texCoord").GetNumberAsInt()
                               : 0;
            }
        }
        if (texture >= 0 && texture < static_cast<int>(source_.textures.size())) {
            const int image = source_.textures[texture].source;
            if (image >= 0 && image < static_cast<int>(imageIndex_.size()))
                material.Image = imageIndex_[image];
        }
        return material;
    }

    bool AddPrimitive(const tinygltf::Primitive& primitive, const Matrix4& world, std::string& error)
    {
        const int mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
        if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP && mode != TINYGLTF_MODE_TRIANGLE_FAN) {
            ++model_.PointAndLineParts;  // no faces to show
            return true;
        }
        const auto position = primitive.attributes.find("POSITION");
        if (position == primitive.attributes.end())
            return true;
        AccessorView positions(source_, position->second, error);
        if (!positions.Ok())
            return false;
        if (positions.Components() != 3) {
            error = "a POSITION accessor does not hold three numbers a vertex";
            return false;
        }

        ImportedSubset subset;
        int texCoord = 0;
        subset.Material = MaterialOf(primitive.material, texCoord, subset.DoubleSided);

        const auto normal = primitive.attributes.find("NORMAL");
        std::string normalError;
        AccessorView normals(source_, normal != primitive.attributes.end() ? normal->second : -1, normalError);
        subset.HasNormals = normals.Ok() && normals.Components() == 3 && normals.Count() == positions.Count();
        const auto uv = primitive.attributes.find("TEXCOORD_" + std::to_string(texCoord));
        std::string uvError;
        AccessorView uvs(source_, uv != primitive.attributes.end() ? uv->second : -1, uvError);
        const bool hasUvs = uvs.Ok() && uvs.Components() == 2 && uvs.Count() == positions.Count();
        if (subset.Material.Image >= 0 && !hasUvs) {
            model_.Warnings.push_back("a textured primitive has no texture coordinates; it is drawn in its colour");
            subset.Material.Image = -1;
        }

        const double* m = world.m;
        subset.Vertices.resize(positions.Count());
        for (size_t i = 0; i < positions.Count(); ++i) {
            ImportedVertex& v = subset.Vertices[i];
            const double x = positions.At(i, 0), y = positions.At(i, 1), z = positions.At(i, 2);
            for (int k = 0; k < 3; ++k)
                v.Position[k] = static_cast<float>(m[k] * x + m[4 + k] * y + m[8 + k] * z + m[12 + k]);
            if (subset.HasNormals) {
                // Normals follow the inverse transpose; the cofactors give it up to a scale.
                const double nx = normals.At(i, 0), ny = normals.At(i, 1), nz = normals.At(i, 2);
                const double c[9] = {m[5] * m[10] - m[6] * m[9], m[6] * m[8] - m[4] * m[10], m[4] * m[9] - m[5] * m[8],
                                     m[2] * m[9] - m[1] * m[10], m[0] * m[10] - m[2] * m[8], m[1] * m[8] - m[0] * m[9],
                                     m[1] * m[6] - m[2] * m[5], m[2] * m[4] - m[0] * m[6], m[0] * m[5] - m[1] * m[4]};
                for (int k = 0; k < 3; ++k)
                    v.Normal[k] = static_cast<float>(c[k] * nx + c[3 + k] * ny + c[6 + k] * nz);
            } else {
                v.Normal[0] = v.Normal[1] = v.Normal[2] = 0.0f;
            }
            v.Uv[0] = hasUvs ? static_cast<float>(uvs.At(i, 0)) : 0.0f;
            v.Uv[1] = hasUvs ? static_cast<float>(uvs.At(i, 1)) : 0.0f;
        }

        std::vector<uint32_t> order;
        if (primitive.indices >= 0) {
            AccessorView indices(source_, primitive.indices, error);
            if (!indices.Ok())
                return false;
            order.resize(indices.Count());
            for (size_t i = 0; i < indices.Count(); ++i) {
                const double index = indices.At(i, 0);
                if (index < 0 || index >= static_cast<double>(positions.Count())) {
                    error = "an index points past the vertices of its primitive";
                    return false;
                }
                order[i] = static_cast<uint32_t>(index);
            }
        } else {
            order.resize(positions.Count());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = static_cast<uint32_t>(i);
        }
        const bool mirrored = Determinant3(world) < 0;
        auto addTriangle = [&](uint32_t a, uint32_t b, uint32_t c) {
            if (a == b || b == c || a == c) {
                ++model_.FacesWithoutArea;
                return;
            }
            subset.Indices.push_back(a);
            subset.Indices.push_back(mirrored ? c : b);
            subset.Indices.push_back(mirrored ? b : c);
        };
        if (mode == TINYGLTF_MODE_TRIANGLES) {
            if (order.size() % 3 != 0) {
                error = "a primitive's triangle list ends in the middle of a triangle";
                return false;
            }
            for (size_t i = 0; i + 2 < order.size(); i += 3)
                addTriangle(order[i], order[i + 1], order[i + 2]);
        } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
            for (size_t i = 0; i + 2 < order.size(); ++i)
                if (i % 2 == 0)
                    addTriangle(order[i], order[i + 1], order[i + 2]);
                else
                    addTriangle(order[i + 1], order[i], order[i + 2]);
        } else {
            for (size_t i = 1; i + 1 < order.size(); ++i)
                addTriangle(order[0], order[i], order[i + 1]);
        }
        if (!subset.Indices.empty())
            model_.Subsets.push_back(std::move(subset));
        return true;
    }

    const tinygltf::Model& source_;
    ImportedModel& model_;
    std::vector<int> imageIndex_;
    std::set<int> onPath_;
};

// glTF 1.0 keeps its meshes and accessors in named objects where 2.0 has
// lists, and the library reads such a file as one with nothing in it.
bool IsGltfOne(const std::string& bytes)
{
    if (bytes.compare(0, 4, "glTF") == 0)
        return bytes.size() >= 8 && bytes.compare(4, 4, std::string("\x01\0\0\0", 4)) == 0;
    const nlohmann::json file = nlohmann::json::parse(bytes, nullptr, false);
    if (!file.is_object())
        return false;
    const auto asset = file.find("asset");
    if (asset != file.end() && asset->is_object()) {
        const auto version = asset->find("version");
        if (version != asset->end() && version->is_string()) {
            const std::string text = version->get<std::string>();
            return text == "1" || text.compare(0, 2, "1.") == 0;
        }
        if (version != asset->end() && version->is_number())
            return version->get<double>() < 2;
    }
    const auto meshes = file.find("meshes");
    return meshes != file.end() && meshes->is_object();
}

std::string FirstLine(const std::string& text)
{
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line.substr(0, 200);
}

}  // namespace

ReadResult ReadGltfModel(const std::wstring& path, ImportedModel& model)
{
    ReadResult result;
    std::string bytes;
    if (ReadWholeFile(path, bytes) && IsGltfOne(bytes)) {
        result.Error = "glTF 1.0 is not supported (glTF 2.0 is)";
        return result;
    }
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(DecodeGltfImage, nullptr);
    tinygltf::Model source;
    std::string error, warning;
    const std::string file = ToUtf8(path);
    const bool loaded = EndsWithNoCase(path, L".glb") ? loader.LoadBinaryFromFile(&source, &error, &warning, file)
                                                      : loader.LoadASCIIFromFile(&source, &error, &warning, file);
    if (!loaded) {
        result.Error = error.empty() ? "it is not a glTF file this importer can read" : FirstLine(error);
        const std::string missing = "File not found : ";
        if (result.Error.compare(0, missing.size(), missing) == 0)
            result.Error = "the file " + result.Error.substr(missing.size()) + " it refers to is missing";
        // Compressed geometry fails the load before its extension can be
        // asked about; name it rather than the accessor it left empty.
        for (const char* compression : {"KHR_draco_mesh_compression", "EXT_meshopt_compression"})
            if (bytes.find(compression) != std::string::npos)
                result.Error = std::string("it needs the glTF extension ") + compression + ", which the importer does not read";
        return result;
    }
    for (const std::string& extension : source.extensionsRequired)
        if (ReadableRequiredExtensions().count(extension) == 0) {
            result.Error = "it needs the glTF extension " + extension + ", which the importer does not read";
            return result;
        }
    GltfConversion conversion(source, model);
    if (!conversion.Run(result.Error))
        return result;
    result.Ok = true;
    return result;
}
