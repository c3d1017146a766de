/*
 * Turns glTF files into meshes, materials and a node tree, builds boxes and planes in code, and
 * puts mesh data on the GPU. A load by name goes through `ModelOf`, which parses a file once and
 * keeps the result until the release phase, so meshes and models of one file share the same
 * objects. Parsing converts from glTF's right-handed space by negating X, which touches positions,
 * normals, morph deltas, rotations, bind poses and triangle order alike. The vertex arrays stay in
 * memory; `Changed` marks them as altered, and `VertexArray` uploads them when next asked.
 * `Model::Expand` makes scene objects from the nodes.
 */
#include "platform/render/mesh.h"

#include "platform/render/render_system.h"
#include "platform/render/renderer.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>

namespace Engine {
namespace {

// One vertex as it lies in the GPU buffer, 56 bytes: 12 + 12 + 8 + 4 + 4 + 16. `VertexArray` takes
// offsets and stride from this struct, so fields may move, but a new type or number of components
// needs its attribute call changed as well.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
    std::uint8_t bones[4];
    float weights[4];
};

// False when there is no render system or it has no context. GL calls that may come late, such as
// those from a mesh's destructor, ask this first.
bool HasGpu() {
    const RenderSystem* system = RenderSystem::Current();
    return system && system->HasContext();
}

// The sRGB transfer curve: a straight line near black and a power above it. Linear 0.002 gives
// 0.026 and linear 0.5 gives about 0.735. Values outside 0 to 1 are clamped first, so a brighter
// factor ends at 1.
float LinearToSrgb(float value) {
    value = Maths::Clamp01(value);
    return value <= 0.0031308f ? value * 12.92f : 1.055f * std::pow(value, 1 / 2.4f) - 0.055f;
}

// glTF gives its colour factors in linear light, while a `Color` of a material holds sRGB. Alpha
// is a coverage and not a light, so it passes unconverted, and a factor of three numbers is
// opaque.
Color SrgbFromLinear(const std::vector<double>& factor) {
    return {LinearToSrgb(static_cast<float>(factor.at(0))), LinearToSrgb(static_cast<float>(factor.at(1))),
            LinearToSrgb(static_cast<float>(factor.at(2))), factor.size() > 3 ? static_cast<float>(factor[3]) : 1.0f};
}

// The files negate X; so does this, which also turns every handedness-dependent quantity back.
Vector3 Mirrored(Vector3 vector) {
    return {-vector.x, vector.y, vector.z};
}

// The mirror on the right takes a point back to the file's space, the matrix acts there, and the
// mirror on the left returns it. A translation of (2, 3, 4) becomes (-2, 3, 4), and a plain scale
// comes out unchanged.
Matrix4 Mirrored(const Matrix4& matrix) {
    const Matrix4 mirror = glm::scale(Matrix4(1), Vector3(-1, 1, 1));
    return mirror * matrix * mirror;
}

// Reads typed arrays out of a parsed file, checking their bounds, and reports faults under the
// file's name. It holds references to the name and the file, so both must outlive it.
class GltfReader {
public:
    GltfReader(const std::string& name, const tinygltf::Model& file) : name(name), file(file) {}

    // Reads one accessor as floats, `components` a element, whatever its stored type.
    std::vector<float> Floats(int accessorIndex, int components) const {
        const tinygltf::Accessor& accessor = file.accessors.at(static_cast<std::size_t>(accessorIndex));
        const int stored = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
        if (stored != components)
            Fail(fmt::format("accessor {} has {} components, not {}", accessorIndex, stored, components));
        // The stride is the distance from one element to the next and may be larger than an
        // element, when several attributes are interleaved in one view.
        const auto [data, stride] = Data(accessor);
        std::vector<float> out(accessor.count * static_cast<std::size_t>(components));
        for (std::size_t element = 0; element < accessor.count; ++element)
            for (int component = 0; component < components; ++component)
                out[element * components + component] =
                    Component(data + element * stride, accessor.componentType, component, accessor.normalized);
        return out;
    }

    // For attributes that may come in more than one width, such as colours of three or four
    // components: `Floats` fails unless it is told the stored number.
    int ComponentsOf(int accessorIndex) const {
        return tinygltf::GetNumComponentsInType(
            static_cast<std::uint32_t>(file.accessors.at(static_cast<std::size_t>(accessorIndex)).type));
    }

    // Reads indices as whole numbers, widened to 32 bits. They don't go through `Floats`, because
    // a float holds whole numbers exactly only up to 2^24.
    std::vector<std::uint32_t> Indices(int accessorIndex) const {
        const tinygltf::Accessor& accessor = file.accessors.at(static_cast<std::size_t>(accessorIndex));
        const auto [data, stride] = Data(accessor);
        std::vector<std::uint32_t> out(accessor.count);
        for (std::size_t element = 0; element < accessor.count; ++element) {
            const unsigned char* at = data + element * stride;
            switch (accessor.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                out[element] = *at;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t value;
                // Copied byte by byte, since the data may start at an address that isn't aligned
                // for the type.
                std::memcpy(&value, at, sizeof value);
                out[element] = value;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                std::memcpy(&out[element], at, sizeof(std::uint32_t));
                break;
            default:
                Fail("indices of an unknown type");
            }
        }
        return out;
    }

    [[noreturn]] void Fail(const std::string& what) const { throw ContentError(fmt::format("{}: {}", name, what)); }

private:
    // Finds the first byte of an accessor and its stride, and makes sure that the last element
    // ends inside both the buffer and the view. The callers then walk `count` elements without a
    // check of their own.
    std::pair<const unsigned char*, std::size_t> Data(const tinygltf::Accessor& accessor) const {
        if (accessor.bufferView < 0 || static_cast<std::size_t>(accessor.bufferView) >= file.bufferViews.size())
            Fail("an accessor without data");
        const tinygltf::BufferView& view = file.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
        const tinygltf::Buffer& buffer = file.buffers.at(static_cast<std::size_t>(view.buffer));
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType)) *
                         tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
        if (size <= 0)
            Fail("an accessor of an unknown type");
        // A stride of zero in glTF means tightly packed: three floats then follow each other every
        // 12 bytes.
        const std::size_t stride = view.byteStride ? view.byteStride : static_cast<std::size_t>(size);
        const std::size_t start = view.byteOffset + accessor.byteOffset;
        // The last element needs its own size and not a full stride: ten elements of 12 bytes at a
        // stride of 32 take 9 × 32 + 12 = 300 bytes. An empty accessor is let through first,
        // because `count - 1` would wrap around to a huge number.
        if (accessor.count > 0 &&
            (start + (accessor.count - 1) * stride + static_cast<std::size_t>(size) > buffer.data.size() ||
             start + (accessor.count - 1) * stride + static_cast<std::size_t>(size) >
                 view.byteOffset + view.byteLength))
            Fail("an accessor beyond the end of its buffer");
        return {buffer.data.data() + start, stride};
    }

    // Reads one component of an element as a float. Normalized integers map to 0 to 1, so a byte
    // of 255 is 1; others keep their value, so a joint index of 7 stays 7. Whole numbers of 8 and
    // 16 bits are exact in a float, which lets joint indices come this way.
    static float Component(const unsigned char* element, int type, int index, bool normalized) {
        switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float value;
            std::memcpy(&value, element + index * 4, 4);
            return value;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
            const float value = element[index];
            return normalized ? value / 255.0f : value;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t value;
            std::memcpy(&value, element + index * 2, 2);
            return normalized ? value / 65535.0f : static_cast<float>(value);
        }
        default:
            return 0;
        }
    }

    const std::string& name;
    const tinygltf::Model& file;
};

// Makes the material of one part. A part without a material, whose index is negative, gets the
// default one, so the list of materials stays as long as the list of parts.
Shared<Material> ReadMaterial(const std::string& name, const tinygltf::Model& file, int index) {
    Shared<Material> material = MakeShared<Material>();
    if (index < 0 || static_cast<std::size_t>(index) >= file.materials.size())
        return material;
    const tinygltf::Material& source = file.materials[static_cast<std::size_t>(index)];
    material->color = SrgbFromLinear(source.pbrMetallicRoughness.baseColorFactor);
    if (source.emissiveFactor.size() >= 3)
        material->emission = SrgbFromLinear(source.emissiveFactor).WithAlpha(1);
    if (source.alphaMode == "BLEND")
        material->renderMode = RenderMode::Transparent;
    else if (source.alphaMode == "MASK") {
        material->renderMode = RenderMode::Cutout;
        material->alphaCutoff = static_cast<float>(source.alphaCutoff);
    }
    const int textureIndex = source.pbrMetallicRoughness.baseColorTexture.index;
    if (textureIndex >= 0 && static_cast<std::size_t>(textureIndex) < file.textures.size()) {
        // A glTF material names a texture, the texture names an image, and the image names the
        // file. If a link is missing, the material stays without a picture.
        const int imageIndex = file.textures[static_cast<std::size_t>(textureIndex)].source;
        if (imageIndex >= 0 && static_cast<std::size_t>(imageIndex) < file.images.size()) {
            const std::string& uri = file.images[static_cast<std::size_t>(imageIndex)].uri;
            if (uri.empty())
                throw ContentError(fmt::format("{}: its pictures must be files beside it, not inside it", name));
            // The uri is relative to the model: `models/crate.gltf` with `../textures/wood.png`
            // gives `textures/wood.png`. It is normalized so that one picture has one name,
            // whichever folder a model refers to it from.
            const std::string picture =
                (std::filesystem::path(name).parent_path() / uri).lexically_normal().generic_string();
            material->texture = Content::Load<Texture>(picture);
        }
    }
    return material;
}

// Every part of a mesh has the same targets; parts without any keep still under them.
void ReadTargets(const GltfReader& reader, const tinygltf::Primitive& primitive, std::size_t count, Mesh& mesh) {
    // Adds the morph deltas of one part, one for each of its vertices. It must run before the
    // part's positions are added, since the number of positions so far tells where its deltas
    // begin.
    if (mesh.blendShapes.empty())
        mesh.blendShapes.resize(primitive.targets.size());
    if (!primitive.targets.empty() && primitive.targets.size() != mesh.blendShapes.size())
        reader.Fail("parts of one mesh with different numbers of morph targets");
    const std::size_t before = mesh.positions.size();
    for (std::size_t target = 0; target < mesh.blendShapes.size(); ++target) {
        Mesh::BlendShape& shape = mesh.blendShapes[target];
        const auto accessor = [&](const char* key) {
            if (primitive.targets.empty())
                return -1;
            const auto found = primitive.targets[target].find(key);
            return found == primitive.targets[target].end() ? -1 : found->second;
        };
        const auto append = [&](const char* key, std::vector<Vector3>& out) {
            // Earlier parts may have had no deltas of this kind. If they hold 100 vertices and
            // this part has 50, the array is first filled with zeros to 100 and ends at 150, in
            // step with the positions.
            out.resize(before, Vector3(0));
            if (accessor(key) < 0) {
                out.resize(before + count, Vector3(0));
                return;
            }
            const std::vector<float> values = reader.Floats(accessor(key), 3);
            if (values.size() != count * 3)
                reader.Fail(fmt::format("morph target {} does not match the positions", target));
            for (std::size_t vertex = 0; vertex < count; ++vertex)
                out.push_back(Mirrored(Vector3(values[vertex * 3], values[vertex * 3 + 1], values[vertex * 3 + 2])));
        };
        append("POSITION", shape.positionDeltas);
        // Normal deltas are optional, and the array stays empty while no part has brought them.
        // Once one has, later parts without them must still add zeros to keep the array in step.
        if (accessor("NORMAL") >= 0 || !shape.normalDeltas.empty())
            append("NORMAL", shape.normalDeltas);
    }
}

// Appends one glTF primitive to the mesh as a part. All parts share one set of vertex arrays and
// one index array, so a part is a range of indices. Attributes must match the number of positions;
// those a file leaves out get defaults.
void ReadPrimitive(const GltfReader& reader, const tinygltf::Primitive& primitive, Mesh& mesh) {
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES)
        reader.Fail("only triangles can be drawn");
    const auto attribute = [&](const char* key) {
        const auto found = primitive.attributes.find(key);
        return found == primitive.attributes.end() ? -1 : found->second;
    };
    if (attribute("POSITION") < 0)
        reader.Fail("a mesh without positions");
    const std::vector<float> positions = reader.Floats(attribute("POSITION"), 3);
    const std::size_t count = positions.size() / 3;
    // Gives an empty array for an attribute that is missing, which the code below takes as the
    // sign to use a default. One that is present must cover each vertex, as the loops index it
    // unchecked.
    const auto optional = [&](const char* key, int components) {
        std::vector<float> values;
        if (attribute(key) >= 0) {
            values = reader.Floats(attribute(key), components);
            if (values.size() != count * static_cast<std::size_t>(components))
                reader.Fail(fmt::format("{} does not match the positions", key));
        }
        return values;
    };
    const std::vector<float> normals = optional("NORMAL", 3);
    const std::vector<float> uvs = optional("TEXCOORD_0", 2);
    std::vector<float> colors;
    int colorComponents = 4;
    if (attribute("COLOR_0") >= 0) {
        colorComponents = reader.ComponentsOf(attribute("COLOR_0"));
        if (colorComponents != 3 && colorComponents != 4)
            reader.Fail("vertex colours that are neither RGB nor RGBA");
        colors = optional("COLOR_0", colorComponents);
    }
    const std::vector<float> joints = optional("JOINTS_0", 4);
    const std::vector<float> weights = optional("WEIGHTS_0", 4);

    // The number of vertices from earlier parts, taken before this part adds its own. It shifts
    // the part's indices and tells how many white entries the earlier vertices need, if this is
    // the first part with colours.
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    ReadTargets(reader, primitive, count, mesh);
    if (!colors.empty())
        mesh.colors.resize(first, Colors::white);
    // A level's models stay in memory for its whole run: the arrays are made at their size, without growth's slack.
    const std::size_t vertices = first + count;
    mesh.positions.reserve(vertices);
    mesh.normals.reserve(vertices);
    mesh.uvs.reserve(vertices);
    if (!colors.empty())
        mesh.colors.reserve(vertices);
    if (!joints.empty()) {
        mesh.boneIndices.reserve(vertices);
        mesh.boneWeights.reserve(vertices);
    }
    for (std::size_t vertex = 0; vertex < count; ++vertex) {
        mesh.positions.push_back(
            Mirrored(Vector3(positions[vertex * 3], positions[vertex * 3 + 1], positions[vertex * 3 + 2])));
        mesh.normals.push_back(
            normals.empty() ? Vectors::up
                            : Mirrored(Vector3(normals[vertex * 3], normals[vertex * 3 + 1], normals[vertex * 3 + 2])));
        // glTF puts the origin of a picture at its top; ours is at the bottom.
        mesh.uvs.push_back(uvs.empty() ? Vector2(0) : Vector2(uvs[vertex * 2], 1 - uvs[vertex * 2 + 1]));
        if (!colors.empty()) {
            const float* color = &colors[vertex * static_cast<std::size_t>(colorComponents)];
            // Vertex colours are linear in the file; they only shade, so they stay linear.
            mesh.colors.push_back({color[0], color[1], color[2], colorComponents == 4 ? color[3] : 1.0f});
        }
        if (!joints.empty()) {
            mesh.boneIndices.push_back(
                {static_cast<std::uint8_t>(joints[vertex * 4]), static_cast<std::uint8_t>(joints[vertex * 4 + 1]),
                 static_cast<std::uint8_t>(joints[vertex * 4 + 2]), static_cast<std::uint8_t>(joints[vertex * 4 + 3])});
            // Joints without weights follow their first bone fully.
            mesh.boneWeights.emplace_back(weights.empty() ? Vector4(1, 0, 0, 0)
                                                          : Vector4(weights[vertex * 4], weights[vertex * 4 + 1],
                                                                    weights[vertex * 4 + 2], weights[vertex * 4 + 3]));
        }
    }
    // Once one part has colours, the array must cover the vertices of the parts without them too,
    // and white leaves those unshaded.
    if (!mesh.colors.empty())
        mesh.colors.resize(mesh.positions.size(), Colors::white);

    std::vector<std::uint32_t> indices;
    // A primitive without indices draws its vertices in order, so it gets 0, 1, 2 and so on; what
    // follows then has one case to handle.
    if (primitive.indices >= 0)
        indices = reader.Indices(primitive.indices);
    else
        for (std::uint32_t index = 0; index < count; ++index)
            indices.push_back(index);
    if (indices.size() % 3 != 0)
        reader.Fail("a triangle list whose length is no multiple of three");
    // The start is noted before the indices are added: with 300 in the mesh already, a part of 36
    // is the range from 300 to 335.
    Mesh::Part part{static_cast<std::uint32_t>(mesh.indices.size()), static_cast<std::uint32_t>(indices.size())};
    mesh.indices.reserve(mesh.indices.size() + indices.size());
    // Negating X turns a triangle inside out, so its corners are stored backwards: 0, 1, 2 becomes
    // 2, 1, 0. The file counts indices from the start of its primitive and the mesh from the start
    // of all its vertices, so index 3 of a part that begins at vertex 100 becomes 103. The check
    // comes before the shift, as a larger index would reach into another part.
    for (std::size_t triangle = 0; triangle < indices.size(); triangle += 3)
        for (const std::size_t corner : {triangle + 2, triangle + 1, triangle}) {
            if (indices[corner] >= count)
                reader.Fail("an index beyond its vertices");
            mesh.indices.push_back(first + indices[corner]);
        }
    mesh.parts.push_back(part);
}

// The names come from the mesh's `extras.targetNames`; a target without one answers to its number.
void ReadTargetNames(const tinygltf::Mesh& source, Mesh& mesh) {
    // An empty value for the reference below to bind to when the mesh has no names; it isn't an
    // array, so the targets are then named by number, the first one "0".
    static const tinygltf::Value none;
    const tinygltf::Value& names =
        source.extras.IsObject() && source.extras.Has("targetNames") ? source.extras.Get("targetNames") : none;
    for (std::size_t target = 0; target < mesh.blendShapes.size(); ++target) {
        Mesh::BlendShape& shape = mesh.blendShapes[target];
        if (names.IsArray() && target < names.ArrayLen() && names.Get(static_cast<int>(target)).IsString())
            shape.name = names.Get(static_cast<int>(target)).Get<std::string>();
        else
            shape.name = std::to_string(target);
        // Parts read after the last one with targets keep still.
        shape.positionDeltas.resize(mesh.positions.size(), Vector3(0));
        if (!shape.normalDeltas.empty())
            shape.normalDeltas.resize(mesh.positions.size(), Vector3(0));
    }
}

// Parses one file into a model, or throws `ContentError`. Meshes and nodes keep the order of the
// file, so its indices for meshes, children and joints serve unchanged in the model.
Shared<Model> ParseModel(const std::string& name) {
    const std::string bytes = Content::ReadFile(name);
    tinygltf::TinyGLTF loader;
    // Pictures are the engine's textures, loaded by name.
    loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*,
                             int, void*) { return true; },
                          nullptr);
    // The parser gets its bytes from `Content` and can't open files by itself, so a model's
    // buffers must be inside it: in the binary chunk of a .glb or as data URIs in a .gltf.
    tinygltf::FsCallbacks files{};
    files.FileExists = [](const std::string&, void*) { return false; };
    files.ExpandFilePath = [](const std::string& path, void*) { return path; };
    files.ReadWholeFile = [](std::vector<unsigned char>*, std::string*, const std::string&, void*) { return false; };
    files.WriteWholeFile = [](std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
        return false;
    };
    loader.SetFsCallbacks(files);
    tinygltf::Model file;
    std::string error;
    std::string warning;
    // A binary glTF file begins with the four letters `glTF`; anything else is taken as JSON. The
    // content decides, not the file's extension.
    const bool binary = bytes.size() >= 4 && bytes.compare(0, 4, "glTF") == 0;
    const bool read = binary ? loader.LoadBinaryFromMemory(&file, &error, &warning,
                                                           reinterpret_cast<const unsigned char*>(bytes.data()),
                                                           static_cast<unsigned>(bytes.size()))
                             : loader.LoadASCIIFromString(&file, &error, &warning, bytes.data(),
                                                          static_cast<unsigned>(bytes.size()), "");
    if (!read) {
        // The parser ends its messages with a line break, which would split the sentence below.
        while (!error.empty() && error.back() == '\n')
            error.pop_back();
        throw ContentError(fmt::format("{}: not a glTF model ({})", name, error.empty() ? "unreadable" : error));
    }

    const GltfReader reader(name, file);
    Shared<Model> model = MakeShared<Model>();
    for (const tinygltf::Mesh& source : file.meshes) {
        Shared<Mesh> mesh = MakeShared<Mesh>();
        mesh->name = source.name;
        std::vector<Shared<Material>> materials;
        for (const tinygltf::Primitive& primitive : source.primitives) {
            // The part and its material are added together: the n-th material belongs to the n-th
            // part.
            ReadPrimitive(reader, primitive, *mesh);
            materials.push_back(ReadMaterial(name, file, primitive.material));
        }
        // Names come after all the parts, because this step also pads the deltas to the final
        // number of vertices. `Changed` follows last, since the bounds need all positions.
        ReadTargetNames(source, *mesh);
        mesh->Changed();
        model->meshes.push_back(mesh);
        model->materials.push_back(std::move(materials));
    }

    // Sized before the loop, because a node writes its number into its children, which may stand
    // later in the list.
    model->nodes.resize(file.nodes.size());
    for (std::size_t index = 0; index < file.nodes.size(); ++index) {
        const tinygltf::Node& source = file.nodes[index];
        Model::Node& node = model->nodes[index];
        node.name = source.name.empty() ? fmt::format("Node{}", index) : source.name;
        node.mesh = source.mesh;
        // glTF gives a node either a matrix or separate translation, rotation and scale. A scene
        // object takes the separate values, so a matrix is taken apart: the fourth column is the
        // position, the lengths of the first three are the scale, and those columns divided by
        // their lengths are the rotation.
        if (source.matrix.size() == 16) {
            Matrix4 matrix;
            for (int column = 0; column < 4; ++column)
                for (int row = 0; row < 4; ++row)
                    matrix[column][row] = static_cast<float>(source.matrix[column * 4 + row]);
            matrix = Mirrored(matrix);
            node.position = Vector3(matrix[3]);
            node.scale = {glm::length(Vector3(matrix[0])), glm::length(Vector3(matrix[1])),
                          glm::length(Vector3(matrix[2]))};
            node.rotation =
                glm::quat_cast(glm::mat3(Vector3(matrix[0]) / node.scale.x, Vector3(matrix[1]) / node.scale.y,
                                         Vector3(matrix[2]) / node.scale.z));
        } else {
            if (source.translation.size() == 3)
                node.position = Mirrored(Vector3(source.translation[0], source.translation[1], source.translation[2]));
            // glTF stores x, y, z, w, while the constructor takes w first. Mirroring X keeps a
            // turn about X and reverses one about Y or Z, hence the two minus signs. Scale needs
            // no change.
            if (source.rotation.size() == 4)
                node.rotation = glm::normalize(
                    Quaternion(static_cast<float>(source.rotation[3]), static_cast<float>(source.rotation[0]),
                               -static_cast<float>(source.rotation[1]), -static_cast<float>(source.rotation[2])));
            if (source.scale.size() == 3)
                node.scale = Vector3(source.scale[0], source.scale[1], source.scale[2]);
        }
        // The file lists the children of a node; the model keeps the parent of each child, which
        // is what `Expand` needs.
        for (const int child : source.children) {
            if (child < 0 || static_cast<std::size_t>(child) >= file.nodes.size())
                reader.Fail("a node with a child that does not exist");
            model->nodes[static_cast<std::size_t>(child)].parent = static_cast<int>(index);
        }
        if (node.mesh >= static_cast<int>(model->meshes.size()))
            reader.Fail("a node with a mesh that does not exist");
        if (source.skin >= 0 && node.mesh >= 0) {
            const tinygltf::Skin& skin = file.skins.at(static_cast<std::size_t>(source.skin));
            Mesh& mesh = *model->meshes[static_cast<std::size_t>(node.mesh)];
            if (static_cast<int>(skin.joints.size()) > SkinnedMeshRenderer::maxBones)
                reader.Fail(fmt::format("a skin of {} bones; at most {} can be drawn", skin.joints.size(),
                                        SkinnedMeshRenderer::maxBones));
            node.bones = skin.joints;
            // Bind poses belong to the mesh, bones to the node. When several nodes use one mesh,
            // the first skin read sets the poses and later ones leave them, so they aren't
            // appended twice.
            if (mesh.bindPoses.empty()) {
                std::vector<float> matrices;
                if (skin.inverseBindMatrices >= 0)
                    matrices = reader.Floats(skin.inverseBindMatrices, 16);
                for (std::size_t joint = 0; joint < skin.joints.size(); ++joint) {
                    // A skin may leave its inverse bind matrices out, and glTF then means the
                    // identity. Both glTF and glm store columns first, so the 16 floats are copied
                    // as they are.
                    Matrix4 bind(1);
                    if (matrices.size() >= (joint + 1) * 16)
                        std::memcpy(&bind[0][0], &matrices[joint * 16], sizeof(float) * 16);
                    mesh.bindPoses.push_back(Mirrored(bind));
                }
            }
        }
    }
    // Checked once here, so that `Expand` can index its objects by bone without a test.
    for (const Model::Node& node : model->nodes)
        for (const int bone : node.bones)
            if (bone < 0 || bone >= static_cast<int>(model->nodes.size()))
                reader.Fail("a skin with a bone that does not exist");
    return model;
}

// Both kinds of asset of a file come from one reading of it.
struct ModelCache final : System {
    std::map<std::string, Shared<Model>, std::less<>> models;

    void Step(Phase phase) override {
        if (phase == Phase::Release)
            models.clear();
    }
};

Shared<Model> ModelOf(const std::string& name) {
    ModelCache& cache = Runtime::Get<ModelCache>();
    if (const auto found = cache.models.find(name); found != cache.models.end())
        return found->second;
    // Parsed before it is stored: if parsing throws, nothing enters the cache and the next request
    // tries again.
    Shared<Model> model = ParseModel(name);
    cache.models.emplace(name, model);
    return model;
}

void ExpandModel(SceneObject& root, const std::string& name) {
    ModelOf(name)->Expand(root);
}

// Runs while the program's static objects are set up, which hands `Content` the function for
// expanding a model. The variable exists for this call alone.
[[maybe_unused]] const bool expanderSet = Content::SetModelExpander(&ExpandModel);

} // namespace

Mesh::~Mesh() {
    ReleaseGpu();
}

// The name is a file, with an optional part after `#`: `models/door.glb#Handle` asks for the mesh
// `Handle`, and without it the first mesh is meant. The mesh returned is the cached one, shared
// with all who load it; take a `Copy` before altering it for one user.
Shared<Asset> Mesh::LoadFile(const std::string& name) {
    const std::size_t hash = name.find('#');
    const std::string file = name.substr(0, hash);
    const Shared<Model> model = ModelOf(file);
    if (model->meshes.empty())
        throw ContentError(fmt::format("{}: the model has no mesh", file));
    if (hash == std::string::npos)
        return model->meshes.front();
    const std::string wanted = name.substr(hash + 1);
    // Names of meshes go before names of nodes, so a node's name counts only when no mesh has it.
    // Among equal names the first in the file wins.
    for (const Shared<Mesh>& mesh : model->meshes)
        if (mesh->name == wanted)
            return mesh;
    for (const Model::Node& node : model->nodes)
        if (node.name == wanted && node.mesh >= 0)
            return model->meshes[static_cast<std::size_t>(node.mesh)];
    throw ContentError(fmt::format("{}: there is no mesh {} in the model", file, wanted));
}

// A part after `#` is ignored here: the whole model comes back, from the same cache as its meshes.
Shared<Asset> Model::LoadFile(const std::string& name) {
    return ModelOf(name.substr(0, name.find('#')));
}

// Returns -1 for an unknown name, so test the result before using it as an index. The match is
// exact, and the first of several equal names wins.
int Mesh::BlendShapeIndex(std::string_view shape) const {
    for (std::size_t index = 0; index < blendShapes.size(); ++index)
        if (blendShapes[index].name == shape)
            return static_cast<int>(index);
    return -1;
}

// Copies the data and none of the GPU objects: the new mesh makes its own when `VertexArray` is
// first called. A data field added to the mesh must be added here too.
Shared<Mesh> Mesh::Copy() const {
    Shared<Mesh> copy = MakeShared<Mesh>();
    copy->name = name;
    copy->positions = positions;
    copy->normals = normals;
    copy->uvs = uvs;
    copy->colors = colors;
    copy->boneIndices = boneIndices;
    copy->boneWeights = boneWeights;
    copy->bindPoses = bindPoses;
    copy->blendShapes = blendShapes;
    copy->indices = indices;
    copy->parts = parts;
    copy->solidBox = solidBox;
    copy->Changed();
    return copy;
}

// Call this after altering the arrays: until then the bounds are stale and `VertexArray` keeps
// handing out the old upload. It makes no GL call itself, so it also works without a context. The
// revision rises each time, which lets others notice a change by comparing numbers.
void Mesh::Changed() {
    bounds = {};
    if (!positions.empty()) {
        bounds = {positions.front(), positions.front()};
        for (const Vector3& position : positions)
            bounds.Encapsulate(position);
    }
    // A mesh built without parts becomes one part over all its indices. Parts that exist are left
    // alone, so code that changes the number of indices must keep them in step.
    if (parts.empty() && !indices.empty())
        parts.push_back({0, static_cast<std::uint32_t>(indices.size())});
    dirty = true;
    ++revision;
}

// Builds six faces of four vertices each, 24 in all, because a corner shared by three faces needs
// three normals. With a `tileSize` above zero the texture repeats by length; otherwise it fills
// each face once.
Shared<Mesh> Mesh::Box(Vector3 size, Vector3 center, float tileSize) {
    Shared<Mesh> mesh = MakeShared<Mesh>();
    mesh->name = "Box";
    const Vector3 half = size * 0.5f;
    const Vector3 axes[3] = {Vectors::right, Vectors::up, Vectors::forward};
    for (int axis = 0; axis < 3; ++axis)
        for (const float sign : {1.0f, -1.0f}) {
            const Vector3 normal = axes[axis] * sign;
            // The two axes that follow the normal's, going round: for a normal along Y, `u` runs
            // along Z and `v` along X.
            const Vector3 u = axes[(axis + 1) % 3];
            const Vector3 v = axes[(axis + 2) % 3];
            const auto first = static_cast<std::uint32_t>(mesh->positions.size());
            const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            // The dot products pick the face's width and height out of the size. For a size of (4,
            // 2, 6) and tiles of 2, the faces along X are 2 by 6, so the texture repeats once
            // along `u` and three times along `v`.
            const Vector2 tiling =
                tileSize > 0 ? Vector2(glm::dot(size, u), glm::dot(size, v)) / tileSize : Vector2(1, 1);
            for (const Vector2& corner : corners) {
                mesh->positions.push_back((normal + u * corner.x + v * corner.y) * half + center);
                mesh->normals.push_back(normal);
                mesh->uvs.push_back((corner + 1.0f) * 0.5f * tiling);
            }
            // Clockwise from outside.
            const bool flip = glm::dot(glm::cross(u, v), normal) < 0;
            const std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
            for (int corner = 0; corner < 6; ++corner)
                mesh->indices.push_back(first + quad[flip ? 5 - corner : corner]);
        }
    mesh->solidBox = true;
    mesh->Changed();
    return mesh;
}

// A flat rectangle in the XZ plane, centred on the origin and facing up. `tiling` is how often the
// texture repeats over the whole width and depth, whatever the size.
Shared<Mesh> Mesh::Plane(Vector2 size, Vector2 tiling) {
    Shared<Mesh> mesh = MakeShared<Mesh>();
    mesh->name = "Plane";
    const Vector2 half = size * 0.5f;
    const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Vector2& corner : corners) {
        mesh->positions.emplace_back(corner.x * half.x, 0, corner.y * half.y);
        mesh->normals.push_back(Vectors::up);
        mesh->uvs.push_back((corner + 1.0f) * 0.5f * tiling);
    }
    // Both triangles start at corner 0 and are ordered to face upwards, as the normals do.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    mesh->Changed();
    return mesh;
}

// Returns the vertex array for drawing, uploading the data first if it is new or has changed. It
// needs a current render system with its context. A changed mesh keeps its GL names and has its
// buffers filled anew in full, so frequent changes to a large mesh cost a full upload each time.
unsigned Mesh::VertexArray() {
    if (vertexArray != 0 && !dirty)
        return vertexArray;
    if (vertexArray == 0) {
        glGenVertexArrays(1, &vertexArray);
        // `ReleaseGpu` takes the mesh out of this set again, so the set holds the meshes that own
        // GPU objects.
        RenderSystem::Current()->gpuMeshes.insert(this);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
    }
    std::vector<Vertex> vertices(positions.size());
    for (std::size_t index = 0; index < vertices.size(); ++index) {
        Vertex& vertex = vertices[index];
        std::memcpy(vertex.position, &positions[index], sizeof vertex.position);
        // An array shorter than the positions is filled out with defaults: normals up, no texture
        // offset, white, and full weight on bone 0. A mesh made in code may therefore leave arrays
        // out.
        const Vector3 normal = index < normals.size() ? normals[index] : Vectors::up;
        std::memcpy(vertex.normal, &normal, sizeof vertex.normal);
        const Vector2 uv = index < uvs.size() ? uvs[index] : Vector2(0);
        std::memcpy(vertex.uv, &uv, sizeof vertex.uv);
        const Color color = index < colors.size() ? colors[index] : Colors::white;
        const float channels[4] = {color.r, color.g, color.b, color.a};
        // Clamped before rounding, as a value above 1 would wrap around in a byte. A channel of
        // 0.5 becomes 128.
        for (int channel = 0; channel < 4; ++channel)
            vertex.color[channel] = static_cast<std::uint8_t>(std::lround(Maths::Clamp01(channels[channel]) * 255));
        const std::array<std::uint8_t, 4> bones =
            index < boneIndices.size() ? boneIndices[index] : std::array<std::uint8_t, 4>{};
        std::memcpy(vertex.bones, bones.data(), 4);
        const Vector4 weights = index < boneWeights.size() ? boneWeights[index] : Vector4(1, 0, 0, 0);
        std::memcpy(vertex.weights, &weights, sizeof vertex.weights);
    }
    // The vertex array must be bound first: it records the index buffer bound after it, and each
    // attribute call records the vertex buffer bound at that moment.
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    // Normalized, so the shader sees a byte of 255 as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), offset(offsetof(Vertex, color)));
    glEnableVertexAttribArray(4);
    // The integer form of the call: bone numbers reach the shader as whole numbers, to be used as
    // indices. The plain form would turn them into floats.
    glVertexAttribIPointer(4, 4, GL_UNSIGNED_BYTE, sizeof(Vertex), offset(offsetof(Vertex, bones)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, weights)));
    // Unbound again, so that a later index buffer binding elsewhere doesn't land in this mesh.
    glBindVertexArray(0);
    dirty = false;
    return vertexArray;
}

// Frees the GPU objects but keeps the arrays, so the next `VertexArray` builds them again. The
// mesh erases itself from `gpuMeshes`, so code that releases meshes while walking that set must
// allow for it.
void Mesh::ReleaseGpu() {
    if (vertexArray != 0 && HasGpu()) {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        RenderSystem::Current()->gpuMeshes.erase(this);
    }
    // Done even without a context: the names mean nothing once it is gone, and keeping them would
    // make a later upload use them.
    vertexArray = vertexBuffer = indexBuffer = 0;
    dirty = true;
}

// Makes one object for each node under `root`, then adds the renderers. The meshes and materials
// are the model's own, so objects expanded from the same model share them.
void Model::Expand(SceneObject& root) const {
    std::vector<Ref<SceneObject>> objects(nodes.size());
    // Creates a node's parent before the node itself, since the file may list them in any order.
    // An object already made on behalf of a child is skipped when the loop reaches it. A node
    // without a parent hangs from `root`.
    const std::function<void(std::size_t)> create = [&](std::size_t index) {
        if (objects[index])
            return;
        const Node& node = nodes[index];
        Ref<SceneObject> parent(root);
        if (node.parent >= 0) {
            create(static_cast<std::size_t>(node.parent));
            parent = objects[static_cast<std::size_t>(node.parent)];
        }
        Ref<SceneObject> object = SceneObject::Create(node.name, parent);
        object->SetLayer(root.GetLayer());
        object->SetLocalPosition(node.position);
        object->SetLocalRotation(node.rotation);
        object->SetLocalScale(node.scale);
        objects[index] = object;
    };
    for (std::size_t index = 0; index < nodes.size(); ++index)
        create(index);
    // A second pass, because a skin may name any node as a bone, so all objects must exist first.
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        const Node& node = nodes[index];
        if (node.mesh < 0)
            continue;
        const auto meshIndex = static_cast<std::size_t>(node.mesh);
        List<Ref<Material>> shared;
        for (const Shared<Material>& material : materials[meshIndex])
            shared.Add(material);
        // Skinning needs both sides: bone data in the mesh and a skin on the node. With either
        // missing, the mesh is drawn as a rigid one.
        if (meshes[meshIndex]->IsSkinned() && !node.bones.empty()) {
            Ref<SkinnedMeshRenderer> renderer = objects[index]->Add<SkinnedMeshRenderer>();
            renderer->SetMesh(meshes[meshIndex]);
            List<Ref<SceneObject>> bones;
            // The order of the bones must stay as in the file: a vertex's bone numbers, and the
            // mesh's bind poses, count along this list.
            for (const int bone : node.bones)
                bones.Add(objects[static_cast<std::size_t>(bone)]);
            renderer->SetBones(bones);
            renderer->SetRootBone(bones.First());
            renderer->SetSharedMaterials(shared);
        } else {
            Ref<MeshRenderer> renderer = objects[index]->Add<MeshRenderer>();
            renderer->SetMesh(meshes[meshIndex]);
            renderer->SetSharedMaterials(shared);
        }
    }
}

} // namespace Engine
