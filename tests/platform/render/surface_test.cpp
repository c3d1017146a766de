/*
 * Draws scenes simple enough to work out by hand and compares single pixels, or the renderer's
 * counters, with the values they should have. Most tests start from the camera, white ambient
 * light and grey box of SetUp, then change a setting, a material, a light or an object and look
 * again, so a later step in a test rests on the changes before it. The counters describe a drawn
 * frame, so they are read after DrawFrame or a pixel read. The last test builds its own scene from
 * text.
 */
#include "render_test.h"

#include "platform/render/shapes.h"

namespace Testing {
namespace {

// One grey box filling the view of a camera that looks at it from 2 m, on a black sky.
class SurfaceTest : public RenderTest {
protected:
    // The box is 0.2 deep and centred at z 2, so its near face is at 1.9. The distances in the
    // light and fog tests are measured to that face.
    void SetUp() override {
        Load(R"(
- name: Eye
  components: [{Camera: {clearFlags: SolidColor, backgroundColor: "#000000"}}]
)");
        // Fresh settings replace those in force after the load, leaving white ambient light on an
        // otherwise default world.
        RenderSettings settings;
        settings.ambientColor = Colors::white;
        Render::SetSettings(settings);
        box = Shape("Box", Mesh::Box({4, 4, 0.2f}), Color{0.5f, 0.5f, 0.5f, 1}, {0, 0, 2});
    }

    // Gives the material shared between renderers, so a change here reaches every object that uses
    // it. GetMaterial would give the box a copy of its own instead.
    Ref<Material> BoxMaterial() { return box->Find<Renderer>()->SharedMaterial(); }

    Ref<SceneObject> box;
};

// Half of 255 is 127.5, so each of the three steps should read about 128. If a colour, texel or
// light of 0.5 were taken as linear without being decoded, it would come out near 188. The steps
// read red, green and blue in turn.
TEST_F(SurfaceTest, LightIsAddedUpInLinearSpaceAndShownInSrgb) {
    // Lit by white ambient light alone, an sRGB colour comes out as it went in.
    EXPECT_THAT(Pixel(Centre()).x, testing::AllOf(testing::Ge(126), testing::Le(130)));

    // A texture's sRGB texels are decoded the same way.
    const Shared<Texture> texture = Texture::Create(2, 2);
    texture->SetPixels(std::vector<Color>(4, Color{0.5f, 0.5f, 0.5f, 1}));
    texture->Apply();
    // White leaves the texel as it is. With the grey kept, the two halves would multiply and the
    // pixel would be darker.
    BoxMaterial()->color = Colors::white;
    BoxMaterial()->texture = texture;
    EXPECT_THAT(Pixel(Centre()).y, testing::AllOf(testing::Ge(126), testing::Le(130)));

    // Dim light on white shows as its own sRGB value.
    Render::Settings().ambientColor = Color{0.5f, 0.5f, 0.5f, 1};
    // With no texture and a white material, the ambient colour is the one factor left.
    BoxMaterial()->texture = nullptr;
    EXPECT_THAT(Pixel(Centre()).z, testing::AllOf(testing::Ge(126), testing::Le(130)));
}

// Each case starts from the same opaque grey box in white ambient light, makes its change and
// reads the pixel in the centre.
TEST_F(SurfaceTest, MaterialsAndFogLookAsTheirFieldsSay) {
    // The left half black, the right half white, and clear in the top row.
    const Shared<Texture> halves = Texture::Create(4, 2);
    const Color clear = Colors::white.WithAlpha(0);
    // Texels run row by row from the bottom, four to a row, so the last four are the top row. The
    // clear texels are white in colour, which tells a dropped texel from a drawn one.
    halves->SetPixels(
        {Colors::black, Colors::black, Colors::white, Colors::white, Colors::black, Colors::black, clear, clear});
    halves->Apply();
    // The tolerance covers rounding, and the blending and fog cases ask for more than the default.
    struct Case {
        const char* name;
        std::function<void(Material&, RenderSettings&)> change;
        glm::ivec3 expected;
        int tolerance = 3;
    };
    const Case cases[] = {
        {"emission shines without light",
         [](Material& material, RenderSettings& world) {
             // Without ambient light the grey adds nothing, so the red can come from emission
             // alone.
             world.ambientColor = Colors::black;
             material.emission = Colors::red;
         },
         {255, 0, 0}},
        {"unlit is black", [](Material&, RenderSettings& world) { world.ambientColor = Colors::black; }, {0, 0, 0}},
        {"the texture offset moves the picture",
         [&](Material& material, RenderSettings&) {
             // Taking the centre of the face as 0.5, u becomes 0.5 + 0.25 = 0.75, between the two
             // white texels. The small vertical scale makes v 0.005, in the opaque bottom row, and
             // the opposite offset in the next case gives u 0.25, between the two black ones.
             material.color = Colors::white;
             material.texture = halves;
             material.textureOffset = {0.25f, 0};
             material.textureScale = {1, 0.01f};
         },
         {255, 255, 255}},
        {"and back",
         [&](Material& material, RenderSettings&) {
             material.color = Colors::white;
             material.texture = halves;
             material.textureOffset = {-0.25f, 0};
             material.textureScale = {1, 0.01f};
         },
         {0, 0, 0}},
        {"transparency blends with what is behind",
         [](Material& material, RenderSettings&) {
             // White at half alpha over the black sky gives 0.5 * 255, about 128, when the shown
             // values are mixed. Mixed in linear space it would be near 188.
             material.color = Colors::white.WithAlpha(0.5f);
             material.renderMode = RenderMode::Transparent;
         },
         {128, 128, 128},
         6},
        {"a cutout drops clear texels",
         [&](Material& material, RenderSettings&) {
             material.color = Colors::white;
             material.texture = halves;
             // Here v becomes 0.5 * 0.01 + 0.745 = 0.75, the middle of the top row, and u 0.75 is
             // its clear half. Those texels are white, so black means that they were dropped and
             // the sky shows.
             material.textureOffset = {0.25f, 0.745f};
             material.textureScale = {1, 0.01f};
             material.renderMode = RenderMode::Cutout;
         },
         {0, 0, 0}},
        {"linear fog",
         [](Material&, RenderSettings& world) {
             // The face is 1.9 away, so fog takes 1.9 / 4 = 0.475 of the colour. Grey 0.5 is 0.214
             // in linear space, and 0.214 * 0.525 + 0.475 = 0.587 comes back to sRGB as about 201.
             world.fog = true;
             world.fogMode = FogMode::Linear;
             world.fogColor = Colors::white;
             world.fogStartDistance = 0;
             world.fogEndDistance = 4;
         },
         {201, 201, 201},
         5},
        {"exponential fog",
         [](Material&, RenderSettings& world) {
             // The surface keeps exp(-0.5 * 1.9) = 0.387 of its colour. In linear space 0.214 *
             // 0.387 + 0.613 is about 0.696, which shows as 217, within the tolerance.
             world.fog = true;
             world.fogMode = FogMode::Exponential;
             world.fogColor = Colors::white;
             world.fogDensity = 0.5f;
         },
         {218, 218, 218},
         5},
    };
    // Saved before the loop, as several cases overwrite the colour.
    const Color grey = BoxMaterial()->color;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // All cases work on this one material, so each field that a case changes is put back here
        // first. A new case that touches another field needs a line here too, or its change
        // carries over into the cases after it.
        Material& material = *BoxMaterial();
        material.color = grey;
        material.texture = nullptr;
        material.textureOffset = {0, 0};
        material.textureScale = {1, 1};
        material.emission = Colors::black;
        material.renderMode = RenderMode::Opaque;
        // The settings are built anew for each case, so fog from one does not reach the next. They
        // take effect at SetSettings, after the change has been made.
        RenderSettings world;
        world.ambientColor = Colors::white;
        test.change(material, world);
        Render::SetSettings(world);
        const glm::ivec3 pixel = Pixel(Centre());
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(pixel[channel], test.expected[channel], test.tolerance) << "channel " << channel;
    }
}

// The twin starts with a white material of its own and is then given the box's, so both renderers
// share one before the copy is made.
TEST_F(SurfaceTest, ARendererOwnCopyOfItsMaterialLeavesTheSharedOneAlone) {
    const Ref<SceneObject> twin = Shape("Twin", Mesh::Box({1, 1, 1}), Colors::white, {0, 0, 10});
    const Ref<Renderer> renderer = box->Find<Renderer>();
    twin->Find<Renderer>()->SetSharedMaterial(renderer->SharedMaterial());

    // The first GetMaterial gives the box its own copy, and a second call returns that same copy.
    // Painting it red must leave the twin's grey as it was.
    const Ref<Material> own = renderer->GetMaterial();
    EXPECT_NE(own, twin->Find<Renderer>()->SharedMaterial());
    EXPECT_EQ(renderer->GetMaterial(), own);
    own->color = Colors::red;
    EXPECT_EQ(twin->Find<Renderer>()->SharedMaterial()->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(255, 0, 0));

    // Swapping the mesh keeps the material.
    const Shared<Mesh> small = Mesh::Box({0.1f, 0.1f, 0.1f});
    // The small box still covers the centre, but 60 pixels to the right the view passes it and the
    // distant twin, and the sky shows.
    box->Find<MeshRenderer>()->SetMesh(small);
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(255, 0, 0));
    EXPECT_EQ(Pixel(Centre() + Vector2(60, 0)), glm::ivec3(0, 0, 0));
}

// One lamp is moved and changed through all the steps, so its range, intensity and turn carry over
// from one kind of light to the next.
TEST_F(SurfaceTest, APointLightFadesWithDistanceAndASpotLightsOnlyItsCone) {
    Render::Settings().ambientColor = Colors::black;
    Ref<SceneObject> lamp = SceneObject::Create("Lamp");
    const Ref<Light> light = lamp->Add<Light>();
    light->type = LightType::Point;
    light->range = 6;
    light->intensity = 1;
    // From here the face at 1.9 is 1.4 away. The next two places are 3.9 and 11.9 away, and the
    // last is past the range of 6.
    lamp->SetPosition({0, 0, 0.5f});
    const int near = Brightness(Pixel(Centre()));
    lamp->SetPosition({0, 0, -2});
    const int far = Brightness(Pixel(Centre()));
    lamp->SetPosition({0, 0, -6});
    const int beyond = Brightness(Pixel(Centre()));
    EXPECT_GT(near, far);
    EXPECT_GT(far, 0);
    EXPECT_EQ(beyond, 0);

    light->type = LightType::Spot;
    // The lamp now stands 2.9 before the face, well within range. Turned by 30 degrees, its narrow
    // cone no longer takes in the centre.
    light->spotAngle = 20;
    lamp->SetPosition({0, 0, -1});
    EXPECT_GT(Brightness(Pixel(Centre())), 0);
    lamp->SetEulerAngles({0, 30, 0});
    EXPECT_EQ(Brightness(Pixel(Centre())), 0);

    // The lamp keeps its turn of 30 degrees. A directional light has no cone and does not fade, so
    // two points on the flat face are equally bright.
    light->type = LightType::Directional;
    EXPECT_EQ(Brightness(Pixel(Centre())), Brightness(Pixel(Centre() + Vector2(40, 20))));
    EXPECT_GT(Brightness(Pixel(Centre())), 0);
    // The box is not on the Player layer, so the light now passes it by.
    light->cullingMask = LayerMask::Named({"Player"});
    EXPECT_EQ(Brightness(Pixel(Centre())), 0);
}

// Copies of one mesh with one material are drawn together, yet each takes only the lamps that reach it, and a spot on
// one of them adds its cone's light to a lamp's.
TEST_F(SurfaceTest, EachCopyOfABatchTakesTheLampsThatReachItAndASpotAddsToALamp) {
    Render::Settings().ambientColor = Colors::black;
    // The box's near face is at z 1.9, as the tiles' faces are, and would cover them.
    box->SetActive(false);
    const Shared<Mesh> tile = Mesh::Box({1.4f, 1.4f, 0.2f});
    const Shared<Material> grey = MakeShared<Material>();
    grey->color = {0.5f, 0.5f, 0.5f, 1};
    // The left tile spans x -1.7 to -0.3 and the right one 0.3 to 1.7, so the gap between them is
    // 0.6.
    Shape("Left", tile, grey, {-1, 0, 2});
    Shape("Right", tile, grey, {1, 0, 2});
    const auto lamp = [&](const std::string& name, LightType type, Vector3 at) {
        Ref<SceneObject> object = SceneObject::Create(name);
        object->SetPosition(at);
        const Ref<Light> light = object->Add<Light>();
        light->type = type;
        light->range = 1.5f;
        light->intensity = 1;
        return light;
    };
    const Ref<Camera> eye = Get<Camera>("/Eye");
    const Vector2 left(eye->WorldToScreenPoint({-1, 0, 1.9f}));
    const Vector2 right(eye->WorldToScreenPoint({1, 0, 1.9f}));
    // This lamp is 0.9 from the left tile. The nearest point of the right tile is 1.3 to the side
    // and 0.9 ahead, about 1.58 away and just out of the range of 1.5, so moving a tile or lamp
    // closer would spoil the zero below.
    const Ref<Light> leftLamp = lamp("LeftLamp", LightType::Point, {-1, 0, 1});
    const int leftAlone = Brightness(Pixel(left));
    EXPECT_GT(leftAlone, 0);
    EXPECT_EQ(Brightness(Pixel(right)), 0);

    const Ref<Light> rightLamp = lamp("RightLamp", LightType::Point, {1.3f, 0, 1});
    // The spot stands 1.4 before the right tile and looks straight at it, so its narrow cone stays
    // clear of the left one. Its longer range does not matter there.
    const Ref<Light> spot = lamp("Spot", LightType::Spot, {1, 0, 0.5f});
    spot->spotAngle = 30;
    spot->range = 4;
    const int both = Brightness(Pixel(right));
    EXPECT_EQ(Render::Stats().lights, 3);
    EXPECT_EQ(Brightness(Pixel(left)), leftAlone);
    // An intensity of zero takes one light out at a time, to measure the other alone.
    spot->intensity = 0;
    const int lampAlone = Brightness(Pixel(right));
    spot->intensity = 1;
    rightLamp->intensity = 0;
    const int spotAlone = Brightness(Pixel(right));
    EXPECT_GT(lampAlone, 0);
    EXPECT_GT(spotAlone, 0);
    // The light adds up in linear space but the pixels are sRGB, so the sum is not the two
    // readings added. The test asks just for clearly more than the brighter one.
    EXPECT_GT(both, std::max(lampAlone, spotAlone) + 6);
    // Turned away, the spot lights nothing, and the lamp on the left never reached the right.
    spot->Owner().SetEulerAngles({0, 90, 0});
    EXPECT_EQ(Brightness(Pixel(right)), 0);
    leftLamp->intensity = 0;
    EXPECT_EQ(Brightness(Pixel(left)), 0);
}

// Behind is at the camera's back and Far is past its far plane, which makes two culled. Hidden is
// left out by the camera's mask and is not counted among them.
TEST_F(SurfaceTest, WhatLiesOutsideTheViewIsNotDrawn) {
    Shape("Behind", Mesh::Box({1, 1, 1}), Colors::white, {0, 0, -5});
    Shape("Far", Mesh::Box({1, 1, 1}), Colors::white, {0, 0, 5000});
    Shape("Hidden", Mesh::Box({1, 1, 1}), Colors::white, {0, 0, 5})->SetLayer(Layer::Named("Player"));
    Get<Camera>("/Eye")->cullingMask = ~LayerMask::Named({"Player"});
    Render::DrawFrame();
    EXPECT_EQ(Render::Stats().visibleRenderers, 1);
    EXPECT_EQ(Render::Stats().culledRenderers, 2);
    EXPECT_TRUE(box->Find<Renderer>()->IsVisible());
    EXPECT_FALSE(At("/Behind")->Find<Renderer>()->IsVisible());
    EXPECT_FALSE(At("/Hidden")->Find<Renderer>()->IsVisible());
}

TEST_F(SurfaceTest, SolidBoxesHideWhatLiesWhollyBehindThemAndNothingThatShowsPastThem) {
    // Draws before reading, so the count belongs to the scene as it stands now.
    const auto hidden = [] {
        Render::DrawFrame();
        return Render::Stats().occludedRenderers;
    };
    // The grey wall fills the view.
    const Ref<SceneObject> behind = Shape("Behind", Mesh::Box({0.5f, 0.5f, 0.5f}), Colors::red, {0.5f, 0, 5});
    EXPECT_EQ(hidden(), 1);
    EXPECT_EQ(Render::Stats().visibleRenderers, 1);

    // A long wall beside the eye, reaching behind it, hides what lies on its far side only.
    box->SetActive(false);
    // The wall spans x -0.5 to -0.3 and z -10 to 10. The line from the eye to (-2, 0, 5) enters it
    // at z 0.75, while the line to (1, 0, 5) leads away from it.
    const Ref<SceneObject> side = Shape("Side", Mesh::Box({0.2f, 4, 20}), Colors::white, {-0.4f, 0, 0});
    behind->SetPosition({-2, 0, 5});
    EXPECT_EQ(hidden(), 1);
    behind->SetPosition({1, 0, 5});
    EXPECT_EQ(hidden(), 0);
    side->SetActive(false);

    // Through a slit of a few pixels between two walls, a thin post far behind them shows.
    Shape("Left", Mesh::Box({2, 4, 0.2f}), Colors::white, {-1.03f, 0, 2});
    Shape("Right", Mesh::Box({2, 4, 0.2f}), Colors::white, {1.03f, 0, 2});
    // The slit is 0.06 wide. Seen past the walls' far edges at z 2.1, it opens to about 0.08
    // either side at the post, whose half width is 0.05. An occlusion test that made the walls
    // even slightly too wide would lose the post.
    Shape("Post", Mesh::Box({0.1f, 2, 0.2f}), Colors::red, {0, 0, 6});
    // This box begins at x 0.35, well outside what the slit shows, so it alone is hidden.
    behind->SetPosition({0.6f, 0, 6});
    EXPECT_EQ(hidden(), 1) << "the box beside the post";
    EXPECT_GT(Pixel(Centre()).x, 100);
    EXPECT_LT(Pixel(Centre()).y, 20);
}

// Each case takes away one condition for hiding, expects nothing hidden, then puts it back and
// expects the box behind to be hidden again. The second check shows that undo restored everything
// for the next case.
TEST_F(SurfaceTest, OnlyOpaqueSolidBoxesHideAndOnlyFromCamerasThatLeaveOutWhatTheyHide) {
    Shape("Behind", Mesh::Box({0.5f, 0.5f, 0.5f}), Colors::red, {0.5f, 0, 5});
    const Ref<Camera> eye = Get<Camera>("/Eye");
    const Shared<Mesh> boxOfTriangles = Mesh::Box({4, 4, 0.2f});
    // The shape equals the wall's, so the flag is the one difference. Undoing that case takes
    // meshes.front(), the wall's own mesh, as SetUp made it first.
    boxOfTriangles->solidBox = false;
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"a see-through wall", [&] { BoxMaterial()->renderMode = RenderMode::Transparent; },
         [&] { BoxMaterial()->renderMode = RenderMode::Opaque; }},
        {"a wall with holes cut by its texture", [&] { BoxMaterial()->renderMode = RenderMode::Cutout; },
         [&] { BoxMaterial()->renderMode = RenderMode::Opaque; }},
        {"a camera that draws everything", [&] { eye->useOcclusionCulling = false; },
         [&] { eye->useOcclusionCulling = true; }},
        {"a mesh not known to be a closed box", [&] { box->Find<MeshRenderer>()->SetMesh(boxOfTriangles); },
         [&] { box->Find<MeshRenderer>()->SetMesh(meshes.front()); }},
        {"a wall on a layer the camera leaves out",
         [&] {
             box->SetLayer(Layer::Named("Player"));
             eye->cullingMask = ~LayerMask::Named({"Player"});
         },
         [&] {
             box->SetLayer(Layer::Named("Default"));
             eye->cullingMask = LayerMask::All();
         }},
        {"from inside a box, whose faces all look away",
         [&] {
             // Scaled up, the box reaches 10 in every direction from the eye and holds the box
             // behind as well.
             box->SetPosition({0, 0, 0});
             box->SetLocalScale({5, 5, 100});
         },
         [&] {
             box->SetPosition({0, 0, 2});
             box->SetLocalScale({1, 1, 1});
         }},
    };
    for (const Case& test : cases) {
        test.change();
        Render::DrawFrame();
        EXPECT_EQ(Render::Stats().occludedRenderers, 0) << test.name;
        test.undo();
        Render::DrawFrame();
        EXPECT_EQ(Render::Stats().occludedRenderers, 1) << "after " << test.name;
    }
}

// With black ambient light and no lamp, any colour seen must come from the line or sprite itself.
TEST_F(SurfaceTest, LinesAndSpritesAreUnlitAndFaceTheCamera) {
    Render::Settings().ambientColor = Colors::black;
    Ref<SceneObject> laser = SceneObject::Create("Laser");
    const Ref<LineRenderer> line = laser->Add<LineRenderer>();
    line->SetPositions({{-1, 0, 1}, {1, 0, 1}});
    line->width = 0.05f;
    line->startColor = line->endColor = Colors::red;
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(255, 0, 0));
    EXPECT_EQ(Pixel(Centre() + Vector2(0, 30)), glm::ivec3(0, 0, 0));
    // The line now rises from (-1, 0) to (1, 1) and passes x 0 at a height of 0.5, far above the
    // centre.
    line->SetPosition(1, {1, 1, 1});
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(0, 0, 0));
    laser->SetActive(false);

    const Shared<Texture> picture = Texture::Create(1, 1);
    picture->SetPixel(0, 0, Colors::green);
    Ref<SceneObject> sign = SceneObject::Create("Sign");
    sign->SetPosition({0, 0, 1});
    const Ref<SpriteRenderer> sprite = sign->Add<SpriteRenderer>();
    sprite->sprite = picture;
    // At a distance of 1 the sprite reaches 0.1 from the centre, so 60 pixels up is outside it.
    sprite->size = {0.2f, 0.2f};
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(0, 255, 0));
    EXPECT_EQ(Pixel(Centre() + Vector2(0, 60)), glm::ivec3(0, 0, 0));
    // Edge on it vanishes, unless it turns to the camera.
    sign->SetEulerAngles({0, 90, 0});
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(0, 0, 0));
    sprite->billboard = true;
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(0, 255, 0));
}

// The line at z 3 lies behind the box, whose far face is at 2.1.
TEST_F(SurfaceTest, ALineBehindASurfaceShowsFaintlyOnlyWhenItAsks) {
    Render::Settings().ambientColor = Colors::black;
    Ref<SceneObject> path = SceneObject::Create("Path");
    const Ref<LineRenderer> line = path->Add<LineRenderer>();
    line->SetPositions({{-1, 0, 3}, {1, 0, 3}});
    line->width = 0.05f;
    line->startColor = line->endColor = Colors::red;
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(0, 0, 0)) << "behind the box, hidden";
    // Half red over black is 128 when the shown values are mixed and about 188 in linear space;
    // the bounds below admit both.
    line->hiddenAlpha = 0.5f;
    const glm::ivec3 faint = Pixel(Centre());
    EXPECT_GT(faint.x, 60);
    EXPECT_LT(faint.x, 250);
    EXPECT_EQ(faint.y, 0);
    // In plain view it is drawn once, at full strength.
    line->SetPositions({{-1, 0, 1}, {1, 0, 1}});
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(255, 0, 0));
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

// The wall is emissive, so its red does not depend on the light. Its centre offset goes into the
// mesh, as the bounds show, and not into the object's position.
TEST_F(RenderTest, ABoxShapeFromSceneTextIsDrawnWithItsTextureRepeatedEveryTileAndNeedsARenderer) {
    Load(R"(
- {name: Eye, tag: MainCamera, position: [0, 0, -6], components: [Camera]}
- name: Wall
  components:
    - MeshRenderer: {materials: [{color: "#ff0000", emission: "#ff0000"}]}
    - BoxShape: {size: [4, 2, 0.5], center: [0, 0, 1], tileSize: 0.5}
- {name: Bare, components: [BoxShape]}
)");
    const Ref<Mesh> mesh = Get<BoxShape>("/Wall")->GetMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(Get<MeshRenderer>("/Wall")->GetMesh(), mesh);
    EXPECT_NEAR(mesh->LocalBounds().Size().x, 4, 1e-4);
    EXPECT_NEAR(mesh->LocalBounds().Center().z, 1, 1e-4);
    float widest = 0;
    // The widest u over all faces comes from the sides 4 long: 4 / 0.5 = 8. The other sides give 4
    // and 1 at most.
    for (const Vector2& uv : mesh->uvs)
        widest = std::max(widest, uv.x);
    EXPECT_NEAR(widest, 8, 1e-4) << "four metres at half a metre a tile";
    EXPECT_GT(Pixel(Centre()).x, 200);
    // The object without a renderer logs an error and does not stop the scene from loading.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("/Bare: a box shape needs a mesh renderer on its object"));
}

} // namespace
} // namespace Testing
