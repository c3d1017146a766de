// The shipped game, headless, with every real service: from the splash through the menus into the level that the
// launcher names and out through each of the three ends, by taps on the real canvas where a player would tap.

#include "session_world.h"

#include "state/api/checkable_events.h"

namespace Testing {
namespace {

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
