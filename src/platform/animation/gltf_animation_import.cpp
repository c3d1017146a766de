// Reads the animations of glTF models. The glTF library is linked as Debian's shared build, so no source file of ours
// defines its implementation; a file that reads glTF includes the header alone.
#include "platform/animation/animation_clip.h"
#include "platform/core/runtime.h"

#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace Engine {
namespace {

/// Buffers that a model names by file are read from the content folder, beside the model.
bool ReadContentFile(std::vector<unsigned char>* bytes, std::string* error, const std::string& path, void*) {
    // The loader learns of a failure from the return value and `error`, so a ContentError is
    // turned into both here. ReadModel later throws a ContentError of its own with the loader's
    // message in it.
    try {
        const std::string data = Content::ReadFile(path);
        bytes->assign(data.begin(), data.end());
        return true;
    } catch (const ContentError& fault) {
        *error = fault.what();
        return false;
    }
}

bool ContentFileExists(const std::string& path, void*) {
    return Content::Exists(path);
}

// The loader passes paths through this hook to expand them. They go back unchanged, so that
// Content gets the path as the model's folder and buffer name form it.
std::string KeepPath(const std::string& path, void*) {
    return path;
}

bool RefuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

/// Clips need no images.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // Returning true counts the image as loaded; false would make the whole model fail to load.
    return true;
}

/// The floats of an accessor, normalised integers turned to 0 to 1 (or -1 to 1).
std::vector<float> ReadFloats(const tinygltf::Model& model, int accessorIndex, const std::string& file) {
    // tinygltf uses -1 for an index that the file leaves out. The test comes before the cast,
    // which would turn -1 into a huge index.
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size()))
        throw ContentError(file + ": an animation names an accessor that is not there");
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(accessorIndex)];
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    // The vector starts as zeros, which is what glTF prescribes for an accessor without a buffer
    // view, so that case can return it as it is.
    std::vector<float> values(accessor.count * static_cast<std::size_t>(components));
    if (accessor.bufferView < 0)
        return values;
    const tinygltf::BufferView& view = model.bufferViews.at(static_cast<std::size_t>(accessor.bufferView));
    const tinygltf::Buffer& buffer = model.buffers.at(static_cast<std::size_t>(view.buffer));
    // A stride of 0 means that the items are packed: three floats give 3 * 4 = 12 bytes. A larger
    // stride leaves room for other data between the items.
    const std::size_t stride = view.byteStride ? view.byteStride : static_cast<std::size_t>(components * componentSize);
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    // The last item needs its own size, not a full stride: 10 items of 12 bytes with a stride of
    // 16 need 16 * 9 + 12 = 156 bytes, not 160. Testing the count first keeps `count - 1` from
    // wrapping round at 0.
    if (accessor.count > 0 &&
        start + stride * (accessor.count - 1) + static_cast<std::size_t>(components * componentSize) >
            buffer.data.size())
        throw ContentError(file + ": an accessor reaches past the end of its buffer");
    for (std::size_t item = 0; item < accessor.count; ++item)
        for (int component = 0; component < components; ++component) {
            const unsigned char* at =
                buffer.data.data() + start + item * stride + static_cast<std::size_t>(component * componentSize);
            float value = 0;
            switch (accessor.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                // Copied byte by byte, as nothing here ensures that the address is aligned for a
                // float. The 16-bit cases do the same.
                std::memcpy(&value, at, sizeof value);
                break;
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                // A signed byte has one more value below zero than above: -128 / 127 is about
                // -1.008, so it is held at -1. The short case does the same for -32768.
                value = std::max(static_cast<float>(*reinterpret_cast<const std::int8_t*>(at)) / 127, -1.0f);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                value = static_cast<float>(*at) / 255;
                break;
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t raw;
                std::memcpy(&raw, at, sizeof raw);
                value = std::max(static_cast<float>(raw) / 32767, -1.0f);
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t raw;
                std::memcpy(&raw, at, sizeof raw);
                value = static_cast<float>(raw) / 65535;
                break;
            }
            default:
                throw ContentError(file + ": an animation has keys of a type that is not supported");
            }
            // The result is flat, item after item: component 1 of item 2 in a three-component
            // accessor lands at 2 * 3 + 1 = 7.
            values[item * static_cast<std::size_t>(components) + static_cast<std::size_t>(component)] = value;
        }
    return values;
}

/// Names from the model's top down to the node, as the model's nodes are added below the object that shows it.
/// A node without a name is called "Node" and its index.
std::vector<std::string> NodePaths(const tinygltf::Model& model) {
    // glTF lists a node's children but not its parent, so the links are turned round first. A node
    // left at -1 is at the top; if two nodes claim the same child, the later one counts.
    std::vector<int> parents(model.nodes.size(), -1);
    for (std::size_t node = 0; node < model.nodes.size(); ++node)
        for (const int child : model.nodes[node].children)
            if (child >= 0 && static_cast<std::size_t>(child) < parents.size())
                parents[static_cast<std::size_t>(child)] = static_cast<int>(node);
    const auto nameOf = [&](int node) {
        const std::string& name = model.nodes[static_cast<std::size_t>(node)].name;
        return name.empty() ? "Node" + std::to_string(node) : name;
    };
    std::vector<std::string> paths(model.nodes.size());
    for (std::size_t node = 0; node < model.nodes.size(); ++node) {
        std::string path = nameOf(static_cast<int>(node));
        // The bound guards against a model whose parents form a loop.
        int parent = parents[node];
        // Puts one ancestor in front per step: "Hand" becomes "Arm/Hand", then "Root/Arm/Hand".
        for (std::size_t depth = 0; parent >= 0 && depth < model.nodes.size(); ++depth) {
            path = nameOf(parent) + "/" + path;
            parent = parents[static_cast<std::size_t>(parent)];
        }
        paths[node] = path;
    }
    return paths;
}

// glTF is right-handed; our space is left-handed. Our models are written with X mirrored, as the mesh importer reads
// them, so mirroring X turns one into the other.
Vector3 ToEngineSpace(const float* value) {
    return {-value[0], value[1], value[2]};
}

// glTF stores x, y, z, w, while the constructor takes w first. Mirroring X keeps the x part and
// turns the signs of y and z, so a turn of 90 degrees about Y becomes one of -90. Normalising
// makes up for the rounding of keys stored as integers.
Quaternion RotationToEngineSpace(const float* value) {
    return glm::normalize(Quaternion(value[3], value[0], -value[1], -value[2]));
}

/// The last model read for its clips, kept to the end of the frame: a character's clips are loaded one after another
/// from one file, and reading the file again for each was most of a level's load. It is used again only while the
/// file's bytes are the same.
struct LastModelRead final : System {
    std::string file;
    std::string bytes;
    std::shared_ptr<const tinygltf::Model> model;

    // Swapping with an empty string gives the memory back, where `clear` could keep it. A caller
    // that still holds the shared model keeps it alive past this.
    void Step(Phase phase) override {
        if (phase != Phase::EndOfFrame && phase != Phase::Release)
            return;
        std::string().swap(file);
        std::string().swap(bytes);
        model.reset();
    }
};

// The file's bytes are read on each call, as they are what tells whether the kept model still
// fits; a match saves the parsing. The comparison covers the model file alone, not the buffers it
// names.
std::shared_ptr<const tinygltf::Model> ReadModel(const std::string& file) {
    std::string bytes = Content::ReadFile(file);
    LastModelRead& last = Runtime::Get<LastModelRead>();
    if (last.model && last.file == file && last.bytes == bytes)
        return last.model;
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&SkipImage, nullptr);
    // The callbacks must be set before the load, because the loader calls them while it parses.
    loader.SetFsCallbacks({&ContentFileExists, &KeepPath, &ReadContentFile, &RefuseWrite, nullptr});
    auto model = std::make_shared<tinygltf::Model>();
    std::string error;
    std::string warning;
    // Buffer names in the model are relative to this folder: "models/hero.gltf" gives "models".
    const std::string folder = std::filesystem::path(file).parent_path().generic_string();
    // The first four bytes decide between the binary and the text form, not the file's extension.
    const bool binary = bytes.size() >= 4 && bytes.compare(0, 4, "glTF") == 0;
    const bool read = binary ? loader.LoadBinaryFromMemory(model.get(), &error, &warning,
                                                           reinterpret_cast<const unsigned char*>(bytes.data()),
                                                           static_cast<unsigned>(bytes.size()), folder)
                             : loader.LoadASCIIFromString(model.get(), &error, &warning, bytes.data(),
                                                          static_cast<unsigned>(bytes.size()), folder);
    if (!read)
        throw ContentError(file + ": not a glTF model that can be read" + (error.empty() ? "" : " (" + error + ")"));
    // Stored after a successful read, so a model that fails leaves the earlier entry in place. The
    // bytes are moved last, since the loader reads from them.
    last.file = file;
    last.bytes = std::move(bytes);
    last.model = std::move(model);
    return last.model;
}

// Fills one property of the track, with one key time per value. A node's other properties come
// from further calls with the same track.
void ReadChannel(const tinygltf::Model& model, const tinygltf::Animation& animation,
                 const tinygltf::AnimationChannel& channel, TransformTrack& track, const std::string& file) {
    if (channel.sampler < 0 || channel.sampler >= static_cast<int>(animation.samplers.size()))
        throw ContentError(file + ": an animation channel names a sampler that is not there");
    const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<std::size_t>(channel.sampler)];
    const std::vector<float> times = ReadFloats(model, sampler.input, file);
    const std::vector<float> values = ReadFloats(model, sampler.output, file);
    // Without keys the track is left as it was, and the division below never sees a zero.
    if (times.empty())
        return;
    track.step = sampler.interpolation == "STEP";
    // A cubic spline keeps an in-tangent, a value and an out-tangent per key: the values are taken, joined straight.
    const std::size_t parts = sampler.interpolation == "CUBICSPLINE" ? 3 : 1;
    const std::size_t middle = parts == 3 ? 1 : 0;
    // Floats per key, found from the data: 10 rotation keys on a cubic spline have 120 floats, and
    // 120 / (10 * 3) = 4. For morph weights it is the number of weights in a key.
    const std::size_t width = values.size() / (times.size() * parts);
    // Skips the in-tangent where there is one: key 2 of that spline starts at (2 * 3 + 1) * 4 =
    // 28.
    const auto valueAt = [&](std::size_t key) { return values.data() + (key * parts + middle) * width; };
    // The division rounds down, so fewer floats than the keys call for gives a width of 0, which
    // is refused here.
    if (values.size() < times.size() * parts * width || width == 0)
        throw ContentError(file + ": an animation has fewer values than keys");
    // The width must fit the property. A channel that matches no branch, by its path or its width,
    // adds no keys and raises no error.
    if (channel.target_path == "translation" && width == 3) {
        track.positionTimes = times;
        track.positions.reserve(times.size());
        for (std::size_t key = 0; key < times.size(); ++key)
            track.positions.push_back(ToEngineSpace(valueAt(key)));
    } else if (channel.target_path == "rotation" && width == 4) {
        track.rotationTimes = times;
        track.rotations.reserve(times.size());
        for (std::size_t key = 0; key < times.size(); ++key)
            track.rotations.push_back(RotationToEngineSpace(valueAt(key)));
    } else if (channel.target_path == "scale" && width == 3) {
        track.scaleTimes = times;
        track.scales.reserve(times.size());
        for (std::size_t key = 0; key < times.size(); ++key) {
            const float* scale = valueAt(key);
            // Unlike a position, a scale has no sign to turn when X is mirrored.
            track.scales.emplace_back(scale[0], scale[1], scale[2]);
        }
    } else if (channel.target_path == "weights") {
        track.weightTimes = times;
        track.weights.reserve(times.size());
        for (std::size_t key = 0; key < times.size(); ++key)
            track.weights.emplace_back(valueAt(key), valueAt(key) + width);
    }
}

} // namespace

Shared<Asset> AnimationClip::LoadFile(const std::string& name) {
    // "hero.glb#Run" asks for the animation Run in hero.glb. Without "#", or with nothing after
    // it, the first animation is taken.
    const std::size_t hash = name.find('#');
    const std::string file = name.substr(0, hash);
    const std::string wanted = hash == std::string::npos ? std::string() : name.substr(hash + 1);
    // Holding a share keeps `model` and `animation` valid even if the kept model is dropped or
    // replaced meanwhile.
    const std::shared_ptr<const tinygltf::Model> read = ReadModel(file);
    const tinygltf::Model& model = *read;
    if (model.animations.empty())
        throw ContentError(file + ": the model has no animations");
    const tinygltf::Animation* animation = &model.animations.front();
    if (!wanted.empty()) {
        const auto found = std::ranges::find(model.animations, wanted, &tinygltf::Animation::name);
        if (found == model.animations.end())
            throw ContentError(file + ": the model has no animation " + wanted);
        animation = &*found;
    }

    const std::vector<std::string> paths = NodePaths(model);
    const Shared<AnimationClip> clip = MakeShared<AnimationClip>();
    // A node often has separate channels for position, rotation and scale; this map brings them
    // together in one track. It holds indices, as adding tracks may move those already there.
    std::map<int, std::size_t> trackOfNode;
    for (const tinygltf::AnimationChannel& channel : animation->channels) {
        // glTF allows a channel without a target node, which arrives as -1, so it is skipped
        // rather than refused.
        if (channel.target_node < 0 || channel.target_node >= static_cast<int>(model.nodes.size()))
            continue;
        // The size before the push is the index that a new track is about to get. For a node
        // already seen, the earlier index stays.
        const auto [entry, added] = trackOfNode.try_emplace(channel.target_node, clip->tracks.size());
        if (added)
            clip->tracks.push_back({.path = paths[static_cast<std::size_t>(channel.target_node)]});
        ReadChannel(model, *animation, channel, clip->tracks[entry->second], file);
    }
    return clip;
}

} // namespace Engine
