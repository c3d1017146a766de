#pragma once

#include "platform/render/material.h"

#include <array>
#include <vector>

namespace Engine {

/// Triangles in the game's space, in one or more parts that each take one material of a renderer. A skinned mesh also
/// holds each vertex's four bones and weights and the bind pose of every bone.
class Mesh final : public Asset {
public:
    /// A mesh of a model file by its name or its node's, `models/door_wood.glb#door_wood`, or the first without one.
    /// The content library keeps one asset a name, so a file that is also read as a `Model` needs the `#`. Throws
    /// `ContentError`.
    static Shared<Asset> LoadFile(const std::string& name);
    ~Mesh() override;

    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    /// Multiplies the material's colour; empty for white.
    std::vector<Color> colors;
    std::vector<std::array<std::uint8_t, 4>> boneIndices;
    std::vector<Vector4> boneWeights;
    /// From the model's space to each bone's.
    std::vector<Matrix4> bindPoses;
    /// A morph target: how far each vertex moves, and its normal turns, at the target's whole weight.
    struct BlendShape {
        std::string name;
        std::vector<Vector3> positionDeltas;
        /// Empty when the target leaves the normals as they are.
        std::vector<Vector3> normalDeltas;
    };
    /// In the file's order; a renderer weighs each from 0 to 100.
    std::vector<BlendShape> blendShapes;
    /// Clockwise triangles, seen from the front, part after part.
    std::vector<std::uint32_t> indices;
    struct Part {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    std::vector<Part> parts;
    /// Set by `Box`: a closed box that fills its bounds, which the renderer lets hide what lies behind it. Clear it
    /// after reshaping such a mesh.
    bool solidBox = false;

    bool IsSkinned() const { return !bindPoses.empty(); }
    /// -1 for a name it does not have.
    int BlendShapeIndex(std::string_view shape) const;
    /// A mesh of its own with the same vertices, parts and targets, for a renderer to bend.
    Shared<Mesh> Copy() const;
    const Bounds& LocalBounds() const { return bounds; }
    /// Counts the calls of `Changed`.
    int Revision() const { return revision; }
    /// Call after changing the vertices: it recomputes the bounds, and the GPU copy is made again.
    void Changed();

    /// A box of that size about the origin, one part. For tests and simple shapes.
    /// Centred on `center`. With a `tileSize`, the texture repeats every that many metres on each face; without, it
    /// covers each face once.
    static Shared<Mesh> Box(Vector3 size, Vector3 center = {}, float tileSize = 0);
    /// A square in the XZ plane facing up, one part.
    static Shared<Mesh> Plane(Vector2 size, Vector2 tiling = {1, 1});

    // For the renderer.
    unsigned VertexArray();
    void ReleaseGpu();

private:
    Bounds bounds;
    int revision = 0;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    bool dirty = true;
};

/// A glTF model (`.glb`): a tree of nodes with meshes, materials and skins. Files are right-handed with X negated, and
/// are turned into the game's left-handed space when read. The `model:` key of a scene object adds its nodes.
class Model final : public Asset {
public:
    /// Throws `ContentError` naming the file if it is missing or corrupt. Anything after a `#` is ignored, so that
    /// `models/warden.glb#model` can stand beside other assets read from the same file.
    static Shared<Asset> LoadFile(const std::string& name);

    struct Node {
        std::string name;
        int parent = -1;
        Vector3 position{0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1};
        /// Into `meshes`, or -1.
        int mesh = -1;
        /// For a skinned mesh: the nodes of its bones, in the order of its bind poses.
        std::vector<int> bones;
    };
    std::vector<Node> nodes;
    std::vector<Shared<Mesh>> meshes;
    /// For each mesh, the material of each part.
    std::vector<std::vector<Shared<Material>>> materials;

    /// Adds the nodes below `root`, with renderers on those that have a mesh.
    void Expand(SceneObject& root) const;
};

} // namespace Engine
