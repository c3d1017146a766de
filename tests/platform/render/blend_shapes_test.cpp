/*
 * Checks that blend shapes bend a mesh by weight, for a plain renderer and for a skinned one. The
 * first test writes a tiny glTF file in memory, with its numbers packed as Base64, and follows its
 * one target from import to bent vertices and bounds. The second builds a mesh by hand and looks
 * at the screen to see that the target acts before the bone. In both, the shared mesh must stay
 * unbent while the renderer draws its own copy.
 */
#include "render_test.h"

#include <cstring>

namespace Testing {
namespace {

using BlendShapeTest = RenderTest;

/// Base64 of raw bytes, for a buffer inside a glTF text.
std::string Base64(const std::string& bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Three bytes become four digits of six bits each. A short last group is filled with zero bits
    // and its unused digits become "=": the single byte "M" gives "TQ==", and empty input gives an
    // empty text.
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t left = bytes.size() - at;
        const auto byte = [&](std::size_t offset) {
            // Goes through unsigned char first, or a byte of 128 or more could turn negative and
            // spill ones over its neighbours in the triple.
            return offset < left ? static_cast<unsigned>(static_cast<unsigned char>(bytes[at + offset])) : 0u;
        };
        const unsigned triple = byte(0) << 16 | byte(1) << 8 | byte(2);
        out += digits[triple >> 18 & 63];
        out += digits[triple >> 12 & 63];
        out += left > 1 ? digits[triple >> 6 & 63] : '=';
        out += left > 2 ? digits[triple & 63] : '=';
    }
    return out;
}

/// A file's triangle, in the file's right-handed space, with one target that moves each corner by its own delta and
/// turns no normals.
void ProvideRopeTriangle() {
    // Eighteen floats of 4 bytes make 72 bytes, 36 for the corners and 36 for the deltas. The
    // lengths, offsets, counts and min and max in the text below repeat these numbers and must
    // change with them.
    const float floats[] = {0, 0,  0, 1, 0,  0, 0, 1, 0,  // positions
                            0, -2, 0, 0, -4, 0, 2, 0, 0}; // the target's deltas
    std::string bytes(sizeof floats, '\0');
    std::memcpy(bytes.data(), floats, sizeof floats);
    Content::Provide("models/rope_triangle.gltf", R"({
  "asset": {"version": "2.0"},
  "buffers": [{"byteLength": 72, "uri": "data:application/octet-stream;base64,)" +
                                                      Base64(bytes) + R"("}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
    {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, -4, 0], "max": [2, 0, 0]}],
  "meshes": [{"name": "rope", "extras": {"targetNames": ["Rope"]},
              "primitives": [{"attributes": {"POSITION": 0}, "targets": [{"POSITION": 1}]}]}],
  "nodes": [{"name": "rope", "mesh": 0}],
  "scenes": [{"nodes": [0]}], "scene": 0
})");
}

TEST_F(BlendShapeTest, AWeightOfFiftyPutsEveryVertexHalfwayAlongItsDelta) {
    // The file has to be provided before the scene that names it is loaded.
    ProvideRopeTriangle();
    Load("- {name: Rope, model: models/rope_triangle.gltf}");
    const Ref<MeshRenderer> rope = At("/Rope")->FindInChildren<MeshRenderer>();
    ASSERT_TRUE(rope);
    const Ref<Mesh> shared = rope->GetMesh();
    ASSERT_EQ(shared->blendShapes.size(), 1u);
    EXPECT_EQ(rope->BlendShapeIndex("Rope"), 0);
    EXPECT_EQ(rope->BlendShapeIndex("Chain"), -1);
    // The file's X is negated on the way in, the deltas' too.
    EXPECT_EQ(shared->blendShapes[0].positionDeltas[2], Vector3(-2, 0, 0));

    EXPECT_EQ(rope->DrawnMesh(), shared.Get()) << "at rest the shared mesh is drawn as it is";
    rope->SetBlendShapeWeight(0, 50);
    const Mesh* drawn = rope->DrawnMesh();
    ASSERT_NE(drawn, shared.Get());
    ASSERT_EQ(drawn->positions.size(), 3u);
    // For the second corner this is (-1, 0, 0) plus half of (0, -4, 0), which gives (-1, -2, 0),
    // the lowest point and so the bottom of the bounds checked below.
    for (std::size_t vertex = 0; vertex < 3; ++vertex)
        EXPECT_EQ(drawn->positions[vertex],
                  shared->positions[vertex] + shared->blendShapes[0].positionDeltas[vertex] * 0.5f)
            << vertex;
    EXPECT_EQ(shared->positions[1], Vector3(-1, 0, 0)) << "the shared mesh is not bent";
    EXPECT_NEAR(rope->WorldBounds().min.y, -2, 1e-4) << "the bounds follow the bent vertices";

    // Weights stop at 100, so the corner moves by its full delta of -4 and no further.
    rope->SetBlendShapeWeight(0, 250);
    EXPECT_EQ(rope->GetBlendShapeWeight(0), 100);
    EXPECT_EQ(rope->DrawnMesh()->positions[1], Vector3(-1, -4, 0));
    rope->SetBlendShapeWeight(0, 0);
    // Back at zero the renderer returns to the shared mesh itself and not to an equal copy.
    EXPECT_EQ(rope->DrawnMesh(), shared.Get());
}

TEST_F(BlendShapeTest, TheSkinnedRendererBendsBeforeItsBonesAndTheScreenShowsIt) {
    // A square out of sight to the left, whose one target brings it in front of the camera.
    Shared<Mesh> square = Mesh::Box({1, 1, 0.1f});
    square->solidBox = false;
    // One delta of 4 along X for each vertex, which exactly undoes the shift to the left made
    // below. The empty list leaves the normals as they are.
    Mesh::BlendShape slide{"Slide", std::vector<Vector3>(square->positions.size(), Vector3(4, 0, 0)), {}};
    square->blendShapes.push_back(slide);
    for (Vector3& position : square->positions)
        position.x -= 4;
    // Every vertex hangs on bone 0 with its full weight. With an identity bind pose the bone's
    // place is simply added, which puts the square at z = 3 in front of the camera.
    square->boneIndices.assign(square->positions.size(), {0, 0, 0, 0});
    square->boneWeights.assign(square->positions.size(), Vector4(1, 0, 0, 0));
    square->bindPoses = {Matrix4(1)};
    square->Changed();

    Load(R"(
- {name: Eye, components: [{Camera: {clearFlags: SolidColor, backgroundColor: "#000000"}}]}
- {name: Bone, position: [0, 0, 3]}
- {name: Square}
)");
    Render::Settings().ambientColor = Colors::white;
    const Ref<SkinnedMeshRenderer> renderer = At("/Square")->Add<SkinnedMeshRenderer>();
    renderer->SetMesh(square);
    renderer->SetBones({At("/Bone")});
    renderer->SetRootBone(At("/Bone"));
    Shared<Material> red = MakeShared<Material>();
    red->color = Colors::red;
    renderer->SetSharedMaterial(red);

    Run(0.05f);
    // The square still spans about -4.5 to -3.5 along X, so the middle of the picture shows the
    // background.
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(0, 0, 0));
    renderer->SetBlendShapeWeight(renderer->BlendShapeIndex("Slide"), 100);
    Run(0.05f);
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(255, 0, 0)) << "slid by its target, then carried by its bone";
    renderer->SetBlendShapeWeight(0, 50);
    // Half the weight gives half the delta, 2 of the 4.
    EXPECT_EQ(renderer->DrawnMesh()->positions[0].x, square->positions[0].x + 2);
}

} // namespace
} // namespace Testing
