#include "render_test.h"

#include "platform/render/particles.h"

#include <fstream>

namespace Testing {
namespace {

// A cellar at full size: a flagstone floor, brick walls, two warm lamps and a cold one, a shadowed spot over a crate,
// fog, the Warden, the player's arm holding a taser on the overlay camera, and a line of text on the canvas.
constexpr const char* cellar = R"(
- name: Environment
  components:
    - RenderEnvironment:
        settings: {ambientColor: "#1c1e26", fog: true, fogMode: ExponentialSquared, fogColor: "#12141a",
                   fogDensity: 0.09, skyColor: "#05060a"}
- name: Player
  position: [0, 1.6, -4.2]
  rotation: [12, 0, 0]
  children:
    - name: Eye
      tag: MainCamera
      components: [{Camera: {fieldOfView: 60, farClipPlane: 40, cullingMask: {except: [CameraOverlayItems]}}}]
      children:
        - name: Items
          layer: CameraOverlayItems
          components: [{Camera: {depth: 1, clearFlags: Depth, fieldOfView: 60, nearClipPlane: 0.01,
                                 cullingMask: [CameraOverlayItems]}}]
          children:
            - {name: Arm, layer: CameraOverlayItems, model: models/arms.glb}
- {name: WarmLamp, position: [-2.6, 2.7, 0.5], components: [{Light: {type: Point, color: "#ffb46a", intensity: 2.2, range: 7}}]}
- {name: WarmLamp2, position: [2.8, 2.7, 3.2], components: [{Light: {type: Point, color: "#ffc890", intensity: 1.6, range: 6}}]}
- {name: ColdLamp, position: [0, 2.2, 4.6], components: [{Light: {type: Point, color: "#7aa0ff", intensity: 1.2, range: 5}}]}
- name: Spot
  position: [-1.6, 3.1, -1.2]
  rotation: [50, 45, 0]
  components: [{Light: {type: Spot, color: "#fff2dc", intensity: 5, range: 12, spotAngle: 60, shadows: true}}]
- {name: Crate, position: [0.2, 0, 0.6], rotation: [0, 20, 0], model: models/crate.glb}
- {name: Barrel, position: [-2.8, 0, 3.6], model: models/barrel.glb}
- {name: Warden, position: [1.9, 0, 2.6], rotation: [0, 205, 0], model: models/warden.glb}
- {name: HangingLamp, position: [-2.6, 3.2, 0.5], model: models/hanging_lamp.glb}
- name: Drips
  position: [2.2, 2.9, 1]
  rotation: [90, 0, 0]
  components: [{ParticleSystem: {startSpeed: 1.5, emissionRate: 30, startLifetime: 1.2, startSize: 0.04, endSize: 0.04,
                                 startColor: "#9fc4ff", endColor: "#9fc4ff00", gravity: [0, -4, 0], coneAngle: 10}}]
- name: Hud
  components: [Canvas, {CanvasScaler: {referenceResolution: [1280, 720], matchWidthOrHeight: 1}}]
  children:
    - name: Message
      components: [{RectTransform: {anchorMin: [0.5, 0], anchorMax: [0.5, 0], anchoredPosition: [0, 90],
                                    sizeDelta: [620, 56]}},
                   {Image: {color: "#0c0e14c0"}}]
      children:
        - name: Text
          components: [{RectTransform: {sizeDelta: [620, 56]}},
                       {Text: {text: "The pump house is locked. Find the key.", fontSize: 26, color: "#d8dde8",
                               alignment: MiddleCenter}}]
)";

class RoomTest : public RenderTest {
protected:
    RoomTest() : RenderTest(1280, 720) {}

    void SetUp() override {
        Load(cellar);
        const Ref<Texture> flagstone = Content::Load<Texture>("textures/flagstone.jpg");
        const Ref<Texture> brick = Content::Load<Texture>("textures/brick.jpg");
        const Ref<Texture> boards = Content::Load<Texture>("textures/ceiling_boards.jpg");
        const auto surface = [&](const std::string& name, Shared<Mesh> mesh, Ref<Texture> texture, Vector3 position,
                                 Vector3 angles) {
            Shape(name, std::move(mesh), Colors::white, position, texture)->SetEulerAngles(angles);
        };
        surface("Floor", Mesh::Plane({8, 10}, {4, 5}), flagstone, {0, 0, 0}, {0, 0, 0});
        surface("Ceiling", Mesh::Plane({8, 10}, {4, 5}), boards, {0, 3.4f, 0}, {180, 0, 0});
        surface("BackWall", Mesh::Plane({8, 3.4f}, {4, 1.7f}), brick, {0, 1.7f, 5}, {-90, 0, 0});
        surface("LeftWall", Mesh::Plane({10, 3.4f}, {5, 1.7f}), brick, {-4, 1.7f, 0}, {-90, -90, 0});
        surface("RightWall", Mesh::Plane({10, 3.4f}, {5, 1.7f}), brick, {4, 1.7f, 0}, {-90, 90, 0});
        const Ref<SceneObject> grip = At("/Player/Eye/Items/Arm")->FindDescendant("Grip");
        ASSERT_TRUE(grip);
        // The taser's own grip goes into the hand.
        Ref<SceneObject> taser = SceneObject::Create("Taser", grip);
        taser->SetLocalPosition({0, 0.03f, 0.09f});
        Content::Load<Model>("models/taser.glb")->Expand(*taser);
        taser->SetLayerRecursively(Layer::Named("CameraOverlayItems"));
        // Let the drips fall for a while.
        Run(1);
    }

    Vector2 OnScreen(Vector3 world) const { return Vector2(Get<Camera>("/Player/Eye")->WorldToScreenPoint(world)); }
};

TEST_F(RoomTest, TheScreenshotIsAPngOfTheFrame) {
    const std::filesystem::path file = DataDir() / "cellar.png";
    Render::SaveScreenshot(file);
    if (const char* keep = std::getenv("CREWMOOR_SCREENSHOTS"))
        std::filesystem::copy_file(file, std::filesystem::path(keep) / "cellar.png",
                                   std::filesystem::copy_options::overwrite_existing);
    std::ifstream png(file, std::ios::binary);
    std::string header(24, '\0');
    png.read(header.data(), 24);
    ASSERT_EQ(header.substr(1, 3), "PNG");
    const auto big = [&](int at) {
        return (static_cast<unsigned char>(header[at]) << 24) | (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
    };
    EXPECT_EQ(big(16), 1280u);
    EXPECT_EQ(big(20), 720u);
    EXPECT_TRUE(Render::Stats().shadowDrawn);
    EXPECT_EQ(Render::Stats().lights, 4);
    EXPECT_EQ(Render::Stats().cameras, 2);
    EXPECT_GT(Get<ParticleSystem>("/Drips")->ParticleCount(), 10);
    EXPECT_THROW(Render::SaveScreenshot(DataDir() / "no such folder" / "x.png"), std::runtime_error);
}

TEST_F(RoomTest, TheCrateShadowsTheSpotsLightOnTheFloor) {
    // Where the line from the spot over the crate's top meets the floor, the crate hides the spot.
    const Vector3 spot = At("/Spot")->Position();
    const Vector3 crateTop = At("/Crate")->Position() + Vector3(0, 0.55f, 0);
    const Vector3 shadowed = spot + (crateTop - spot) * (spot.y / (spot.y - crateTop.y)) * 1.08f;
    const Vector2 pixel = OnScreen(shadowed);
    ASSERT_TRUE(pixel.x > 0 && pixel.x < 1280 && pixel.y > 0 && pixel.y < 720);
    const int dark = Brightness(Pixel(pixel));
    // The map is kept while nothing in it moves, and drawn again when something does.
    Render::DrawFrame();
    EXPECT_TRUE(Render::Stats().shadowCached);
    At("/Crate")->SetPosition(At("/Crate")->Position() + Vector3(-1.5f, 0, 0));
    EXPECT_LT(dark * 2, Brightness(Pixel(pixel)));
    EXPECT_FALSE(Render::Stats().shadowCached);
    At("/Crate")->SetPosition(At("/Crate")->Position() + Vector3(1.5f, 0, 0));
    EXPECT_EQ(Brightness(Pixel(pixel)), dark);

    Get<Light>("/Spot")->shadows = false;
    const int lit = Brightness(Pixel(pixel));
    EXPECT_LT(dark * 2, lit) << "shadowed " << dark << ", unshadowed " << lit;
    EXPECT_FALSE(Render::Stats().shadowDrawn);

    // At the low quality level nothing casts a shadow; it draws the world smaller, so the floor's texture may differ
    // a little.
    Get<Light>("/Spot")->shadows = true;
    Render::SetQuality(QualityLevel::Low);
    EXPECT_LT(dark * 2, Brightness(Pixel(pixel)));
    EXPECT_NEAR(Brightness(Pixel(pixel)), lit, 24);
    EXPECT_FALSE(Render::Stats().shadowDrawn);
}

TEST_F(RoomTest, ADirectionalLightCastsTheShadowWhenItIsTheBrightest) {
    Ref<SceneObject> moon = SceneObject::Create("Moon");
    // Its light runs to the left, so the crate's shadow falls where the eye sees the floor.
    moon->SetEulerAngles({50, -90, 0});
    const Ref<Light> light = moon->Add<Light>();
    light->type = LightType::Directional;
    light->intensity = 8;
    light->shadows = true;
    const Vector2 besideCrate = OnScreen(At("/Crate")->Position() + Vector3(-0.75f, 0, 0));
    const Vector2 openFloor = OnScreen({-1, 0, -1});

    // Under the ceiling no moonlight falls at all.
    const int roofed = Brightness(Pixel(openFloor));
    At("/Ceiling")->SetActive(false);
    EXPECT_LT(roofed * 3, Brightness(Pixel(openFloor)));

    At("/Spot")->SetActive(false);
    const int dark = Brightness(Pixel(besideCrate));
    light->shadows = false;
    EXPECT_LT(dark * 3, Brightness(Pixel(besideCrate)));
}

TEST_F(RoomTest, TheHeldItemIsDrawnOnTopOfTheWorld) {
    const Ref<Camera> items = Get<Camera>("/Player/Eye/Items");
    const Vector2 hand =
        Vector2(items->WorldToScreenPoint(At("/Player/Eye/Items/Arm")->FindDescendant("Hand")->Position()));
    // A board right before the eye hides the room, but not the arm.
    Shape("Board", Mesh::Box({3, 3, 0.02f}), Colors::green, At("/Player/Eye")->TransformPoint({0, 0, 0.12f}))
        ->SetRotation(At("/Player/Eye")->Rotation());
    Render::Settings().ambientColor = Colors::white;
    EXPECT_EQ(Pixel(Centre() + Vector2(0, 250)), glm::ivec3(0, 255, 0));
    EXPECT_NE(Pixel(hand), glm::ivec3(0, 255, 0));
    items->EnableComponent(false);
    EXPECT_EQ(Pixel(hand), glm::ivec3(0, 255, 0));
}

// The medium level draws the world smaller and stretches it over the screen: away from edges and shadows, the room
// looks as it does at the high level, in every corner, and each lamp still lights only what it reaches.
TEST_F(RoomTest, MediumQualityKeepsTheRoomsLook) {
    At("/Spot")->SetActive(false);
    const Vector2 places[] = {OnScreen({-2.6f, 0, 0.5f}), OnScreen({2.6f, 0, 2.8f}), OnScreen({0.3f, 1.9f, 4.99f}),
                              OnScreen({3.99f, 2.4f, 2.5f}), OnScreen({-1.2f, 0, 2.4f})};
    std::vector<int> high;
    for (const Vector2& place : places)
        high.push_back(Brightness(Pixel(place)));
    Render::SetQuality(QualityLevel::Medium);
    for (std::size_t index = 0; index < high.size(); ++index) {
        const int medium = Brightness(Pixel(places[index]));
        EXPECT_NEAR(medium, high[index], 12) << "at " << places[index].x << ", " << places[index].y;
        EXPECT_GT(medium, 30) << index;
    }
    // The lamp in the far corner lights the wall beside it and not the floor under the near lamp.
    Get<Light>("/ColdLamp")->intensity = 0;
    EXPECT_LT(Brightness(Pixel(places[2])) + 6, high[2]);
    EXPECT_NEAR(Brightness(Pixel(places[0])), high[0], 12);
}

TEST_F(RoomTest, FogHidesTheFarWall) {
    const Vector2 wall = OnScreen({0.5f, 2.6f, 5});
    const int fogged = Brightness(Pixel(wall));
    Render::Settings().fog = false;
    const int clear = Brightness(Pixel(wall));
    EXPECT_LT(fogged, clear);
}

} // namespace
} // namespace Testing
