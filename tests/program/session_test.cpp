// The shipped game, headless, with every real service: from the splash through the menus into the grey-box level and
// out through each of the three ends, by taps on the real canvas where a player would tap.

#include "support/engine_test.h"

#include "app/api/session.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/rect_transform.h"
#include "platform/input/input.h"
#include "platform/storage/preferences.h"
#include "player/api/controls.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

using Tolbarrows::Data::DifficultyMode;
using Tolbarrows::Game::Input::IGameInputControllerManager;
using Tolbarrows::Game::Player::IPlayer;

class RealSessionTest : public EngineTest {
protected:
    void Launch() {
        UseApplication();
        LoadScene("GameLauncherScene");
        game = Scenes::Find<IMainGame>();
        ASSERT_TRUE(game);
        game->OnMainGameStart.Subscribe(&listener, [this] { ++starts; });
        game->OnGameOver.Subscribe(&listener, [this] { ++gameOvers; });
        game->OnGameBackToMenu.Subscribe(&listener, [this] { ++backToMenu; });
        game->OnMainGameCompleted.Subscribe(&listener, [this] { ++completions; });
        game->OnMainGamePlayerDeath.Subscribe(&listener, [this] { ++deaths; });
    }

    /// A button that a tap at its centre would reach, by the name of its object.
    Ref<Button> Reachable(std::string_view name) {
        for (const Ref<Button>& button : Scenes::FindAll<Button>()) {
            if (button->Owner().Name() != name || !button->Owner().ActiveInHierarchy() || !button->IsInteractable())
                continue;
            const Vector2 at = CentreOf(button);
            const Ref<SceneObject> hit = Canvases::HitTest(at);
            if (hit && (hit.Get() == &button->Owner() || hit->IsChildOf(button->Owner())))
                return button;
        }
        return nullptr;
    }
    static Vector2 CentreOf(const Ref<Button>& button) {
        const auto corners = button->Owner().Require<RectTransform>()->WorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }
    /// Waits until the button can be reached, then taps it with the mouse.
    void TapWhenShown(std::string_view name, float seconds = 40) {
        ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Reachable(name)); }, seconds)) << name << " never came";
        const Vector2 at = CentreOf(Reachable(name));
        UserInput::PushMouseButton(0, true, at);
        RunFrames();
        UserInput::PushMouseButton(0, false, at);
        RunFrames(2);
    }

    /// The age question of the first start, answered with the slider.
    void AnswerTheAge() {
        ASSERT_TRUE(RunUntil([] { return Preferences::Has("Age") || FindAgeSlider(); }, 40));
        if (const Ref<Slider> slider = FindAgeSlider()) {
            slider->SetValue(30);
            TapWhenShown("Accept");
        }
    }
    static Ref<Slider> FindAgeSlider() {
        for (const Ref<Slider>& slider : Scenes::FindAll<Slider>())
            if (slider->Owner().ActiveInHierarchy() && slider->IsInteractable())
                if (const Ref<SceneObject> screen =
                        slider->Owner().Parent() ? slider->Owner().Parent()->Parent() : nullptr;
                    screen && screen->Name() == "AgeQuestion")
                    return slider;
        return nullptr;
    }

    Ref<IPlayer> Player() { return Resolve<IPlayer>(); }
    bool ControlsShown() {
        const auto controller = Resolve<IGameInputControllerManager>()->GameInputController();
        const Ref<Tolbarrows::Views::View> view = controller->ControllerView().As<Tolbarrows::Views::View>();
        return view && view->Visible();
    }
    /// From the menu into a new game, on the difficulty given, until the player has the controls.
    void StartGame(const char* difficulty) {
        TapWhenShown("Play");
        TapWhenShown(difficulty);
        TapWhenShown("Start");
        ASSERT_TRUE(RunUntil([&] { return Scenes::Get("GreyBoxLevel") && Player()->Alive() && ControlsShown(); }, 90))
            << "no life began";
        // The curtain lifts and the objective fades while the life arms its pause and its end.
        Run(5);
    }
    void AwaitNextLife() {
        ASSERT_TRUE(RunUntil([&] { return Player()->Alive() && ControlsShown(); }, 60)) << "no next life";
    }
    void AwaitMenu() {
        ASSERT_TRUE(RunUntil([&] { return !Scenes::Get("GreyBoxLevel") && Reachable("Play"); }, 90))
            << "the menu did not come back";
    }

    Ref<IMainGame> game;
    int starts = 0, gameOvers = 0, backToMenu = 0, completions = 0, deaths = 0;
};

TEST_F(RealSessionTest, EachEndLeadsBackToTheMenuAndTheNextGameStartsClean) {
    Launch();
    AnswerTheAge();

    // Three lives on Medium, then the game-over screen and the menu.
    StartGame("Medium");
    EXPECT_EQ(Resolve<ISettings>()->CurrentGameLifes(), 3);
    for (int life = 0; life < 3; ++life) {
        Player()->ForceDeath();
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
    TapWhenShown("Spanish");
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
