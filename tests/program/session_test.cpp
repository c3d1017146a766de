// The shipped game, headless, with every real service: from the splash through the menus into the level that the
// launcher names and out through each of the three ends, by taps on the real canvas where a player would tap.

#include "session_world.h"

#include "platform/canvas/graphic.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "state/api/checkable_events.h"
#include "ui/widgets/settings_widget.h"

namespace Testing {
namespace {

/// The option that the shown group of `property` marks as chosen: the one button of `names` whose outline is on and
/// whose face differs from every other's; empty when none stands out.
std::string MarkedOption(std::string_view property, const std::vector<std::string>& names) {
    for (const Ref<Tolbarrows::UI::Widgets::OptionSelectionSettingsWidget>& widget :
         Scenes::FindAll<Tolbarrows::UI::Widgets::OptionSelectionSettingsWidget>()) {
        if (widget->PropertyName() != property || !widget->Owner().ActiveInHierarchy())
            continue;
        std::vector<Color> faces;
        std::vector<bool> outlined;
        for (const std::string& name : names) {
            const Ref<SceneObject> button = widget->Owner().FindChild(name);
            faces.push_back(button->Require<Image>()->GetColor());
            outlined.push_back(button->FindChild("Chosen")->ActiveSelf());
        }
        for (std::size_t index = 0; index < names.size(); ++index) {
            bool alone = outlined[index];
            for (std::size_t rest = 0; rest < names.size(); ++rest)
                if (rest != index && (outlined[rest] || faces[rest] == faces[index]))
                    alone = false;
            if (alone)
                return names[index];
        }
    }
    return {};
}

std::string MarkedDifficulty() {
    return MarkedOption("Difficulty", {"Ghost", "Easy", "Medium", "Hard"});
}

TEST_F(RealSessionTest, EachEndLeadsBackToTheMenuAndTheNextGameStartsClean) {
    Launch();
    AnswerTheAge();

    // Three lives on Medium, then the game-over screen and the menu.
    StartGame("Medium");
    EXPECT_EQ(Resolve<ISettings>()->CurrentGameLifes(), 3);
    for (int life = 0; life < 3; ++life) {
        Player()->ForceDeath();
        // Between lives the curtain tells how many are left, in the player's language.
        if (life == 0)
            EXPECT_TRUE(RunUntil([] { return Shown("Lives left: 2"); }, 6));
        if (life < 2)
            AwaitNextLife();
    }
    AwaitMenu();
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(gameOvers, 1);

    // One life on Hard.
    StartGame("Hard");
    EXPECT_EQ(Resolve<ISettings>()->CurrentGameLifes(), 1);
    Player()->ForceDeath();
    AwaitMenu();
    EXPECT_EQ(gameOvers, 2);

    // The level's end: the credits, then the menu; the earlier deaths left nothing behind.
    StartGame("Easy");
    EXPECT_EQ(Resolve<ISettings>()->CurrentGameLifes(), 3);
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("GameCompleted")->Achieve();
    TapWhenShown("Back", 120);
    AwaitMenu();
    EXPECT_EQ(completions, 1);

    // Leaving through the pause menu, with its question.
    StartGame("Easy");
    UserInput::PushKey(Key::Escape, true);
    RunFrames();
    UserInput::PushKey(Key::Escape, false);
    TapWhenShown("Leave");
    TapWhenShown("Accept");
    AwaitMenu();
    EXPECT_EQ(backToMenu, 1);
    EXPECT_EQ(starts, 4);

    // Closing the menu ends the program.
    TapWhenShown("Exit");
    EXPECT_TRUE(RunUntil([] { return Runtime::QuitRequested(); }, 30));
}

TEST_F(RealSessionTest, ThePlayMenuMarksTheChosenDifficultyAndKeepsItWhenShownAgain) {
    Launch();
    AnswerTheAge();
    TapWhenShown("Play");
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable("Hard")); }, 10));
    const std::array<const char*, 4> names{"Ghost", "Easy", "Medium", "Hard"};
    EXPECT_EQ(MarkedDifficulty(), names.at(static_cast<std::size_t>(Resolve<ISettings>()->DifficultyMode())))
        << "the first time, the one in the settings";
    TapWhenShown("Hard");
    EXPECT_EQ(MarkedDifficulty(), "Hard");
    if (const char* keep = std::getenv("CREWMOOR_SCREENSHOTS")) {
        UserInput::PushMouseMove({640, 360}, {0, 0});
        Run(0.5f);
        Render::SaveScreenshot(std::filesystem::path(keep) / "play-menu.png");
    }
    TapWhenShown("Ghost");
    EXPECT_EQ(MarkedDifficulty(), "Ghost");
    TapWhenShown("Close");
    TapWhenShown("Play");
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable("Hard")); }, 10));
    EXPECT_EQ(MarkedDifficulty(), "Ghost") << "shown again, the menu keeps the choice";
}

TEST_F(RealSessionTest, TheMenusChoicesAreStillThereAfterARestart) {
    Launch();
    AnswerTheAge();
    TapWhenShown("Settings");
    const auto tapTrack = [&](const char* slider, float at) {
        ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable("Languages")); }));
        for (const Ref<Slider>& found : Scenes::FindAll<Slider>())
            if (found->Owner().Name() == slider && found->Owner().ActiveInHierarchy() && found->IsInteractable()) {
                const auto track = found->Owner().FindDescendant("Track")->Require<RectTransform>()->WorldCorners();
                const Vector2 point{track[0].x + (track[2].x - track[0].x) * at, (track[0].y + track[2].y) / 2};
                UserInput::PushMouseButton(0, true, point);
                RunFrames();
                UserInput::PushMouseButton(0, false, point);
                RunFrames(2);
                return;
            }
        ADD_FAILURE() << slider << " is not on the screen";
    };
    tapTrack("Music", 0.25f);
    tapTrack("Sensitivity", 0.8f);
    TapWhenShown("Languages");
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable("Spanish")); }));
    EXPECT_EQ(MarkedOption("Language", {"English", "Spanish"}), "English");
    TapWhenShown("Spanish");
    EXPECT_EQ(MarkedOption("Language", {"English", "Spanish"}), "Spanish");
    TapWhenShown("Back");
    TapWhenShown("Back");
    StartGame("Hard");
    const Ref<ISettings> before = Resolve<ISettings>();
    const float music = before->GetFloatProperty("Music");
    const float sensitivity = before->GetFloatProperty("SensivityValue");
    EXPECT_NEAR(music, 0.25f, 0.05f);
    EXPECT_EQ(before->GetIntProperty("Language"), 1);
    EXPECT_EQ(static_cast<int>(before->DifficultyMode()), 3);

    Restart();
    Launch();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable("Play")); }, 60));
    const Ref<ISettings> after = Resolve<ISettings>();
    EXPECT_FLOAT_EQ(after->GetFloatProperty("Music"), music);
    EXPECT_FLOAT_EQ(after->GetFloatProperty("SensivityValue"), sensitivity);
    EXPECT_EQ(after->GetIntProperty("Language"), 1);
    EXPECT_EQ(static_cast<int>(after->DifficultyMode()), 3);
    EXPECT_FALSE(FindAgeSlider()) << "the age is asked only once";
    TapWhenShown("Play");
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable("Hard")); }, 10));
    EXPECT_EQ(MarkedDifficulty(), "Hard");
}

/// As first installed, the tutorial ticked.
class TutorialSessionTest : public RealSessionTest {
protected:
    TutorialSessionTest() { asInstalled = true; }
};

// The tutorial's first lesson asks the player to walk about and look around: in the first game and in the next one of
// the same run, the mouse turns the view before any step is taken.
TEST_F(TutorialSessionTest, TheMouseLooksFromTheFirstLessonOfEveryGame) {
    Launch();
    AnswerTheAge();
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE(game);
        TapWhenShown("Play");
        TapWhenShown("Easy");
        TapWhenShown("Start");
        TapWhenShown("Route0");
        ASSERT_TRUE(RunUntil([] { return Shown("Walk about, and look around you."); }, 120)) << "the first lesson";
        Run(1);
        const Ref<Transform> eyes = Player()->PlayerCamera()->Transform();
        const auto yaw = [&] { return glm::degrees(std::atan2(eyes->Forward().x, eyes->Forward().z)); };
        const float before = yaw();
        for (int frame = 0; frame < 30; ++frame) {
            UserInput::PushMouseMove({640, 360}, {4, 0});
            RunFrames();
        }
        Run(0.2f);
        EXPECT_GT(std::abs(yaw() - before), 5) << "the view did not turn with the mouse";
        // Out through the pause menu, back to the menu for the next game.
        Press(Key::Escape);
        TapWhenShown("Leave");
        TapWhenShown("Accept");
        AwaitMenu();
    }
}

/// Stops the program at many moments of a session: every stop is in order, and leaves no leak.
TEST(RealSessionStopTest, TheProgramStopsCleanlyAtAnyMoment) {
    for (const int frames : {1, 30, 120, 400, 900, 1500, 2400}) {
        SCOPED_TRACE(frames);
        Sandbox sandbox;
        sandbox.UseApplication();
        sandbox.LoadScene("GameLauncherScene");
        sandbox.RunFrames(frames);
        sandbox.Shutdown();
        EXPECT_THAT(sandbox.TakeErrors(), testing::IsEmpty());
    }
}

} // namespace
} // namespace Testing
