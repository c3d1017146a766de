// The chapter's cutscenes on the real launcher, over the loaded Waterworks: each draws its own shots, hides the
// controls while it plays and says its lines, and the level looks as it did once it is over. With
// CREWMOOR_SCREENSHOTS set, every shot is kept there to look at, at 1280x720 and at 2400x1080.

#include "session_world.h"

#include "app/api/localization.h"
#include "cutscenes/api/cutscenes.h"
#include "platform/canvas/text.h"
#include "platform/render/render.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Cutscenes::ICutscene;
using Tolbarrows::Game::Cutscenes::ICutsceneManager;
using Tolbarrows::Utils::ILocalizationService;

class CutsceneShotsTest : public RealSessionTest, public testing::WithParamInterface<glm::ivec2> {
protected:
    CutsceneShotsTest() : RealSessionTest(RuntimeOptions{.windowWidth = GetParam().x, .windowHeight = GetParam().y}) {}

    Ref<ICutscene> Named(std::string_view name) {
        for (const Ref<ICutscene>& cutscene : Resolve<ICutsceneManager>()->Cutscenes())
            if (cutscene && cutscene->CutSceneName() == name)
                return cutscene;
        return nullptr;
    }
    /// The line shown in the subtitles' main band, or nothing while the band is hidden.
    static std::string ShownLine() {
        for (const Ref<Text>& text : Scenes::FindAll<Text>()) {
            const SceneObject& owner = text->Owner();
            if (owner.Parent() && owner.Parent()->Name() == "Main" && owner.Parent()->Parent() &&
                owner.Parent()->Parent()->Name() == "Subtitles" && owner.ActiveInHierarchy())
                return owner.Parent()->Require<CanvasGroup>()->Alpha() > 0.5f ? text->GetText() : "";
        }
        return {};
    }
    std::string Line(const std::string& key) { return Resolve<ILocalizationService>()->GetLocalizedText(key); }

    /// Runs the cutscene to that moment of its sequence, then looks at the frame: the shot is there (the world, not a
    /// black screen) and the line is the one the sequence has come to.
    void Shot(const Ref<ICutscene>& cutscene, float at, const std::string& line) {
        SCOPED_TRACE(cutscene->CutSceneName() + " at " + std::to_string(at));
        ASSERT_TRUE(RunUntil([&] { return cutscene->CurrentTime() >= at; }, at + 5));
        int width = 0, height = 0;
        const std::vector<Color> pixels = Render::ReadScreen(width, height);
        float sum = 0;
        int lit = 0;
        for (const Color& pixel : pixels) {
            const float luminance = 0.2126f * pixel.r + 0.7152f * pixel.g + 0.0722f * pixel.b;
            sum += luminance;
            lit += luminance > 0.2f ? 1 : 0;
        }
        EXPECT_GT(sum / static_cast<float>(pixels.size()), 0.02f) << "the shot is black";
        EXPECT_GT(lit, static_cast<int>(pixels.size() / 500)) << "nothing in the shot is lit";
        if (cutscene->CutSceneName() == "Introduction")
            EXPECT_FALSE(ControlsShown()) << "the introduction has the screen to itself";
        if (!line.empty())
            EXPECT_EQ(ShownLine(), line);
        if (const char* keep = std::getenv("CREWMOOR_SCREENSHOTS"))
            Render::SaveScreenshot(std::filesystem::path(keep) / Format("cutscene-{0}-{1:D2}-{2}x{3}.png",
                                                                        cutscene->CutSceneName(),
                                                                        static_cast<int>(at * 10), width, height));
    }
    /// Plays one by name as the main game does, over the running level, through its shots.
    void Play(std::string_view name, float fadeOut, const std::vector<std::pair<float, std::string>>& shots) {
        const Ref<ICutscene> cutscene = Named(name);
        ASSERT_TRUE(cutscene) << name;
        Detach(Resolve<ICutsceneManager>()->PlayCutscene(std::string(name), fadeOut, true, false, {}));
        for (const auto& [at, line] : shots)
            Shot(cutscene, at, line.empty() ? "" : Line(line));
        Resolve<ICutsceneManager>()->StopCutscene(std::string(name));
        RunFrames(2);
    }
    RenderSettings LevelLook() { return At("/Environment")->Require<RenderEnvironment>()->settings; }
};

TEST_P(CutsceneShotsTest, EachCutsceneShowsItsShotsAndLinesAndLeavesTheLevelAsItWas) {
    Launch();
    AnswerTheAge();
    TapWhenShown("Play");
    TapWhenShown("Easy");
    TapWhenShown("Start");
    TapWhenShown("Route0");

    // The introduction plays by itself as the level has loaded, then the first life begins.
    ASSERT_TRUE(RunUntil([&] { return Named("Introduction")->IsPlaying(); }, 90)) << "no introduction";
    const Ref<ICutscene> intro = Named("Introduction");
    Shot(intro, 2.5f, Line("cutscene_intro_line_1"));
    Shot(intro, 8, Line("cutscene_intro_line_2"));
    Shot(intro, 12, Line("cutscene_intro_line_3"));
    Shot(intro, 15.2f, Line("cutscene_intro_line_4"));
    ASSERT_TRUE(RunUntil([&] { return Player()->Alive() && ControlsShown(); }, 60)) << "no life began";
    // The curtain lifts and the objective fades; from here the rest play by name over the running level.
    Run(5);
    EXPECT_EQ(Render::Settings().ambientColor, LevelLook().ambientColor) << "the level's own light after the intro";

    Play("GameOver1", 5, {{1.5f, "cutscene_gameover1_line_1"}, {4, ""}});
    Play("GameOver2", 5, {{1.5f, "cutscene_gameover2_line_1"}, {4, ""}});
    const Ref<ICutscene> credits = Named("Credits");
    Detach(Resolve<ICutsceneManager>()->PlayCutscene("Credits", 110, true, false, {}));
    RunFrames(2);
    EXPECT_NE(Render::Settings().fogColor, LevelLook().fogColor) << "dawn";
    const char* lines[] = {"cutscene_credits_line_1", "cutscene_credits_line_2", "cutscene_credits_line_3",
                           "cutscene_credits_line_4"};
    for (int index = 0; index < 4; ++index)
        Shot(credits, 3.5f + 3.5f * static_cast<float>(index), Line(lines[index]));
    Shot(credits, 40, "");
    Resolve<ICutsceneManager>()->StopCutscene(std::string("Credits"));
    RunFrames(2);
    EXPECT_EQ(Render::Settings().fogColor, LevelLook().fogColor) << "the night again";
    EXPECT_EQ(Render::Settings().ambientColor, LevelLook().ambientColor);
    Play("PostCredits", 0, {{2, "cutscene_postcredits_line_1"}, {5.5f, ""}});
}

INSTANTIATE_TEST_SUITE_P(Screens, CutsceneShotsTest, testing::Values(glm::ivec2(1280, 720), glm::ivec2(2400, 1080)),
                         [](const testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
} // namespace Testing
