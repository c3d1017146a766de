// The Moor Runner in the shipped game: the cabinet in the Filter House's Recreation room, played with the use action
// by a player who reads the runner and the track on the screen, its prize in the coin tray and the whole run.

#include "session_world.h"
#include "support/engine_test.h"

#include "chapters/hx7/arcade_extras.h"
#include "environment/counters/counters.h"
#include "interaction/api/interactable_component.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "platform/render/texture.h"
#include "state/api/checkable_events.h"

namespace Testing {
namespace {

using HX7::Game::Minigame::ArcadeCharacterBehaviour;
using HX7::Game::Minigame::ArcadeGameManager;
using HX7::Game::Minigame::ArcadeMachineState;
using Tolbarrows::Data::ICheckableEventsProvider;
using Tolbarrows::Game::Interaction::Interactable;

constexpr Vector3 house{0, -60, 40};

/// What the screen shows a player just ahead of a runner on the ground: a trap low in front, a mushroom to jump onto,
/// or no ground under the next step. In the air there is nothing to do.
bool DangerAhead(const ArcadeCharacterBehaviour& runner) {
    if (runner.Jumping() || runner.ToadBooster())
        return false;
    const Vector3 at = runner.Owner().Position();
    const float down = runner.GravityDirection().y;
    const LayerMask track = LayerMask::Named({"ArcadeGame"});
    if (!Physics2D::Raycast({at.x, at.y}, {0, down}, 0.3f, track))
        return false;
    const Vector2 low(at.x, at.y + down * 0.1f);
    if (const auto hit = Physics2D::Raycast(low, {1, 0}, 0.5f, track)) {
        if (hit->object->Tag() == "ArcadeGame_Traps" && hit->distance < 0.2f)
            return true;
        if (hit->object->Tag() == "ArcadeGame_Setas" && hit->distance < 0.45f)
            return true;
    }
    return !Physics2D::Raycast({at.x + 0.05f, at.y}, {0, down}, 0.45f, track);
}

class ArcadeCabinetTest : public RealSessionTest {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
        StartGame("Easy");
        At("/Warden")->SetActive(false);
        manager = Get<ArcadeGameManager>("/FilterHouse/Recreation/MoorRunner/Arcade/Manager");
        runner = Get<ArcadeCharacterBehaviour>("/FilterHouse/Recreation/MoorRunner/Arcade/Rig/Runner");
    }
    bool Achieved(const char* name) { return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name)->Achieved(); }

    /// In front of the cabinet, looking at its glass.
    void StandAtTheCabinet() {
        const Ref<SceneObject> glass = At("/FilterHouse/Recreation/MoorRunner/Body/Glass");
        Stand(house + Vector3(8.5f, 0, -11.45f));
        LookAt(glass->Position());
        ASSERT_TRUE(Aims(At("/FilterHouse/Recreation/MoorRunner/Body")));
    }

    /// One run from the menu, jumping over what comes; answers the score.
    int PlayARun(bool jump, const std::function<void(float)>& during = {}) {
        Press(Key::E, 2);
        EXPECT_EQ(manager->State(), ArcadeMachineState::PREPARING);
        EXPECT_TRUE(RunUntil([&] { return manager->State() == ArcadeMachineState::PLAYING; }, 4));
        const float began = Time::Now();
        while (manager->State() == ArcadeMachineState::PLAYING && Time::Now() - began < 60) {
            if (jump && DangerAhead(*runner))
                Press(Key::E, 0);
            // Carried by the camera, never pushed back along the track.
            if (!runner->Died())
                EXPECT_NEAR(runner->Owner().LocalPosition().x, -0.8f, 0.1f) << "at " << Time::Now() - began << " s";
            RunFrames(1);
            if (during)
                during(Time::Now() - began);
        }
        const int score = manager->PlayerScore();
        EXPECT_TRUE(RunUntil([&] { return manager->State() == ArcadeMachineState::MENU; }, 4));
        return score;
    }

    Ref<ArcadeGameManager> manager;
    Ref<ArcadeCharacterBehaviour> runner;
};

TEST_F(ArcadeCabinetTest, APlayerWhoReadsTheTrackRunsItAllBeatsTheTargetAndTakesTheBattery) {
    StandAtTheCabinet();
    EXPECT_EQ(manager->NeedToBeatHighscore(), 150) << "Easy's target, read as the machine starts";
    EXPECT_FALSE(Player()->PlayerCamera()->Camera()->cullingMask.Contains(Layer::Named("ArcadeGame")));
    KeepScreenshot("arcade-menu");
    bool kept = false;
    const int score = PlayARun(true, [&](float seconds) {
        if (!kept && seconds > 16) {
            kept = true;
            KeepScreenshot("arcade-mid-run");
            Stand(house + Vector3(8.5f, 0, -11.85f));
            LookAt(At("/FilterHouse/Recreation/MoorRunner/Body/Glass")->Position());
            KeepScreenshot("arcade-mid-run-close");

            // The screen's picture is the arcade camera's, sharp: the board's pale hills against the night.
            const Ref<Texture> picture = Content::Load<RenderTexture>("data/arcade#Screen");
            float brightest = 0;
            for (const Color& texel : picture->GetPixels())
                brightest = std::max(brightest, texel.r + texel.g + texel.b);
            EXPECT_GT(brightest, 1.5f);
        }
    });
    EXPECT_GE(score, 440) << "the runner died at " << ToString(runner->Owner().Position());
    // The board comes back out of the dark with the new record on it.
    Run(1.8f);
    Stand(house + Vector3(8.5f, 0, -11.85f));
    LookAt(At("/FilterHouse/Recreation/MoorRunner/Body/Glass")->Position());
    KeepScreenshot("arcade-board");
    EXPECT_TRUE(Achieved("ArcadeCompleted"));
    EXPECT_TRUE(At("/FilterHouse/Recreation/MoorRunner/Body/CoinTray/Battery")->ActiveSelf());
    EXPECT_FALSE(Get<Interactable>("/FilterHouse/Recreation/MoorRunner/Body/CoinTray")->Enabled());
    EXPECT_EQ(Preferences::GetInt("arcade_score"), score);
    // A run that does nothing falls into the first gap, and the board keeps the record.
    StandAtTheCabinet();
    Run(2.5f);
    const int lazy = PlayARun(false);
    EXPECT_LT(lazy, 150);
    EXPECT_EQ(manager->DefaultHighscore(), score);
    // Both runs were counted for the advert, and only the death's score.
    const std::string ads = "/FilterHouse/Recreation/MoorRunner/Arcade/Ads";
    EXPECT_EQ(Get<Tolbarrows::Game::Environment::CountOnAchieveCheckableEvent>(ads)->CurrentCount(), 2);
    EXPECT_EQ(Get<HX7::Game::Minigame::ArcadeAdsBehaviour>(ads)->TotalScored(), lazy);
    EXPECT_TRUE(TakeErrors().empty());
}

/// The screen's camera from the level's first frame: it draws the menu's picture once, rests after a second wherever
/// the player is, and draws again while a run shows on the glass.
class ArcadeScreenCameraTest : public RealSessionTest {
protected:
    /// How many cameras draw the next frame.
    static int CamerasDrawn() {
        Render::DrawFrame();
        return Render::Stats().cameras;
    }
};

TEST_F(ArcadeScreenCameraTest, RestsAfterTheFirstSecondAndDrawsForARunAtTheCabinet) {
    Launch();
    AnswerTheAge();
    TapWhenShown("Play");
    TapWhenShown("Easy");
    TapWhenShown("Start");
    TapWhenShown("Route0");
    ASSERT_TRUE(RunUntil([&] { return Scenes::Get(level) != nullptr; }, 90));
    const Ref<SceneObject> rig = At("/FilterHouse/Recreation/MoorRunner/Arcade/Rig");
    const auto manager = Get<ArcadeGameManager>("/FilterHouse/Recreation/MoorRunner/Arcade/Manager");
    const float loaded = Time::UnscaledNow();
    ASSERT_TRUE(RunUntil([&] { return manager->State() == ArcadeMachineState::MENU; }, 0.5f))
        << "the machine never started";
    EXPECT_TRUE(rig->ActiveSelf()) << "the menu's first picture";
    // The level opens with its clock stopped, under the curtain: the camera rests all the same.
    EXPECT_TRUE(RunUntil([&] { return !rig->ActiveSelf(); }, 1.5f));
    EXPECT_GE(Time::UnscaledNow() - loaded, 0.9f);
    ASSERT_TRUE(RunUntil([&] { return Player()->Alive() && ControlsShown(); }, 90));
    Run(1);
    EXPECT_EQ(CamerasDrawn(), 1) << "only the player's camera draws in the station, with nothing held";

    At("/Warden")->SetActive(false);
    const Ref<SceneObject> glass = At("/FilterHouse/Recreation/MoorRunner/Body/Glass");
    Stand(house + Vector3(8.5f, 0, -11.45f));
    LookAt(glass->Position());
    ASSERT_TRUE(Aims(At("/FilterHouse/Recreation/MoorRunner/Body")));
    Run(0.5f);
    EXPECT_EQ(CamerasDrawn(), 1) << "the board's picture is kept while nothing moves on it";
    Press(Key::E, 2);
    ASSERT_TRUE(RunUntil([&] { return manager->State() == ArcadeMachineState::PLAYING; }, 4));
    Run(0.5f);
    EXPECT_EQ(CamerasDrawn(), 2) << "the run draws on the glass";
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace Testing
