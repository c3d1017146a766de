#include "render_test.h"

#include "platform/canvas/controls.h"
#include "platform/input/device.h"
#include "platform/video/video_player.h"

#include <fmt/format.h>

namespace Testing {
namespace {

// A lit green wall behind a canvas laid out for 640 × 360 and scaled by the screen's height: a dark panel with a
// light label, a tinted round sprite, a red button, and a masked strip whose white bar is wider than its mask.
constexpr const char* canvasScene = R"(
- name: UI
  components: [Canvas, {CanvasScaler: {referenceResolution: [640, 360], matchWidthOrHeight: 1}}]
  children:
    - name: Panel
      components: [{RectTransform: {anchoredPosition: [-160, 40], sizeDelta: [240, 120]}}, {Image: {color: "#202020"}}]
      children:
        - name: Label
          components:
            - {RectTransform: {sizeDelta: [240, 120]}}
            - {Text: {text: Crewmoor, fontSize: 40, alignment: MiddleCenter}}
    - name: Picture
      components: [{RectTransform: {anchoredPosition: [160, 40], sizeDelta: [128, 128]}}, {Image: {sprite: ui/circle.png, color: "#40a0ff"}}]
    - name: Button
      components: [{RectTransform: {anchoredPosition: [0, -110], sizeDelta: [200, 60]}}, {Image: {color: "#d03030"}}, Button]
      children:
        - name: Label
          components: [{RectTransform: {sizeDelta: [200, 60]}}, {Text: {text: Open, fontSize: 28, alignment: MiddleCenter}}]
    - name: Strip
      components: [{RectTransform: {anchoredPosition: [0, 140], sizeDelta: [100, 30]}}, RectMask]
      children:
        - {name: Bar, components: [{RectTransform: {sizeDelta: [300, 30]}}, Image]}
)";

class CanvasDrawingTest : public RenderTest {
protected:
    explicit CanvasDrawingTest(int width = 640, int height = 360) : RenderTest(width, height) {}

    void LoadScene() {
        Load(R"(
- name: Eye
  components: [{Camera: {clearFlags: SolidColor, backgroundColor: "#000000"}}]
- {name: Sun, rotation: [20, 10, 0], components: [{Light: {type: Directional, intensity: 1}}]}
)");
        wall = Shape("Wall", Mesh::Box({20, 12, 0.2f}), Color{0.2f, 0.7f, 0.3f, 1}, {0, 0, 5});
        Load(canvasScene, "UI");
    }

    /// A point of an element, in fractions of its rectangle from its bottom left.
    Vector2 PointOf(std::string_view path, Vector2 fraction = {0.5f, 0.5f}) {
        const auto corners = Get<RectTransform>(path)->WorldCorners();
        return corners[0] + (corners[2] - corners[0]) * fraction;
    }

    Ref<SceneObject> wall;
};

MATCHER_P2(IsColour, expected, tolerance, "is within " + testing::PrintToString(tolerance) + " of each channel") {
    const glm::ivec3 difference = glm::abs(arg - expected);
    return std::max({difference.x, difference.y, difference.z}) <= tolerance;
}

TEST_F(CanvasDrawingTest, TheCanvasIsDrawnOverTheLitSceneInItsOwnColours) {
    LoadScene();
    // What the scene alone shows.
    At("/UI")->SetActive(false);
    RunFrames();
    const Vector2 around{600, 340};
    const glm::ivec3 sceneAround = Pixel(around);
    const glm::ivec3 sceneUnderButton = Pixel(PointOf("/UI/Button", {0.05f, 0.5f}));
    EXPECT_GT(sceneAround.y, sceneAround.x + 40) << "the green wall is lit";
    At("/UI")->SetActive(true);
    RunFrames();

    // sRGB colours reach the screen as they were picked: no gamma washes them out.
    EXPECT_THAT(Pixel(PointOf("/UI/Button", {0.05f, 0.5f})), IsColour(glm::ivec3(208, 48, 48), 2));
    EXPECT_THAT(Pixel(PointOf("/UI/Panel", {0.03f, 0.95f})), IsColour(glm::ivec3(32, 32, 32), 2));
    EXPECT_THAT(Pixel(PointOf("/UI/Picture")), IsColour(glm::ivec3(64, 160, 255), 3)) << "white sprite, tinted";
    EXPECT_THAT(Pixel(PointOf("/UI/Picture", {0.02f, 0.02f})), IsColour(Pixel(around - Vector2(0, 250)), 30))
        << "outside the circle the sprite is clear";
    EXPECT_THAT(Pixel(around), IsColour(sceneAround, 0)) << "the scene shows around the canvas";
    EXPECT_NE(Pixel(PointOf("/UI/Button", {0.05f, 0.5f})), sceneUnderButton);

    // The label's glyphs are light on the dark panel, with few pixels between the two.
    int width = 0;
    int height = 0;
    const std::vector<Color> screen = Render::ReadScreen(width, height);
    const auto corners = Get<RectTransform>("/UI/Panel")->WorldCorners();
    int light = 0;
    int dark = 0;
    int between = 0;
    for (int y = static_cast<int>(corners[0].y) + 2; y < static_cast<int>(corners[2].y) - 2; ++y)
        for (int x = static_cast<int>(corners[0].x) + 2; x < static_cast<int>(corners[2].x) - 2; ++x) {
            const Color colour = screen[static_cast<std::size_t>(y * width + x)];
            const float level = (colour.r + colour.g + colour.b) / 3;
            (level > 0.85f ? light : level < 0.15f ? dark : between)++;
        }
    EXPECT_GT(light, 300) << "the glyphs are drawn white";
    EXPECT_GT(dark, light);
    EXPECT_LT(between, light) << "only the glyphs' edges blend";

    // The mask clips its bar; beyond it the scene shows.
    EXPECT_THAT(Pixel(PointOf("/UI/Strip")), IsColour(glm::ivec3(255, 255, 255), 1));
    EXPECT_THAT(Pixel(PointOf("/UI/Strip", {1.4f, 0.5f})), IsColour(Pixel(around - Vector2(0, 40)), 4));

    // Drawing again, frame after frame, lays nothing out again.
    const int layouts = Get<Canvas>("/UI")->LayoutCount();
    for (int frame = 0; frame < 3; ++frame) {
        RunFrames();
        Render::DrawFrame();
    }
    EXPECT_EQ(Get<Canvas>("/UI")->LayoutCount(), layouts);

    EXPECT_EQ(Render::Stats().canvasTextures, 2) << "the glyph atlas and the circle";
    EXPECT_LE(Render::Stats().canvasBatches, 4);
    At("/UI/Picture")->SetActive(false);
    RunFrames();
    Render::DrawFrame();
    EXPECT_EQ(Render::Stats().canvasTextures, 1) << "the circle's texture is dropped once no quad uses it";
    At("/UI")->SetActive(false);
    RunFrames();
    Render::DrawFrame();
    EXPECT_EQ(Render::Stats().canvasTextures, 0) << "and all of them with the last canvas";
    At("/UI")->SetActive(true);
    RunFrames();

    // A change of colour is seen in the next frame.
    Get<Image>("/UI/Button")->SetColor(Color{0.1f, 0.2f, 0.9f, 1});
    RunFrames();
    EXPECT_THAT(Pixel(PointOf("/UI/Button", {0.05f, 0.5f})), IsColour(glm::ivec3(26, 51, 230), 2));
}

TEST_F(CanvasDrawingTest, AVideoImageShowsEachNewFrameOnTheScreen) {
    Load(R"(
- name: Eye
  components: [{Camera: {clearFlags: SolidColor, backgroundColor: "#000000"}}]
- name: Splash
  components: [{VideoPlayer: {clip: video/splash.mp4}}]
- name: UI
  components: [Canvas]
  children:
    - {name: Video, components: [{RectTransform: {sizeDelta: [640, 360]}}, {VideoImage: {videoPlayer: /Splash}}]}
)");
    const Ref<VideoPlayer> player = Get<VideoPlayer>("/Splash");
    player->Play();
    ASSERT_TRUE(RunUntil([&] { return player->IsPlaying() && player->FramesShown() > 0; }, 10));
    // The screen pixel and the texel of the frame that it shows, at the middle of both.
    const auto shown = [&] {
        const CanvasTexture& frame = player->Frame();
        const std::size_t at = (static_cast<std::size_t>(frame.height / 2) * frame.width + frame.width / 2) * 4;
        return std::pair{Pixel(Centre()), glm::ivec3(frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2])};
    };
    const auto [firstScreen, firstTexel] = shown();
    EXPECT_THAT(firstScreen, IsColour(firstTexel, 12));
    ASSERT_TRUE(RunUntil([&] { return glm::length(glm::vec3(shown().second - firstTexel)) > 40; }, 10))
        << "the clip changes at its middle";
    const auto [laterScreen, laterTexel] = shown();
    EXPECT_THAT(laterScreen, IsColour(laterTexel, 12));
    EXPECT_GT(glm::length(glm::vec3(laterScreen - firstScreen)), 30);
}

// With no camera the window's frame is the canvas alone, and one that would show what the window shows already is
// kept; a change to the canvas, a new frame of a video on it, a look at the screen or a camera draws it again.
TEST_F(CanvasDrawingTest, AFrameOfTheCanvasAloneIsKeptWhileNothingChanges) {
    // The swap does not pace an offscreen window's frames; the target frame rate does.
    Device::SetTargetFrameRate(60);
    Load(canvasScene, "UI");
    Load(R"(
- name: Splash
  components: [{VideoPlayer: {clip: video/splash.mp4}}]
- name: Film
  components: [Canvas]
  children:
    - {name: Video, components: [{RectTransform: {sizeDelta: [160, 90]}}, {VideoImage: {videoPlayer: /Splash}}]}
)",
         "Film");
    const auto show = [&] {
        RunFrames();
        Render::ShowFrame();
        return Render::Stats().frameKept;
    };
    EXPECT_FALSE(show()) << "the first frame";
    EXPECT_TRUE(show());
    EXPECT_TRUE(show());
    EXPECT_GT(Render::Stats().canvasBatches, 0) << "a kept frame keeps the figures of the frame it keeps";

    Get<Image>("/UI/Button")->SetColor(Color{0.1f, 0.2f, 0.9f, 1});
    EXPECT_FALSE(show());
    EXPECT_TRUE(show());
    EXPECT_THAT(Pixel(PointOf("/UI/Button", {0.05f, 0.5f})), IsColour(glm::ivec3(26, 51, 230), 2));
    EXPECT_FALSE(show()) << "reading the screen drew into the window without showing it";

    const Ref<VideoPlayer> player = Get<VideoPlayer>("/Splash");
    player->Play();
    int drawn = 0;
    int kept = 0;
    for (int frame = 0; frame < 60; ++frame)
        (show() ? kept : drawn)++;
    EXPECT_GT(drawn, 10) << "each new picture of the video is shown";
    player->Stop();
    show();

    Load(R"(
- name: Eye
  components: [{Camera: {clearFlags: SolidColor, backgroundColor: "#000000"}}]
)",
         "Eye");
    EXPECT_FALSE(show());
    EXPECT_FALSE(show()) << "what a camera sees may change at any frame";
}

/// The test canvas at the sizes of a desktop window and of a wide phone, saved for a look.
class CanvasScreenshotTest : public CanvasDrawingTest, public testing::WithParamInterface<glm::ivec2> {
protected:
    CanvasScreenshotTest() : CanvasDrawingTest(GetParam().x, GetParam().y) {}
};

TEST_P(CanvasScreenshotTest, TheTestCanvasFitsAndKeepsItsColours) {
    LoadScene();
    const std::string file = testing::TempDir() + fmt::format("canvas-{}x{}.png", GetParam().x, GetParam().y);
    Render::SaveScreenshot(file);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_THAT(Pixel(PointOf("/UI/Button", {0.05f, 0.5f})), IsColour(glm::ivec3(208, 48, 48), 2));
    for (const char* path : {"/UI/Panel", "/UI/Picture", "/UI/Button", "/UI/Strip"}) {
        const auto corners = Get<RectTransform>(path)->WorldCorners();
        EXPECT_GE(corners[0].x, 0) << path;
        EXPECT_GE(corners[0].y, 0) << path;
        EXPECT_LE(corners[2].x, static_cast<float>(GetParam().x)) << path;
        EXPECT_LE(corners[2].y, static_cast<float>(GetParam().y)) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScreenshotTest, testing::Values(glm::ivec2(1280, 720), glm::ivec2(2400, 1080)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

} // namespace
} // namespace Testing
