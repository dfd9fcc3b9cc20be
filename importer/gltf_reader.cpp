// glTF 2 (.gltf with its files, or .glb) into the importer's model: every
// primitive of every node of the scene becomes a subset, its node's
// transform baked into its vertices.
#include "importer/model_readers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "importer/image_files.h"
#include "importer/model_budget.h"
#include "importer/model_folder.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>

namespace {

// Column-major, as glTF stores its matrices.
struct Matrix4 {
    // Element (row, column) sits at column * 4 + row, so the translation is in m[12], m[13] and
    // m[14].
    double m[16];
};

Matrix4 Identity()
{
    return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

// Returns a * b, so b's transform acts first: a.m[k * 4 + row] is a's entry (row, k) and
// b.m[column * 4 + k] is b's entry (k, column).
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

// A full 16-value matrix takes precedence. Otherwise the local transform is T * R * S, so a point
// is scaled, then rotated, then moved. Any part the node leaves out stays the identity.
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
        // The rotation is stored as x, y, z, w. The lines below fill the upper 3x3 of a unit
        // quaternion's rotation matrix column by column, so r.m[1] is row 1 of column 0.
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

// An empty vector passes, so a node without a matrix, translation, rotation or scale is never
// refused here.
bool AllFinite(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool IsFinite(const Matrix4& a)
{
    return std::all_of(std::begin(a.m), std::end(a.m), [](double v) { return std::isfinite(v); });
}

// A factor of a material, which glTF keeps between 0 and 1.
float Factor(double value, float otherwise)
{
    // NaN or infinity keeps the caller's default; anything else is clamped, so 1.2 becomes 1 and
    // -0.3 becomes 0.
    return std::isfinite(value) ? static_cast<float>(std::min(1.0, std::max(0.0, value))) : otherwise;
}

// How deep the node hierarchy may go: far past any model's skeleton.
const int DeepestNode = 1000;

// Used only to name a wrong index type in an error message.
const char* ComponentTypeName(int type)
{
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: return "signed byte";
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return "unsigned byte";
    case TINYGLTF_COMPONENT_TYPE_SHORT: return "signed short";
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return "unsigned short";
    case TINYGLTF_COMPONENT_TYPE_INT: return "signed int";
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return "unsigned int";
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return "float";
    case TINYGLTF_COMPONENT_TYPE_DOUBLE: return "double";
    default: return "unknown";
    }
}

// The determinant of the upper-left 3x3 only. A negative value means the transform mirrors the
// model, which AddPrimitive answers by reversing each triangle's winding.
double Determinant3(const Matrix4& a)
{
    const double* m = a.m;
    return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
           m[8] * (m[1] * m[6] - m[5] * m[2]);
}

// Reads accessor elements as reals, checking every byte it touches.
class AccessorView {
public:
    // Each failure writes error_ and returns with ok_ still false, so callers must check Ok()
    // before reading. Optional attributes are opened with index -1 and a throwaway error string,
    // so their absence never reaches the import's own error.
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
        // The number of components per element, for example 3 for a VEC3, and the size of one
        // component in bytes; either is 0 or below for types the library does not know.
        components_ = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
        const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
        if (components_ <= 0 || componentSize <= 0) {
            error_ = "an accessor has an unknown element type";
            return;
        }
        type_ = accessor.componentType;
        normalized_ = accessor.normalized;
        componentSize_ = static_cast<size_t>(componentSize);
        // A byteStride of 0 means the elements are tightly packed, one after another.
        stride_ = view.byteStride != 0 ? view.byteStride : componentSize_ * static_cast<size_t>(components_);
        count_ = accessor.count;
        // Each sum is checked before it is made: the offsets are the file's
        // own, and size_t has 32 bits in the 32-bit build.
        const size_t element = componentSize_ * static_cast<size_t>(components_);
        // Written as a subtraction rather than offset + length, so a huge offset from the file
        // cannot wrap around and pass the test.
        const bool viewInside = view.byteOffset <= data.size() && view.byteLength <= data.size() - view.byteOffset;
        const size_t room = viewInside && accessor.byteOffset <= view.byteLength ? view.byteLength - accessor.byteOffset : 0;
        // The last element starts at (count - 1) * stride and needs `element` bytes, so the test
        // divides instead of multiplying. With room 100, element 12 and stride 16, (100 - 12) / 16
        // = 5 allows 6 elements, the last ending at 92; a seventh would end at 108.
        if (count_ > 0 && (!viewInside || accessor.byteOffset > view.byteLength || room < element ||
                           (count_ - 1) > (room - element) / stride_)) {
            error_ = "an accessor reaches past the end of its buffer";
            return;
        }
        // With no elements the pointer is never read, since every reader loops up to Count().
        base_ = count_ > 0 ? data.data() + view.byteOffset + accessor.byteOffset : data.data();
        ok_ = true;
    }
    bool Ok() const { return ok_; }
    size_t Count() const { return count_; }
    int Components() const { return components_; }
    int ComponentType() const { return type_; }
    // An element of an unsigned whole-number accessor as it is stored.
    uint32_t Whole(size_t element) const
    {
        const unsigned char* p = base_ + element * stride_;
        if (type_ == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE)
            return *p;
        if (type_ == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
            uint16_t v;
            memcpy(&v, p, 2);
            return v;
        }
        uint32_t v;
        memcpy(&v, p, 4);
        return v;
    }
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
            // Normalised signed values divide by 127 or 32767 and are held at -1, so a byte of
            // -128 gives -1 rather than -1.0079.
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
        // Every other component type, signed int among them, reads as 0.
        default:
            return 0;
        }
    }

private:
    // Refers to the caller's string, which must outlive the view.
    std::string& error_;
    const unsigned char* base_ = nullptr;
    size_t stride_ = 0, componentSize_ = 0, count_ = 0;
    int components_ = 0, type_ = 0;
    bool normalized_ = false, ok_ = false;
};

// What the reading of one file shares with the library's callbacks: the
// model's folder, and what was refused on the way.
struct GltfFiles {
    std::wstring Folder;     // the model's folder, full
    std::string BaseDir;     // the same, as the library joins names to it
    PictureBudget Pictures;
    std::map<int, std::string> PictureRefusals;  // by image index
};

// The name the library asks for, relative to the model's folder, or false
// for any other place: the library also looks in the working folder ("./"),
// which a model never reaches into.
bool RelativeToModel(const std::string& path, const GltfFiles& files, std::wstring& relative)
{
    // The path must start with BaseDir and a slash and continue past it: with BaseDir C:\m,
    // C:\m/tex.png gives tex.png, while C:\m/ alone, or ./tex.png, gives false.
    const std::string below = files.BaseDir + "/";
    if (path.size() <= below.size() || path.compare(0, below.size(), below) != 0)
        return false;
    relative = FromUtf8(path.substr(below.size()));
    return true;
}

// The library's file-exists callback: true only for a file, not a folder, that resolves inside the
// model's folder.
bool ModelFileExists(const std::string& path, void* context)
{
    const GltfFiles& files = *static_cast<const GltfFiles*>(context);
    std::wstring relative;
    if (!RelativeToModel(path, files, relative))
        return false;
    const std::wstring resolved = ResolveInModelFolder(files.Folder, relative);
    if (resolved.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(resolved.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The path-expanding callback, which hands names back unchanged.
std::string SamePath(const std::string& path, void*)
{
    return path;
}

// The file-reading callback. Any path outside the model's folder reads as unreadable, and its
// reason is appended to whatever the library already put in `error`.
bool ReadModelFolderFile(std::vector<unsigned char>* out, std::string* error, const std::string& path, void* context)
{
    const GltfFiles& files = *static_cast<const GltfFiles*>(context);
    std::wstring relative;
    const std::wstring resolved = RelativeToModel(path, files, relative) ? ResolveInModelFolder(files.Folder, relative)
                                                                        : std::wstring();
    std::string bytes;
    if (resolved.empty() || !ReadWholeFile(resolved, bytes)) {
        if (error != nullptr)
            *error += "cannot be read";
        return false;
    }
    out->assign(bytes.begin(), bytes.end());
    return true;
}

// The writing callback refuses everything; reading a model never writes a file.
bool NoWriting(std::string*, const std::string&, const std::vector<unsigned char>&, void*)
{
    return false;
}

// tinygltf hands over each image's bytes; an unreadable one, or one that
// asks for too many pixels, is left empty, so the model still comes in
// without that texture.
bool DecodeGltfImage(tinygltf::Image* image, const int index, std::string*, std::string*, int, int,
                     const unsigned char* bytes, int size, void* context)
{
    // A refusal still returns true so the load goes on. The image stays empty, and
    // GltfConversion::Run later finds the reason under the same index in PictureRefusals and warns
    // with it.
    GltfFiles& files = *static_cast<GltfFiles*>(context);
    ImportedImage decoded;
    std::string why;
    if (!DecodeImage(bytes, static_cast<size_t>(size), files.Pictures, decoded, why)) {
        files.PictureRefusals[index] = why;
        return true;
    }
    // Every decoded picture is handed back as 8-bit RGBA, whatever the source file held.
    image->width = decoded.Width;
    image->height = decoded.Height;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(decoded.Rgba);
    return true;
}

bool IsDataUri(const std::string& uri)
{
    // compare with a count of 5 just gives "not equal" for a shorter string, so no length check is
    // needed.
    return uri.compare(0, 5, "data:") == 0;
}

// The files the JSON refers to, checked before the library reads any:
// a buffer outside the model's folder, or whose file does not hold the
// byteLength it declares, refuses the model; a picture outside it is
// left out with a warning.
bool CheckReferencedFiles(const nlohmann::json& file, const std::wstring& folder, std::vector<std::string>& refusedPictures,
                          std::string& error)
{
    // JSON that failed to parse is not an object and passes; the library then reports what is
    // wrong with it.
    if (!file.is_object())
        return true;
    const auto buffers = file.find("buffers");
    if (buffers != file.end() && buffers->is_array())
        for (const nlohmann::json& buffer : *buffers) {
            if (!buffer.is_object() || !buffer.contains("uri") || !buffer["uri"].is_string())
                continue;
            const std::string uri = buffer["uri"].get<std::string>();
            if (IsDataUri(uri))
                continue;
            // Percent escapes in the URI are decoded first, so the name resolved is the file's
            // real name.
            const std::wstring path = ResolveInModelFolder(folder, FromUtf8(tinygltf::dlib::urldecode(uri)));
            if (path.empty()) {
                error = OutsideModelFolder("its buffer " + uri.substr(0, 200), false);
                return false;
            }
            WIN32_FILE_ATTRIBUTE_DATA found;
            // A file that cannot be found, or a byteLength that is absent or not an unsigned
            // number, is left for the library to report.
            if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &found) || !buffer.contains("byteLength") ||
                !buffer["byteLength"].is_number_unsigned())
                continue;  // the library names what is missing
            // Joins the two 32-bit halves of the file size; the size must equal byteLength
            // exactly, so a longer file is refused as well.
            const uint64_t size = uint64_t{found.nFileSizeHigh} << 32 | found.nFileSizeLow;
            const uint64_t declared = buffer["byteLength"].get<uint64_t>();
            if (size != declared) {
                error = "its buffer " + uri.substr(0, 200) + " holds " + std::to_string(size) +
                        " bytes where its byteLength says " + std::to_string(declared);
                return false;
            }
        }
    const auto images = file.find("images");
    if (images != file.end() && images->is_array())
        for (const nlohmann::json& image : *images) {
            if (!image.is_object() || !image.contains("uri") || !image["uri"].is_string())
                continue;
            const std::string uri = image["uri"].get<std::string>();
            // An image outside the folder is only listed here. ReadGltfModel warns about it, and
            // Run knows it by its URI when its pixels turn out empty.
            if (!IsDataUri(uri) && ResolveInModelFolder(folder, FromUtf8(tinygltf::dlib::urldecode(uri))).empty())
                refusedPictures.push_back(uri);
        }
    return true;
}

const std::set<std::string>& ReadableRequiredExtensions()
{
    // A required extension outside this set refuses the model once it has loaded.
    static const std::set<std::string> names = {"KHR_materials_pbrSpecularGlossiness", "KHR_texture_transform",
                                                "KHR_materials_unlit", "KHR_materials_emissive_strength"};
    return names;
}

// Run fills model_ from source_ in three steps: it checks the node hierarchy, moves the decoded
// pictures over, then walks the scene. CheckHierarchy has to run first, because it fills parent_,
// which CheckRoots and the search for roots in a file without scenes both read.
class GltfConversion {
public:
    GltfConversion(tinygltf::Model& source, ImportedModel& model, const std::map<int, std::string>& pictureRefusals,
                   const std::vector<std::string>& refusedUris)
        : source_(source), model_(model), pictureRefusals_(pictureRefusals), refusedUris_(refusedUris)
    {
    }

    bool Run(std::string& error)
    {
        if (!CheckHierarchy(error))
            return false;
        // imageIndex_ gets an entry for every glTF image, in order, so it can be indexed by glTF
        // image number. Each entry is the picture's place in model_.Images, or -1 when the picture
        // was left out.
        for (tinygltf::Image& image : source_.images) {
            const int index = static_cast<int>(imageIndex_.size());
            imageIndex_.push_back(-1);
            // Missing, refused or undecodable: the model comes without it.
            if (image.image.empty()) {
                if (std::find(refusedUris_.begin(), refusedUris_.end(), image.uri) != refusedUris_.end())
                    continue;  // already named as outside the model's folder
                // The warning names the image by its file URI, or by its name when the URI is
                // embedded data or empty, or else as "image N".
                const std::string name = image.uri.compare(0, 5, "data:") != 0 && !image.uri.empty() ? image.uri
                                         : !image.name.empty()                                   ? image.name
                                                                  : "image " + std::to_string(index);
                const auto refusal = pictureRefusals_.find(index);
                model_.Warnings.push_back("texture " + name.substr(0, 80) +
                                          (refusal != pictureRefusals_.end() && !refusal->second.empty()
                                               ? " is left out: " + refusal->second
                                               : std::string(" could not be read")));
                continue;
            }
            imageIndex_.back() = static_cast<int>(model_.Images.size());
            ImportedImage moved;
            moved.Name = !image.uri.empty() ? image.uri : image.name;
            moved.Width = image.width;
            moved.Height = image.height;
            // The pixels are moved rather than copied; the clear after the move leaves the
            // library's image surely empty.
            moved.Rgba = std::move(image.image);
            image.image.clear();
            model_.Images.push_back(std::move(moved));
        }
        std::vector<int> roots;
        if (!source_.scenes.empty()) {
            // A default scene out of range falls back to the first scene.
            const int scene = source_.defaultScene >= 0 && source_.defaultScene < static_cast<int>(source_.scenes.size())
                                  ? source_.defaultScene
                                  : 0;
            roots = source_.scenes[scene].nodes;
            if (!CheckRoots(roots, error))
                return false;
        } else {
            // No scene: every node that is nobody's child is a root.
            for (size_t i = 0; i < parent_.size(); ++i)
                if (parent_[i] < 0)
                    roots.push_back(static_cast<int>(i));
        }
        if (!WalkNodes(roots, error))
            return false;
        if (nonFiniteNormals_)
            model_.Warnings.push_back("some normals are not finite numbers; they are computed from the faces instead");
        if (nonFiniteUvs_)
            model_.Warnings.push_back("some texture coordinates are not finite numbers; they are taken as 0");
        return true;
    }

private:
    std::string NodeName(int index) const
    {
        std::string name = "node " + std::to_string(index);
        if (index < 0 || index >= static_cast<int>(source_.nodes.size()) || source_.nodes[index].name.empty())
            return name;
        // Names are cut to 40 bytes, and control characters become '?', so a name cannot break the
        // one-line error message.
        std::string shown = source_.nodes[index].name.substr(0, 40);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20)
                c = '?';
        return name + " (\"" + shown + "\")";
    }

    // glTF wants the nodes to be trees: every node the child of one parent
    // at most, listed once. A node reached by two ways would be copied once
    // for each, doubling with every level of such sharing.
    bool CheckHierarchy(std::string& error)
    {
        const int count = static_cast<int>(source_.nodes.size());
        parent_.assign(source_.nodes.size(), -1);
        for (int node = 0; node < count; ++node)
            for (int child : source_.nodes[node].children) {
                if (child < 0 || child >= count) {
                    error = NodeName(node) + " names a child node the file does not have";
                    return false;
                }
                // Checked before the general case, so a child listed twice under one parent is
                // reported as such and not as a node with two parents.
                if (parent_[child] == node) {
                    error = NodeName(child) + " is listed twice among the children of " + NodeName(node);
                    return false;
                }
                if (parent_[child] >= 0) {
                    error = NodeName(child) + " is the child of both " + NodeName(parent_[child]) + " and " +
                            NodeName(node) + "; a glTF node has one parent at most";
                    return false;
                }
                parent_[child] = node;
            }
        // With one parent each, a climb from any node ends at a root or
        // comes round to a node of the same climb: a loop.
        enum : char { Unseen, Climbing, EndsAtRoot };
        // Each climb marks its nodes Climbing until it reaches a root (-1) or a node already known
        // to end at a root. Meeting a Climbing node means a loop: with parents 1→0, 2→1, 0→2, the
        // climb from 0 visits 0, 2 and 1 and comes back to 0. The climbed nodes are then marked
        // EndsAtRoot, so later climbs stop there and each node is climbed once in all.
        std::vector<char> state(source_.nodes.size(), Unseen);
        for (int start = 0; start < count; ++start) {
            int node = start;
            while (node >= 0 && state[node] == Unseen) {
                state[node] = Climbing;
                node = parent_[node];
            }
            if (node >= 0 && state[node] == Climbing) {
                error = "its node hierarchy loops back on itself at " + NodeName(node);
                return false;
            }
            for (node = start; node >= 0 && state[node] == Climbing; node = parent_[node])
                state[node] = EndsAtRoot;
        }
        return true;
    }

    // A scene root that is also some node's child, or a root listed twice, would be walked twice
    // and its meshes copied twice; both are refused.
    bool CheckRoots(const std::vector<int>& roots, std::string& error) const
    {
        std::vector<bool> listed(source_.nodes.size(), false);
        for (int root : roots) {
            if (root < 0 || root >= static_cast<int>(source_.nodes.size())) {
                error = "the scene names a node the file does not have";
                return false;
            }
            if (listed[root]) {
                error = NodeName(root) + " is listed twice in the scene";
                return false;
            }
            if (parent_[root] >= 0) {
                error = NodeName(root) + " is a root of the scene and also the child of " + NodeName(parent_[root]);
                return false;
            }
            listed[root] = true;
        }
        return true;
    }

    // Depth first, in the order of the file, on a stack of its own: a chain
    // of nodes as long as the file allows cannot reach the end of the
    // thread's stack.
    bool WalkNodes(const std::vector<int>& roots, std::string& error)
    {
        struct PendingNode {
            int Index;
            int Depth;
            Matrix4 Parent;
        };
        std::vector<PendingNode> pending;
        // Pushing the roots and the children in reverse means they are popped in the file's order.
        // Each entry carries its parent's world matrix by value.
        for (auto root = roots.rbegin(); root != roots.rend(); ++root)
            pending.push_back({*root, 1, Identity()});
        while (!pending.empty()) {
            const PendingNode visit = pending.back();
            pending.pop_back();
            if (visit.Depth > DeepestNode) {
                error = "its node hierarchy is more than " + std::to_string(DeepestNode) + " levels deep (at " +
                        NodeName(visit.Index) + ")";
                return false;
            }
            const tinygltf::Node& node = source_.nodes[visit.Index];
            if (!AllFinite(node.matrix) || !AllFinite(node.translation) || !AllFinite(node.rotation) ||
                !AllFinite(node.scale)) {
                error = NodeName(visit.Index) + " has a transform that is not a finite number";
                return false;
            }
            // Parent first, so the node's own transform acts before its ancestors'.
            const Matrix4 world = Multiply(visit.Parent, LocalTransform(node));
            if (!IsFinite(world)) {
                error = "the transforms down to " + NodeName(visit.Index) + " multiply past the largest number";
                return false;
            }
            if (node.mesh >= 0) {
                if (node.mesh >= static_cast<int>(source_.meshes.size())) {
                    error = "a node names a mesh the file does not have";
                    return false;
                }
                // Every primitive of the mesh gets the same world matrix; the first that fails
                // ends the whole walk.
                for (const tinygltf::Primitive& primitive : source_.meshes[node.mesh].primitives)
                    if (!AddPrimitive(primitive, world, visit.Index, error))
                        return false;
            }
            for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
                pending.push_back({*child, visit.Depth + 1, world});
        }
        return true;
    }

    // An index out of range gives the default material, texture coordinate set 0, and one side
    // only. texCoord picks which TEXCOORD_n attribute AddPrimitive reads.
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
            material.Diffuse[i] = Factor(base[i], material.Diffuse[i]);
        for (size_t i = 0; i < 3 && i < m.emissiveFactor.size(); ++i)
            material.Emissive[i] = Factor(m.emissiveFactor[i], material.Emissive[i]);
        int texture = m.pbrMetallicRoughness.baseColorTexture.index;
        texCoord = m.pbrMetallicRoughness.baseColorTexture.texCoord;
        const auto glossiness = m.extensions.find("KHR_materials_pbrSpecularGlossiness");
        // The specular-glossiness extension's diffuse colour and texture replace the
        // metallic-roughness ones when present; its diffuseFactor counts only with exactly four
        // values.
        if (glossiness != m.extensions.end()) {
            const tinygltf::Value& ext = glossiness->second;
            if (ext.Has("diffuseFactor") && ext.Get("diffuseFactor").ArrayLen() == 4)
                for (int i = 0; i < 4; ++i)
                    material.Diffuse[i] = Factor(ext.Get("diffuseFactor").Get(i).GetNumberAsDouble(), material.Diffuse[i]);
            if (ext.Has("diffuseTexture") && ext.Get("diffuseTexture").Has("index")) {
                texture = ext.Get("diffuseTexture").Get("index").GetNumberAsInt();
                texCoord = ext.Get("diffuseTexture").Has("texCoord")
                               ? ext.Get("diffuseTexture").Get("texCoord").GetNumberAsInt()
                               : 0;
            }
        }
        // A texture leads to its image, and the image to its place in model_.Images. An image that
        // was left out maps to -1, so the material shows its colour without texture.
        if (texture >= 0 && texture < static_cast<int>(source_.textures.size())) {
            const int image = source_.textures[texture].source;
            if (image >= 0 && image < static_cast<int>(imageIndex_.size()))
                material.Image = imageIndex_[image];
        }
        return material;
    }

    bool AddPrimitive(const tinygltf::Primitive& primitive, const Matrix4& world, int node, std::string& error)
    {
        // A primitive without a mode is a triangle list. Points and lines are only counted; they
        // add no subset.
        const int mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
        if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP && mode != TINYGLTF_MODE_TRIANGLE_FAN) {
            ++model_.PointAndLineParts;  // no faces to show
            return true;
        }
        const auto position = primitive.attributes.find("POSITION");
        // A primitive without positions is skipped without a warning.
        if (position == primitive.attributes.end())
            return true;
        // The count is spent before anything of the accessor is read, so
        // a file is refused for what it asks, whatever else is wrong.
        const int positionAccessor = position->second;
        // The vertex count is the accessor's declared count, taken before AccessorView checks it
        // against the buffer. An accessor index out of range spends no vertices, and AccessorView
        // then reports it.
        if (!SpendPart(budget_, error) ||
            (positionAccessor >= 0 && positionAccessor < static_cast<int>(source_.accessors.size()) &&
             !SpendVertices(budget_, source_.accessors[positionAccessor].count, error)))
            return false;
        AccessorView positions(source_, positionAccessor, error);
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
        // Normals are used only with three components and exactly one normal per position;
        // otherwise the subset counts as having none.
        subset.HasNormals = normals.Ok() && normals.Components() == 3 && normals.Count() == positions.Count();
        const auto uv = primitive.attributes.find("TEXCOORD_" + std::to_string(texCoord));
        std::string uvError;
        AccessorView uvs(source_, uv != primitive.attributes.end() ? uv->second : -1, uvError);
        const bool hasUvs = uvs.Ok() && uvs.Components() == 2 && uvs.Count() == positions.Count();
        // A texture without a matching coordinate set is dropped, with a warning, so the subset is
        // drawn in its colour.
        if (subset.Material.Image >= 0 && !hasUvs) {
            model_.Warnings.push_back("a textured primitive has no texture coordinates; it is drawn in its colour");
            subset.Material.Image = -1;
        }

        const double* m = world.m;
        // Normals follow the inverse transpose; the cofactors give it up to
        // a scale, so they are scaled down to keep their products finite.
        double cofactor[9] = {m[5] * m[10] - m[6] * m[9], m[6] * m[8] - m[4] * m[10], m[4] * m[9] - m[5] * m[8],
                              m[2] * m[9] - m[1] * m[10], m[0] * m[10] - m[2] * m[8], m[1] * m[8] - m[0] * m[9],
                              m[1] * m[6] - m[2] * m[5], m[2] * m[4] - m[0] * m[6], m[0] * m[5] - m[1] * m[4]};
        // A transform that flattens the model gives cofactors that are all zero, and an extreme
        // one gives infinite ones. Either way the file's normals are set aside, to be computed
        // from the faces as missing normals are.
        double largest = 0;
        for (double v : cofactor)
            largest = std::max(largest, std::fabs(v));
        if (!(largest > 0) || !std::isfinite(largest))
            subset.HasNormals = false;
        else
            for (double& v : cofactor)
                v /= largest;
        subset.Vertices.resize(positions.Count());
        for (size_t i = 0; i < positions.Count(); ++i) {
            ImportedVertex& v = subset.Vertices[i];
            const double x = positions.At(i, 0), y = positions.At(i, 1), z = positions.At(i, 2);
            if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
                error = "the mesh of " + NodeName(node) + " has a vertex position that is not a finite number";
                return false;
            }
            for (int k = 0; k < 3; ++k) {
                // Row k of the world matrix applied to (x, y, z, 1), read across the column-major
                // layout.
                const double placed = m[k] * x + m[4 + k] * y + m[8 + k] * z + m[12 + k];
                // A coordinate that fails UsableCoordinate ends the import with an error.
                if (!UsableCoordinate(placed)) {
                    error = "the mesh of " + NodeName(node) +
                            " is placed farther out than a wallpaper can hold (a coordinate beyond 1e30)";
                    return false;
                }
                v.Position[k] = static_cast<float>(placed);
            }
            // Normals start at zero. Once a non-finite normal clears HasNormals, the rest of the
            // subset's normals stay zero, and the flag marks them all as to be computed.
            v.Normal[0] = v.Normal[1] = v.Normal[2] = 0.0f;
            if (subset.HasNormals) {
                const double nx = normals.At(i, 0), ny = normals.At(i, 1), nz = normals.At(i, 2);
                if (!std::isfinite(nx) || !std::isfinite(ny) || !std::isfinite(nz)) {
                    // Left to be computed from the faces, as missing ones are.
                    nonFiniteNormals_ = true;
                    subset.HasNormals = false;
                } else {
                    double n[3], length = 0;
                    for (int k = 0; k < 3; ++k) {
                        n[k] = cofactor[k] * nx + cofactor[3 + k] * ny + cofactor[6 + k] * nz;
                        length += n[k] * n[k];
                    }
                    length = std::sqrt(length);
                    // A normal that the transform shrinks to zero length is left at zero.
                    for (int k = 0; k < 3 && length > 0; ++k)
                        v.Normal[k] = static_cast<float>(n[k] / length);
                }
            }
            v.Uv[0] = v.Uv[1] = 0.0f;
            // A non-finite coordinate stays 0, and a single warning is given for the whole model.
            for (int k = 0; k < 2 && hasUvs; ++k) {
                const double value = uvs.At(i, k);
                if (std::isfinite(value))
                    v.Uv[k] = static_cast<float>(value);
                else
                    nonFiniteUvs_ = true;
            }
        }

        // A list has a triangle for every three corners, a strip or a fan
        // one for every corner past the second.
        auto triangles = [mode](size_t corners) {
            // For example, 9 list indices give 3 triangles, a strip or fan of 5 gives 3, and 2
            // corners of any kind give none.
            return mode == TINYGLTF_MODE_TRIANGLES ? corners / 3 : corners > 2 ? corners - 2 : 0;
        };
        std::vector<uint32_t> order;
        if (primitive.indices >= 0) {
            AccessorView indices(source_, primitive.indices, error);
            if (!indices.Ok())
                return false;
            const int type = indices.ComponentType();
            // Only unsigned byte, short and int are accepted, the same types Whole() can read.
            if (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
                error = std::string("the indices of the mesh of ") + NodeName(node) + " are " + ComponentTypeName(type) +
                        " numbers; glTF indices are unsigned whole numbers";
                return false;
            }
            if (indices.Components() != 1) {
                error = "the indices of the mesh of " + NodeName(node) + " are not single numbers";
                return false;
            }
            // The triangle budget is spent on the count the indices allow, before any index is
            // read.
            if (!SpendTriangles(budget_, triangles(indices.Count()), error))
                return false;
            order.resize(indices.Count());
            for (size_t i = 0; i < indices.Count(); ++i) {
                order[i] = indices.Whole(i);
                // Every index must name a vertex of this primitive; one past the end refuses the
                // model.
                if (order[i] >= positions.Count()) {
                    error = "an index points past the vertices of its primitive";
                    return false;
                }
            }
        } else {
            if (!SpendTriangles(budget_, triangles(positions.Count()), error))
                return false;
            order.resize(positions.Count());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = static_cast<uint32_t>(i);
        }
        // Under a mirroring transform the second and third corners swap, so each triangle keeps
        // its front on the same side after baking.
        const bool mirrored = Determinant3(world) < 0;
        auto addTriangle = [&](uint32_t a, uint32_t b, uint32_t c) {
            // Only repeated indices count as a face without area here; distinct vertices at one
            // place still form a triangle.
            if (a == b || b == c || a == c) {
                ++model_.FacesWithoutArea;
                return;
            }
            subset.Indices.push_back(a);
            subset.Indices.push_back(mirrored ? c : b);
            subset.Indices.push_back(mirrored ? b : c);
        };
        if (mode == TINYGLTF_MODE_TRIANGLES) {
            // The list's length is checked after the budget was spent on it.
            if (order.size() % 3 != 0) {
                error = "a primitive's triangle list ends in the middle of a triangle";
                return false;
            }
            for (size_t i = 0; i + 2 < order.size(); i += 3)
                addTriangle(order[i], order[i + 1], order[i + 2]);
        } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
            // Every second triangle of a strip swaps its first two corners to keep the winding of
            // the first: order 0, 1, 2, 3 gives (0, 1, 2) and then (2, 1, 3).
            for (size_t i = 0; i + 2 < order.size(); ++i)
                if (i % 2 == 0)
                    addTriangle(order[i], order[i + 1], order[i + 2]);
                else
                    addTriangle(order[i + 1], order[i], order[i + 2]);
        } else {
            // Every triangle of a fan shares the first corner: 0, 1, 2, 3 gives (0, 1, 2) and (0,
            // 2, 3).
            for (size_t i = 1; i + 1 < order.size(); ++i)
                addTriangle(order[0], order[i], order[i + 1]);
        }
        // A subset whose triangles all lacked area is not added.
        if (!subset.Indices.empty())
            model_.Subsets.push_back(std::move(subset));
        return true;
    }

    tinygltf::Model& source_;
    ImportedModel& model_;
    const std::map<int, std::string>& pictureRefusals_;
    const std::vector<std::string>& refusedUris_;
    std::vector<int> imageIndex_;
    std::vector<int> parent_;  // of each node, or -1
    ModelBudget budget_;
    bool nonFiniteNormals_ = false;
    bool nonFiniteUvs_ = false;
};

// glTF 1.0 keeps its meshes and accessors in named objects where 2.0 has
// lists, and the library reads such a file as one with nothing in it.
bool IsGltfOne(const std::string& bytes)
{
    // In a binary file, the four bytes after the "glTF" magic are its version, compared here with
    // 1 stored little-endian.
    if (bytes.compare(0, 4, "glTF") == 0)
        return bytes.size() >= 8 && bytes.compare(4, 4, std::string("\x01\0\0\0", 4)) == 0;
    // Parsed without exceptions. JSON that does not parse is not taken for 1.0, and the loader
    // reports what it finds.
    const nlohmann::json file = nlohmann::json::parse(bytes, nullptr, false);
    if (!file.is_object())
        return false;
    const auto asset = file.find("asset");
    if (asset != file.end() && asset->is_object()) {
        const auto version = asset->find("version");
        if (version != asset->end() && version->is_string()) {
            const std::string text = version->get<std::string>();
            // "1" and "1.x" count as 1.0, as does a numeric version below 2.
            return text == "1" || text.compare(0, 2, "1.") == 0;
        }
        if (version != asset->end() && version->is_number())
            return version->get<double>() < 2;
    }
    // Without a usable version, meshes kept in an object rather than a list mark the file as 1.0.
    const auto meshes = file.find("meshes");
    return meshes != file.end() && meshes->is_object();
}

// The JSON of a .gltf file, or the first chunk of a .glb file.
std::string JsonText(const std::string& bytes)
{
    // A .glb starts with a 12-byte header and a chunk header of length and type. The chunk's
    // length sits at bytes 12 to 15, little-endian, and its JSON begins at byte 20. A length past
    // the end is cut to what the file holds.
    if (bytes.compare(0, 4, "glTF") != 0)
        return bytes;
    if (bytes.size() < 20)
        return std::string();
    size_t length = 0;
    for (int i = 3; i >= 0; --i)
        length = length << 8 | static_cast<unsigned char>(bytes[12 + static_cast<size_t>(i)]);
    return bytes.substr(20, std::min(length, bytes.size() - 20));
}

// How deep the arrays and objects of `text` nest; what is in strings does not
// count. The library reads nested values by recursion, and a file nested
// some thousand levels deep runs the thread out of stack.
size_t NestingDepth(const std::string& text)
{
    // A backslash inside a string skips the next character, so an escaped quote does not end the
    // string. A closer with nothing open is ignored. {"a":[1,{"b":"]"}]} gives 3.
    size_t depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// Far deeper than glTF's own structure and any sensible "extras".
const size_t DeepestJson = 100;

std::string FirstLine(const std::string& text)
{
    // Only the first line is kept, with trailing carriage returns and spaces removed, and at most
    // 200 characters, so an error stays one short line.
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
    const bool read = ReadWholeFile(path, bytes);
    // The depth check runs before anything parses the JSON, IsGltfOne included.
    if (read && NestingDepth(JsonText(bytes)) > DeepestJson) {
        result.Error = "its JSON nests more than " + std::to_string(DeepestJson) + " levels deep";
        return result;
    }
    if (read && IsGltfOne(bytes)) {
        result.Error = "glTF 1.0 is not supported (glTF 2.0 is)";
        return result;
    }
    if (!read) {
        result.Error = "the file cannot be read";
        return result;
    }
    GltfFiles files;
    const size_t slash = path.find_last_of(L"\\/");
    // A path without a folder uses the full path of the working folder.
    files.Folder = slash == std::wstring::npos ? FullPathOf(L".") : path.substr(0, slash);
    // The library joins file names to this UTF-8 form. RelativeToModel compares against the same
    // string, so the two must agree.
    files.BaseDir = ToUtf8(files.Folder);
    std::vector<std::string> refusedUris;
    // The referenced files are checked before the loader runs, so nothing outside the model's
    // folder is ever read.
    if (!CheckReferencedFiles(nlohmann::json::parse(JsonText(bytes), nullptr, false), files.Folder, refusedUris,
                              result.Error))
        return result;
    tinygltf::TinyGLTF loader;
    // Both callbacks get `files` as their context; it and the loader are locals of this function,
    // so the context lives as long as the loader.
    loader.SetImageLoader(DecodeGltfImage, &files);
    loader.SetFsCallbacks({ModelFileExists, SamePath, ReadModelFolderFile, NoWriting, &files});
    tinygltf::Model source;
    std::string error, warning;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // The file name's extension, in any case, decides between binary and text loading.
    const bool loaded =
        EndsWithNoCase(path, L".glb")
            ? loader.LoadBinaryFromMemory(&source, &error, &warning, data, static_cast<unsigned int>(bytes.size()),
                                          files.BaseDir)
            : loader.LoadASCIIFromString(&source, &error, &warning, bytes.data(), static_cast<unsigned int>(bytes.size()),
                                         files.BaseDir);
    if (!loaded) {
        result.Error = error.empty() ? "it is not a glTF file this importer can read" : FirstLine(error);
        // The library's missing-file message is rewritten to name the file the model refers to.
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
    // Checked after the load, since only the loaded model lists its required extensions.
    for (const std::string& extension : source.extensionsRequired)
        if (ReadableRequiredExtensions().count(extension) == 0) {
            result.Error = "it needs the glTF extension " + extension + ", which the importer does not read";
            return result;
        }
    // Pictures outside the folder are warned about here, once; Run recognises them by URI and does
    // not warn again.
    for (const std::string& uri : refusedUris)
        model.Warnings.push_back(OutsideModelFolder("texture " + uri.substr(0, 200), true));
    // The conversion keeps references to `files.PictureRefusals` and `refusedUris`, both alive
    // until Run returns.
    GltfConversion conversion(source, model, files.PictureRefusals, refusedUris);
    if (!conversion.Run(result.Error))
        return result;
    // Ok is set only when every step has passed; on any failure Error holds the reason.
    result.Ok = true;
    return result;
}
