/*
 * Loads small YAML scenes and holds cameras to two kinds of result: the mappings between world,
 * viewport, screen and ray, compared as numbers, and the drawn pictures, compared as pixels of the
 * window or texels of a RenderTexture. In the pixel tests the cameras of one scene get different
 * backgrounds, so the colour read back tells which of them drew last. Several tests change a
 * component or an object between two reads and rely on each Pixel call showing the scene as it is
 * at that moment. Render::Stats is read after such a call, since it speaks of a drawn frame.
 */
#include "render_test.h"

namespace Testing {
namespace {

class CameraTest : public RenderTest {
protected:
    // The path is fixed, so the YAML must hold a root object named Eye with a Camera on it.
    Ref<Camera> MakeCamera(const std::string& yaml) {
        Load(yaml);
        return Get<Camera>("/Eye");
    }
};

TEST_F(CameraTest, ProjectsPointsToPixelsFromTheBottomLeftWithDistanceAsDepth) {
    const Ref<Camera> camera = MakeCamera(R"(
- name: Eye
  position: [0, 1, 0]
  components: [{Camera: {fieldOfView: 60}}]
)");
    EXPECT_FLOAT_EQ(camera->Aspect(), 320.0f / 180.0f);
    // The point lies on the camera's axis, five units ahead at the camera's own height of 1, so it
    // lands on the middle of the 320 × 180 screen.
    EXPECT_THAT(camera->WorldToScreenPoint({0, 1, 5}), IsNear(Vector3(160, 90, 5), 1e-3));
    EXPECT_THAT(camera->WorldToViewportPoint({0, 1, 5}), IsNear(Vector3(0.5f, 0.5f, 5), 1e-5));
    // Up is up and right is right on the screen; the top edge of the view is half the field of view up.
    const float top = std::tan(glm::radians(30.0f)) * 5;
    // With a view of 60 degrees, top is tan(30°) × 5 ≈ 2.89, so the point at height 3.89 meets the
    // upper edge, where the viewport's y is 1.
    EXPECT_THAT(camera->WorldToViewportPoint({0, 1 + top, 5}), IsNear(Vector3(0.5f, 1, 5), 1e-4));
    EXPECT_GT(camera->WorldToScreenPoint({1, 1, 5}).x, 160);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, 5}).y, 90);
    // A point behind the camera keeps a negative depth, by which a caller can tell it from one in
    // front.
    EXPECT_FLOAT_EQ(camera->WorldToScreenPoint({0, 1, -3}).z, -3);

    const Vector3 world{0.7f, 1.4f, 6};
    // The way back works because z of the screen point carries the distance; x and y alone would
    // name a whole ray.
    EXPECT_THAT(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), IsNear(world, 1e-3));
    const Ray ray = camera->ScreenPointToRay({160, 90});
    EXPECT_THAT(ray.direction, IsNear(Vectors::forward, 1e-5));
    // Rays start on the near plane, not at the eye. The camera stands at z = 0, so the plane's
    // distance is the origin's z itself.
    EXPECT_NEAR(ray.origin.z, camera->nearClipPlane, 1e-5);
    const Ray corner = camera->ViewportPointToRay({1, 1});
    // The corner ray slants, so ten units along it lie less than ten deep; the expected depth is
    // therefore taken from the point's own z.
    EXPECT_THAT(camera->WorldToViewportPoint(corner.PointAt(10)), IsNear(Vector3(1, 1, corner.PointAt(10).z), 1e-3));
}

// Were the scale part of the view, the z scale of 4 would shrink the distance of 4 below to 1.
TEST_F(CameraTest, FollowsItsObjectsTurnAndIgnoresItsScale) {
    const Ref<Camera> camera = MakeCamera(R"(
- name: Eye
  rotation: [0, 90, 0]
  scale: [2, 3, 4]
  components: [{Camera: {}}]
)");
    // Turned right, the camera looks along +X.
    EXPECT_THAT(camera->WorldToScreenPoint({4, 0, 0}), IsNear(Vector3(160, 90, 4), 1e-3));
    EXPECT_THAT(camera->ScreenPointToRay({160, 90}).direction, IsNear(Vectors::right, 1e-5));
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedSoAndAllAreInOrderOfDepth) {
    Load(R"(
- {name: Top, components: [{Camera: {depth: 5}}]}
- {name: Main, tag: MainCamera, components: [{Camera: {depth: 1}}]}
- {name: Back, components: [{Camera: {depth: -1}}]}
)");
    // Main has the middle depth and stands in the middle of the list, so only its tag can single
    // it out.
    EXPECT_EQ(Camera::Main(), Get<Camera>("/Main"));
    const List<Ref<Camera>> all = Camera::All();
    ASSERT_EQ(all.Count(), 3);
    // The scene lists depths 5, 1, -1 and the list must come back as -1, 1, 5, so load order
    // cannot pass for sorting.
    EXPECT_EQ(all[0], Get<Camera>("/Back"));
    EXPECT_EQ(all[2], Get<Camera>("/Top"));
    // Switching off the object is enough to take its camera out, and no untagged camera steps in:
    // Main answers with an empty reference.
    At("/Main")->SetActive(false);
    EXPECT_FALSE(Camera::Main());
}

TEST_F(CameraTest, CamerasDrawInOrderOfDepthAndAClearOfDepthKeepsWhatIsBelow) {
    Load(R"(
- {name: Back, components: [{Camera: {depth: 0, clearFlags: SolidColor, backgroundColor: "#0000ff"}}]}
- {name: Front, components: [{Camera: {depth: 1, clearFlags: SolidColor, backgroundColor: "#00ff00"}}]}
)");
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(0, 255, 0));
    // A clear of depth alone leaves the colours already drawn, so Back's blue stays where Front
    // draws nothing.
    Get<Camera>("/Front")->clearFlags = CameraClear::Depth;
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(0, 0, 255));
    Get<Camera>("/Back")->depth = 2;
    // Front must clear its colour again for the next check to mean anything: with a depth clear,
    // blue would show in either order. Now it shows only if Back, at depth 2, draws after Front at
    // 1.
    Get<Camera>("/Front")->clearFlags = CameraClear::SolidColor;
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(0, 0, 255));
    EXPECT_EQ(Render::Stats().cameras, 2);
}

TEST_F(CameraTest, ACameraOverOthersIsLeftOutWhileNothingOnItsLayersIsThere) {
    Load(R"(
- {name: World, tag: MainCamera, position: [0, 0, -4], components: [{Camera: {clearFlags: SolidColor, backgroundColor: "#0000ff", cullingMask: {except: [CameraOverlayItems]}}}]}
- {name: Held, position: [0, 0, -4], components: [{Camera: {depth: 1, clearFlags: Depth, cullingMask: [CameraOverlayItems]}}]}
- name: Item
  layer: CameraOverlayItems
  active: false
  components:
    - MeshRenderer: {materials: [{color: "#ff0000", emission: "#ff0000"}]}
    - BoxShape: {size: [1, 1, 1]}
)");
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(0, 0, 255));
    // Held has an empty layer to draw and clears no colour, so it would change no pixel and is not
    // counted.
    EXPECT_EQ(Render::Stats().cameras, 1);
    At("/Item")->SetActive(true);
    // World's mask leaves the item's layer out, so red at the centre can only come from Held,
    // which is drawn again as soon as the item is active.
    EXPECT_GT(Pixel(Centre()).x, 200);
    EXPECT_EQ(Render::Stats().cameras, 2);
    // Clearing the colour, a camera draws its background even with nothing in front of it.
    At("/Item")->SetActive(false);
    Get<Camera>("/Held")->clearFlags = CameraClear::SolidColor;
    Get<Camera>("/Held")->backgroundColor = Colors::green;
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(0, 255, 0));
}

TEST_F(CameraTest, SkyboxClearsToTheSkyColourOfTheRenderSettings) {
    Load(R"(
- name: Environment
  components: [{RenderEnvironment: {settings: {skyColor: "#336699"}}}]
- {name: Dawn, active: false, components: [{RenderEnvironment: {settings: {skyColor: "#996633"}}}]}
- {name: Eye, components: [{Camera: {clearFlags: Skybox}}]}
)");
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(0x33, 0x66, 0x99));
    // Dawn was loaded inactive, so its settings take effect only here, over those of an
    // Environment that stays active.
    At("/Dawn")->SetActive(true);
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(0x99, 0x66, 0x33)) << "the environment switched on last wins";
    At("/Dawn")->SetActive(false);
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(0x33, 0x66, 0x99)) << "and gives back the one it replaced";
    Content::Provide("data/test_night_sky.yaml", "type: Material\ncolor: \"#102030\"\n");
    // Settings hands out the settings in force, so the sky is changed in place and the next drawn
    // frame uses it. The skyColor is still set, which puts the two in competition.
    Render::Settings().skybox = Content::Load<Material>("data/test_night_sky");
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(0x10, 0x20, 0x30)) << "a sky material wins over the sky colour";
}

TEST_F(CameraTest, ARenderTextureTargetTakesTheViewInPlaceOfTheScreen) {
    Load(R"(
- {name: Screen, components: [{Camera: {clearFlags: SolidColor, backgroundColor: "#000000"}}]}
- {name: Monitor, components: [{Camera: {clearFlags: SolidColor, backgroundColor: "#ff8000", depth: 3}}]}
)");
    const Shared<RenderTexture> target = RenderTexture::Create(32, 16);
    const Ref<Camera> monitor = Get<Camera>("/Monitor");
    monitor->targetTexture = target;
    // Size and aspect follow the target as soon as it is set, before any frame: 32 / 16 gives 2
    // instead of the screen's 16 / 9.
    EXPECT_EQ(monitor->PixelWidth(), 32);
    EXPECT_EQ(monitor->Aspect(), 2);
    // GetPixel reads what the texture already holds, so a frame has to run first to fill it.
    RunFrames(1);
    const Color texel = target->GetPixel(5, 5);
    EXPECT_NEAR(texel.r, 1, 0.01);
    EXPECT_NEAR(texel.g, 0x80 / 255.0f, 0.01);
    EXPECT_NEAR(texel.b, 0, 0.01);
    // Monitor has the higher depth, so if it still drew to the window its orange would cover the
    // black.
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(0, 0, 0));
}

TEST_F(CameraTest, AnOrthographicViewKeepsSizesAtEveryDistanceAndRoundTripsPoints) {
    const Ref<Camera> camera = MakeCamera(R"(
- name: Eye
  position: [10, 2, 0]
  components: [{Camera: {orthographic: true, orthographicSize: 3}}]
)");
    // Three metres up from the centre is the top edge, near or far.
    for (const float depth : {1.0f, 40.0f}) {
        // The orthographic size is half the height of the view: from the camera's height of 2,
        // three more reach 5. Sideways it is 3 × 16 / 9 ≈ 5.33, so the right edge is at x ≈ 15.33.
        EXPECT_THAT(camera->WorldToViewportPoint({10, 5, depth}), IsNear(Vector3(0.5f, 1, depth), 1e-4));
        EXPECT_THAT(camera->WorldToViewportPoint({10 + 3 * camera->Aspect(), 2, depth}),
                    IsNear(Vector3(1, 0.5f, depth), 1e-4));
    }
    const Vector3 world{11.2f, 0.7f, 6};
    EXPECT_THAT(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), IsNear(world, 1e-3));
    // Rays run parallel, each from its own point of the near plane.
    const Ray corner = camera->ViewportPointToRay({1, 1});
    EXPECT_THAT(corner.direction, IsNear(Vectors::forward, 1e-5));
    EXPECT_THAT(corner.origin, IsNear(Vector3(10 + 3 * camera->Aspect(), 5, camera->nearClipPlane), 1e-4));

    // Half a height of 0 leaves no view to project onto, and Validate reports it with a text that
    // is not empty.
    camera->orthographicSize = 0;
    EXPECT_FALSE(camera->Validate().empty());
}

TEST_F(CameraTest, ACameraWithoutFogDrawsTheSameSceneSharpThatAnotherDrawsFogged) {
    Load(R"(
- name: Environment
  components: [{RenderEnvironment: {settings: {fog: true, fogMode: Linear, fogColor: "#808080", fogStartDistance: 0, fogEndDistance: 10}}}]
- {name: Eye, components: [{Camera: {clearFlags: SolidColor, backgroundColor: "#000000"}}]}
- name: Board
  position: [0, 0, 9]
  components:
    - MeshRenderer: {materials: [{color: "#000000", emission: "#ff0000"}]}
    - BoxShape: {size: [40, 40, 0.1]}
)");
    const glm::ivec3 fogged = Pixel(Centre());
    // The board has no green of its own, so all of it comes from the fog: about 0.9 × 128 ≈ 115,
    // over the bound of 100.
    EXPECT_GT(fogged.y, 100) << "nine tenths of the way into the fog, the board is mostly grey";
    // The switch belongs to the camera; the environment's fog stays on, and the board's emission
    // comes through at full strength.
    Get<Camera>("/Eye")->useFog = false;
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(255, 0, 0));
}

TEST_F(CameraTest, ARenderTextureDeclaredInContentIsOneTextureForTheCameraAndTheScreenThatShowsIt) {
    Content::Provide("data/test_monitor.yaml", R"(
Picture: {type: RenderTexture, width: 64, height: 48}
Glass: {type: Material, texture: data/test_monitor#Picture}
)");
    Load(R"(
- {name: Eye, position: [0, 0, -2], components: [{Camera: {clearFlags: SolidColor, backgroundColor: "#000000"}}]}
- name: Monitor
  position: [500, 0, 0]
  components: [{Camera: {targetTexture: data/test_monitor#Picture, clearFlags: SolidColor, backgroundColor: "#00ff00", depth: -1}}]
- name: Glass
  components: [{SpriteRenderer: {material: data/test_monitor#Glass, size: [4, 3]}}]
)");
    const Ref<RenderTexture> picture = Get<Camera>("/Monitor")->targetTexture;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 64);
    EXPECT_EQ(picture->Height(), 48);
    // Comparing the pointers proves that the camera and the material share one object; two
    // textures of equal size would not show the camera's picture.
    EXPECT_EQ(Content::Load<Material>("data/test_monitor#Glass")->texture.Get(), picture.Get());
    // The screen shows what the other camera drew, unlit: its own green.
    EXPECT_EQ(Pixel(Centre()), glm::ivec3(0, 255, 0));

    // A texture without width is refused while loading, so no camera ever gets it as a target.
    Content::Provide("data/test_flat_monitor.yaml", "type: RenderTexture\nwidth: 0\nheight: 48\n");
    EXPECT_THROW(Content::Load<RenderTexture>("data/test_flat_monitor"), ContentError);
}

// The screen's camera draws its first picture, then only while the screen is in view, a sprite or a mesh alike: the
// picture is kept while nobody looks.
TEST_F(CameraTest, ACameraDrawsIntoItsTextureOnlyWhileSomethingInViewShowsIt) {
    Content::Provide("data/test_kept_monitor.yaml", R"(
Picture: {type: RenderTexture, width: 16, height: 16}
Glass: {type: Material, texture: data/test_kept_monitor#Picture}
)");
    Load(R"(
- {name: Eye, tag: MainCamera, position: [0, 0, -6], components: [{Camera: {clearFlags: SolidColor, backgroundColor: "#000000"}}]}
- name: Monitor
  position: [500, 0, 0]
  components: [{Camera: {targetTexture: data/test_kept_monitor#Picture, clearFlags: SolidColor, backgroundColor: "#00ff00", depth: -1}}]
- name: Glass
  components: [{SpriteRenderer: {material: data/test_kept_monitor#Glass, size: [4, 3]}}]
- name: Panel
  position: [0, 30, -6]
  components:
    - MeshRenderer: {materials: [data/test_kept_monitor#Glass]}
    - BoxShape: {size: [1, 1, 0.1]}
)");
    const Ref<Camera> monitor = Get<Camera>("/Monitor");
    const Ref<RenderTexture> picture = monitor->targetTexture;
    const Ref<SceneObject> eye = At("/Eye");
    // Each call asks for a new background and reads the texture after one frame: the new colour
    // means that the camera drew, the former one that its picture was kept.
    const auto drawnIn = [&](Color color) {
        monitor->backgroundColor = color;
        RunFrames(1);
        return picture->GetPixel(8, 8);
    };
    EXPECT_NEAR(drawnIn(Colors::green).g, 1, 0.01);
    // Turned away from both, the camera keeps its last picture.
    eye->SetEulerAngles({0, 180, 0});
    // Red was asked for, yet the green of the call before is still there.
    EXPECT_NEAR(drawnIn(Colors::red).g, 1, 0.01);
    // The mesh overhead shows it too.
    eye->SetEulerAngles({-90, 0, 0});
    // The panel is 30 above the eye, so a pitch of -90 brings it into view while the sprite is out
    // of it.
    EXPECT_NEAR(drawnIn(Colors::red).r, 1, 0.01);
    eye->SetEulerAngles({0, 180, 0});
    EXPECT_NEAR(drawnIn(Colors::blue).r, 1, 0.01);
    eye->SetEulerAngles({0, 0, 0});
    EXPECT_NEAR(drawnIn(Colors::blue).b, 1, 0.01);
    // Enabled again, it draws its first picture whatever is in view.
    eye->SetEulerAngles({0, 180, 0});
    // Still turned away, the eye sees neither surface, so the green below can only come from the
    // first picture that enabling brings.
    monitor->EnableComponent(false);
    monitor->EnableComponent(true);
    EXPECT_NEAR(drawnIn(Colors::green).g, 1, 0.01);
}

} // namespace
} // namespace Testing
