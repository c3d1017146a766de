/*
 * Checks how models, meshes and textures turn from files into engine objects, and that these stay
 * usable after they were drawn. Some tests read game content, others provide bytes under a content
 * name to stand for broken files. Geometry is judged by bounds, triangle winding and bone
 * matrices, textures by their pixels and by what a drawn frame shows. Content read by two routes
 * must end up as one shared object.
 */
#include "render_test.h"

namespace Testing {
namespace {

using AssetTest = RenderTest;

// The greatest absolute entry. Taken of a difference it tells how far two matrices are apart, with
// 0 for equal ones.
float Largest(const Matrix4& matrix) {
    float largest = 0;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            largest = std::max(largest, std::abs(matrix[column][row]));
    return largest;
}

TEST_F(AssetTest, ModelsComeIntoTheGamesLeftHandedSpace) {
    // A hinged door's leaf reaches to +X from its hinge, and its knobs face both ways along Z.
    const Ref<Mesh> door = Content::Load<Mesh>("models/door_wood.glb");
    EXPECT_NEAR(door->LocalBounds().min.x, 0, 0.05);
    EXPECT_NEAR(door->LocalBounds().max.x, 1.17, 0.05);
    EXPECT_NEAR(door->LocalBounds().max.y, 2.16, 0.05);
    EXPECT_EQ(door->parts.size(), 3u);

    // Every triangle is clockwise seen from outside: its normal agrees with the vertex normals.
    int agreeing = 0;
    // Three indices make one triangle, and the normal of its first corner stands for all three. A
    // positive dot product means that the winding and that normal point to the same side.
    for (std::size_t index = 0; index < door->indices.size(); index += 3) {
        const Vector3 a = door->positions[door->indices[index]];
        const Vector3 b = door->positions[door->indices[index + 1]];
        const Vector3 c = door->positions[door->indices[index + 2]];
        if (glm::dot(glm::cross(b - a, c - a), door->normals[door->indices[index]]) > 0)
            ++agreeing;
    }
    // A few triangles may disagree: of 200, more than 190 must agree.
    EXPECT_GT(agreeing, static_cast<int>(door->indices.size() / 3 * 95 / 100));
}

TEST_F(AssetTest, TheModelKeyAddsNodesBonesAndRenderersBelowTheObject) {
    Load(R"(
- {name: Warden, position: [3, 0, 1], layer: Enemy, model: models/warden.glb}
- {name: Crate, model: models/crate.glb}
)");
    const Ref<SceneObject> warden = At("/Warden");
    const Ref<SkinnedMeshRenderer> body = warden->FindInChildren<SkinnedMeshRenderer>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->Bones().Count(), 16);
    // The scene text sets the layer on Warden alone, so the objects that the model adds below it
    // must take it over.
    EXPECT_EQ(body->Owner().GetLayer(), Layer::Named("Enemy"));
    EXPECT_EQ(body->RootBone(), warden->FindChild("Hips"));
    EXPECT_TRUE(warden->FindDescendant("HandL"));
    EXPECT_FALSE(body->SharedMaterials().Empty());
    EXPECT_TRUE(body->SharedMaterials()[0]->texture);

    // At rest each bone sits where its bind pose says, so skinning moves nothing but the whole figure.
    std::vector<Matrix4> matrices;
    body->BoneMatrices(matrices);
    ASSERT_EQ(matrices.size(), 16u);
    // Warden is neither turned nor scaled, so one matrix, a move by (3, 0, 1), is expected of all
    // 16 bones.
    const Matrix4 placed = glm::translate(Matrix4(1), Vector3(3, 0, 1));
    for (const Matrix4& matrix : matrices)
        EXPECT_LT(Largest(matrix - placed), 1e-3f);

    // The bones are plain objects: turning one bends the skin.
    warden->FindDescendant("ForearmL")->SetLocalEulerAngles({0, 0, 40});
    body->BoneMatrices(matrices);
    // Only the greatest change counts, since bones that do not hang from the forearm stay where
    // they were.
    float moved = 0;
    for (const Matrix4& matrix : matrices)
        moved = std::max(moved, Largest(matrix - placed));
    EXPECT_GT(moved, 0.1f);

    const Ref<MeshRenderer> crate = At("/Crate")->FindInChildren<MeshRenderer>();
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->Owner().Name(), "crate");
    EXPECT_EQ(crate->SharedMaterials().Count(), 2);
    // A file read as a model and as a mesh is read once: the mesh is the model's.
    EXPECT_EQ(Content::Load<Mesh>("models/crate.glb#crate"), crate->GetMesh());
    EXPECT_EQ(Content::Load<Model>("models/crate.glb")->meshes[0].Get(), crate->GetMesh().Get());
    EXPECT_THROW(Content::Load<Mesh>("models/crate.glb#lid"), ContentError);
}

TEST_F(AssetTest, MissingAndCorruptFilesAreErrorsThatNameTheFile) {
    Content::Provide("textures/torn.png", "\x89PNG but not really");
    // The length of 8 is given because a string built from the bare literal would end at its first
    // zero byte.
    Content::Provide("models/torn.glb", std::string("glTF\x02\0\0\0", 8) + "garbage");
    Content::Provide("models/nonsense.glb", "{ not json");
    const char* names[] = {"textures/absent.png", "textures/torn.png", "models/torn.glb", "models/nonsense.glb",
                           "models/absent.glb"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        try {
            if (std::string_view(name).starts_with("textures"))
                Content::Load<Texture>(name);
            else
                Content::Load<Model>(name);
            // Reached only if the load did not throw, which is the failure this test looks for.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(name));
        }
    }
    EXPECT_THROW(Load("- {name: Thing, model: models/absent.glb}"), ContentError);
}

TEST_F(AssetTest, TexturePixelsCanBeReadAndWritten) {
    const Shared<Texture> texture = Texture::Create(4, 2);
    EXPECT_EQ(texture->GetPixel(3, 1), Colors::black);
    texture->SetPixel(3, 1, Colors::red);
    EXPECT_EQ(texture->GetPixel(3, 1), Colors::red);
    // Outside the picture a read clamps to the edge.
    EXPECT_EQ(texture->GetPixel(9, 9), Colors::red);
    // A 4 by 2 texture needs 8 colours, so 3 are refused.
    EXPECT_THROW(texture->SetPixels(std::vector<Color>(3)), std::invalid_argument);
    EXPECT_THROW(Texture::Create(0, 4), std::invalid_argument);

    // A file's pixels are still there after it went to the GPU.
    const Ref<Texture> brick = Content::Load<Texture>("textures/brick.jpg");
    const Color before = brick->GetPixel(100, 100);
    Load(R"(- {name: Eye, components: [{Camera: {}}]})");
    // The wall stands in front of the camera and wears the brick, so drawing the frame puts the
    // texture to use before its pixel is read again.
    Shape("Wall", Mesh::Box({4, 4, 0.1f}), Colors::white, {0, 0, 3}, brick);
    Render::DrawFrame();
    EXPECT_EQ(brick->GetPixel(100, 100), before);
    // Guards the comparison above, which would also hold if both reads gave black.
    EXPECT_GT(before.r + before.g + before.b, 0.1f);
    EXPECT_EQ(brick->Width(), 512);
}

TEST_F(AssetTest, TexturesAndMeshesOutliveTheWindowThatDrewThem) {
    const Shared<Mesh> wall = Mesh::Box({4, 4, 0.1f});
    const Shared<Texture> paint = Texture::Create(1, 1);
    paint->SetPixel(0, 0, Colors::red);
    // Mesh and texture are made outside the loop, so the second run draws the very same objects
    // after the restart.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        if (run == 1)
            Restart();
        Load(R"(- {name: Eye, components: [{Camera: {clearFlags: SolidColor, backgroundColor: "#000000"}}]})");
        // The scene has no lamp, so white ambient light alone shows the texture's red unshaded, as
        // exactly 255.
        Render::Settings().ambientColor = Colors::white;
        Shape("Wall", wall, Colors::white, {0, 0, 3}, paint);
        EXPECT_EQ(Pixel(Centre()), glm::ivec3(255, 0, 0));
    }
}

} // namespace
} // namespace Testing
