// The Warden's ways through the station, on the shipped level from the launcher: the iron ladder from the hall up to
// the gallery, which the player climbs too; the low main in the corridor, which the player crouches under and the
// Warden stoops under; the linen room's chute, which he drops down at once.

#include "session_world.h"

#include "ai/api/abilities.h"
#include "environment/api/noise.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Environment::Noise::INoiseManager;
using Tolbarrows::Game::Environment::Noise::NoiseIntensity;
using Tolbarrows::Game::IA::Enemy::IEnemyAnimator;

class StationWaysTest : public RealSessionTest {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
        TapWhenShown("Play");
        TapWhenShown("Easy");
        TapWhenShown("Start");
        if (RunUntil([&] { return static_cast<bool>(Reachable("Route0")); }, 5))
            TapWhenShown("Route0");
        ASSERT_TRUE(RunUntil([&] { return Scenes::Get(level) && Player()->Alive() && ControlsShown(); }, 90));
        Run(5);
        animator = At("/Warden")->Require<IEnemyAnimator>()->Animator();
    }

    void Hold(Key key, float seconds) {
        UserInput::PushKey(key, true);
        Run(seconds);
        UserInput::PushKey(key, false);
        RunFrames(2);
    }
    Vector3 Feet() { return Player()->PlayerTransform()->Position() - Vector3(0, 0.6f, 0); }
    Vector3 Warden() { return At("/Warden")->Position(); }
    /// Puts him there, on the mesh, as the level would on his round.
    void PlaceWarden(Vector3 at) {
        At("/Warden")->SetPosition(at);
        RunFrames(2);
    }

    Ref<Animator> animator;
};

TEST_F(StationWaysTest, ThePlayerClimbsTheLadderToTheGalleryAndCrouchesUnderTheLowMain) {
    PlaceWarden({-12, 0, -10});
    Stand({2.5f, 0, 10});
    LookAt({4.3f, 2.4f, 13.8f}, 10);
    KeepScreenshot("ladder");
    Stand({4.3f, 0, 13.2f});
    LookAt({4.3f, 4.5f, 14.2f});
    UserInput::PushKey(Key::W, true);
    float top = 0;
    const bool over = RunUntil(
        [&] {
            top = std::max(top, Feet().y);
            return Feet().z > 14.5f;
        },
        10);
    UserInput::PushKey(Key::W, false);
    Run(1);
    ASSERT_TRUE(over) << "up the ladder and through the railing's gap onto the gallery: " << ToString(Feet());
    EXPECT_GT(top, 3.4f);
    EXPECT_NEAR(Feet().y, 3.4f, 0.2f);

    // The main runs across the corridor from x 2 to 4, a step east of the hall's doorway.
    Stand({6.5f, 0, 16});
    LookAt({3, 0.9f, 17.5f}, 10);
    KeepScreenshot("low_main");
    Stand({6, 0, 17});
    LookAt({-2, 1, 17});
    Hold(Key::W, 3);
    EXPECT_GT(Feet().x, 4.0f) << "standing, the main stops the player";
    Press(Key::C, 30);
    ASSERT_FALSE(Player()->IsStanding());
    Hold(Key::W, 5);
    EXPECT_LT(Feet().x, 1.5f) << "crouched, under it and on";
}

TEST_F(StationWaysTest, BackingAlongTheGalleryPastTheLaddersGapKeepsThePlayerUpThere) {
    PlaceWarden({-12, 0, -10});
    // Backing west along the railing from the control room's end, as one who keeps an eye on the way he came: square
    // to it, or turned a little so that he drifts into the railing, looking level, up or down.
    struct Case {
        float towardsRailing, pitch;
    };
    for (const Case backing : {Case{0, 0}, Case{15, 0}, Case{15, -25}, Case{15, 25}, Case{35, -25}, Case{35, 25}}) {
        SCOPED_TRACE(Format("turned {0} degrees towards the railing, looking {1} degrees down", backing.towardsRailing,
                            backing.pitch));
        Stand({4.62f, 3.4f, 14.4f});
        const auto camera = Player()->PlayerCamera()->CameraMovement();
        camera->SetDesiredRotation(90 - backing.towardsRailing, backing.pitch);
        camera->ForceRotation();
        RunFrames(2);
        float lowest = Feet().y;
        UserInput::PushKey(Key::S, true);
        (void)RunUntil(
            [&] {
                lowest = std::min(lowest, Feet().y);
                return Feet().x < 2.5f || Feet().y < 3;
            },
            6);
        UserInput::PushKey(Key::S, false);
        Run(1);
        lowest = std::min(lowest, Feet().y);
        EXPECT_GT(lowest, 3.3f) << "down the ladder's gap, at " << ToString(Feet());
        EXPECT_GT(Feet().z, 14.1f) << "off the gallery, at " << ToString(Feet());
    }
    // Walking into the gap facing it still takes the ladder down.
    Stand({4.3f, 3.4f, 15.2f});
    LookAt({4.3f, 1.5f, 13.2f});
    UserInput::PushKey(Key::W, true);
    const bool down = RunUntil([&] { return Feet().y < 0.3f; }, 10);
    UserInput::PushKey(Key::W, false);
    EXPECT_TRUE(down) << "not down the ladder, at " << ToString(Feet());
    EXPECT_NEAR(Feet().x, 4.3f, 0.5f);
}

TEST_F(StationWaysTest, TheLoftsLadderIsClimbedAsTheHallsIsAndTakesThePlayerOutThroughItsHatch) {
    PlaceWarden({-12, 0, -10});
    Stand({12, 3.4f, 1.8f});
    LookAt({12, 6, 0.2f});
    UserInput::PushKey(Key::W, true);
    float top = 0;
    const Vector3 landing = At("/RoofHatch/BehindTheBarrow")->Position() - Vector3(0, 0.6f, 0);
    const bool out = RunUntil(
        [&] {
            top = std::max(top, Feet().y);
            return glm::distance(Feet(), landing) < 0.5f;
        },
        10);
    UserInput::PushKey(Key::W, false);
    ASSERT_TRUE(out) << "not up the ladder and out, at " << ToString(Feet()) << ", " << top - 3.4f << " m up at most";
    EXPECT_GT(top, 4.4f) << "up the ladder first";
    Run(2);
    // Down in the yard he walks, not climbs.
    const Vector3 before = Feet();
    LookAt(Feet() + Vector3(-1, 0.6f, 0));
    Hold(Key::W, 1);
    EXPECT_NEAR(Feet().y, before.y, 0.1f);
    EXPECT_GT(glm::distance(Feet(), before), 0.5f);
}

TEST_F(StationWaysTest, TheWardenClimbsUpToAPlayerOnTheGallery) {
    Stand({4.3f, 3.4f, 16.5f});
    PlaceWarden({4.3f, 0, 11});
    // Something falls on the gallery by the player.
    Resolve<INoiseManager>()->AddNoise(Feet(), NoiseIntensity::Alarm);
    bool climbed = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            climbed |= animator->GetBool("climb");
            return Warden().y > 3.3f;
        },
        40))
        << "he stays at " << ToString(Warden());
    EXPECT_TRUE(climbed);
    EXPECT_NEAR(Warden().x, 4.3f, 0.6f) << "by the ladder";
}

TEST_F(StationWaysTest, TheWardenStoopsUnderTheLowMain) {
    Stand({-4, 0, 16.5f});
    PlaceWarden({7, 0, 17});
    Resolve<INoiseManager>()->AddNoise(Feet(), NoiseIntensity::Alarm);
    bool stooped = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (std::abs(Warden().x - 3) < 0.8f)
                stooped |= animator->GetBool("crouch");
            return Warden().x < 1.5f;
        },
        30))
        << "he stays at " << ToString(Warden());
    EXPECT_TRUE(stooped);
}

TEST_F(StationWaysTest, TheWardenDropsDownTheLinenRoomsChuteToANoiseBelow) {
    Stand({-8, 0, 3});
    PlaceWarden({-9, 3.4f, 6.5f});
    // Something falls down there.
    Resolve<INoiseManager>()->AddNoise(Feet(), NoiseIntensity::Alarm);
    float lastUpstairs = -1, firstDownstairs = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Warden().y > 3)
                lastUpstairs = Time::Now();
            else if (firstDownstairs < 0)
                firstDownstairs = Time::Now();
            return firstDownstairs > 0;
        },
        30))
        << "he stays at " << ToString(Warden());
    EXPECT_LT(firstDownstairs - lastUpstairs, 0.1f) << "down at once";
    EXPECT_NEAR(Warden().x, -9, 0.8f) << "through the hatch, not down the stairs";
}

} // namespace
} // namespace Testing
