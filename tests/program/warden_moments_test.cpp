// The Warden's staged moments on the shipped level, from the launcher: at the hall's gauges his logbook is in his
// hand while he writes, and then a page of it lies on the panel's ledge; at the quarters' table he eats his supper
// and dozes on, nodding, until a noise gets him up; once he has seen the player his head follows the player's view; and
// running after the player through the boiler room's plume of steam he loses them. With CREWMOOR_SCREENSHOTS set, each
// moment is kept to look at.

#include "session_world.h"

#include "ai/abilities/walker.h"
#include "ai/brain/basic_ai.h"
#include "environment/api/noise.h"
#include "platform/animation/animator.h"
#include "platform/animation/constraints.h"
#include "platform/render/render.h"

#include <filesystem>

namespace Testing {
namespace {

using Tolbarrows::Game::Environment::Noise::INoiseManager;
using Tolbarrows::Game::Environment::Noise::NoiseIntensity;
using Tolbarrows::Game::IA::Enemy::ITarget;
using Tolbarrows::Game::IA::Enemy::MainEnemyAI;
using Tolbarrows::Game::IA::Enemy::Abilities::EnemyWalkerNavigation;
using Tolbarrows::Game::IA::Enemy::Behaviour::State;

class WardenMomentsTest : public RealSessionTest {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
        StartGame("Easy");
        ASSERT_EQ(level, "Waterworks");
        Scenes::Find<ITarget>()->SetIsVisible(false);
        warden = Get<MainEnemyAI>("/Warden");
    }
    /// Puts him on the floor just short of a volume, to walk into it on his round.
    void SetDown(const char* at) { Get<EnemyWalkerNavigation>("/Warden")->MoveToTransformInstant(At(at)); }
    /// With CREWMOOR_SCREENSHOTS set, the view from there of him, kept there to look at.
    void Keep(const std::string& name, Vector3 from) {
        if (const char* folder = std::getenv("CREWMOOR_SCREENSHOTS")) {
            Stand(from);
            LookAt(At("/Warden")->Position() + Vector3(0, 1.3f, 0));
            RunFrames(2);
            Render::SaveScreenshot(std::filesystem::path(folder) / (name + ".png"));
        }
    }
    State Now() const { return warden->EnemyBehaviour() ? warden->EnemyBehaviour()->MyState() : State::Patrol; }

    Ref<MainEnemyAI> warden;
};

TEST_F(WardenMomentsTest, AtTheGaugesHeWritesWithHisLogbookInHandAndLeavesAPageOnTheLedge) {
    const Ref<SceneObject> logbook = At("/Warden")->FindDescendant("Logbook");
    ASSERT_TRUE(logbook);
    EXPECT_FALSE(logbook->ActiveSelf());
    SetDown("/WardenRounds/GaugeRound");
    ASSERT_TRUE(RunUntil([&] { return logbook->ActiveSelf(); }, 20)) << "the logbook comes into his hand";
    Keep("warden-writes-the-log", {1.2f, 0, 6});
    ASSERT_TRUE(RunUntil([&] { return At("/WardenRounds/LogPage")->ActiveSelf(); }, 10)) << "GaugesLogged";
    EXPECT_FALSE(logbook->ActiveSelf()) << "and goes";
}

TEST_F(WardenMomentsTest, AfterHisSupperHeDozesUntilANoiseGetsHimUp) {
    SetDown("/WardenRounds/Supper");
    ASSERT_TRUE(RunUntil([&] { return Now() == State::Rest; }, 30)) << "he dozes after his supper";
    Run(2);
    EXPECT_TRUE(At("/Warden")->Require<::Engine::Animator>()->GetBool("dozing"));
    Keep("warden-dozes", {-8.6f, 3.4f, 13.6f});
    Resolve<INoiseManager>()->AddNoise(At("/Warden")->Position() + Vector3(2, 0, 0), NoiseIntensity::Strong);
    EXPECT_TRUE(RunUntil([&] { return Now() != State::Rest; }, 5)) << "a noise gets him up";
}

// Unseen, his head keeps to his way; from his first sighting of the player it turns after the player's view, also
// while the player steps aside during his cry.
TEST_F(WardenMomentsTest, FromHisFirstSightingHisHeadFollowsThePlayersView) {
    const Ref<::Engine::HeadLookAt> head = At("/Warden")->Require<::Engine::HeadLookAt>();
    EXPECT_FALSE(head->IsEnabled()) << "his head follows before he has seen anyone";
    Scenes::Find<ITarget>()->SetIsVisible(true);
    At("/Warden")->Require<NavMeshAgent>()->Warp({0, 0, 4});
    At("/Warden")->SetRotation(Maths::FromEuler({0, 180, 0}));
    Stand({0, 0, 0.5f}); // in the hall, just inside the main door, in front of him
    LookAt(At("/Warden")->Position() + Vector3(0, 1.6f, 0));
    ASSERT_TRUE(RunUntil([&] { return head->IsEnabled(); }, 3)) << "he does not see the player";
    EXPECT_EQ(head->target.Get(), Player()->PlayerCamera()->Transform().Get());
    Stand({1.4f, 0, 0.8f});
    LookAt(At("/Warden")->Position() + Vector3(0, 1.6f, 0));
    RunFrames(6);
    const Ref<SceneObject> bone = At("/Warden")->FindDescendant("Head");
    ASSERT_TRUE(bone);
    const Vector3 toView = glm::normalize(Player()->PlayerCamera()->Transform()->Position() - bone->Position());
    const Vector3 body = At("/Warden")->Forward();
    EXPECT_GT(glm::dot(glm::normalize(Vector3(toView.x, 0, toView.z)), glm::normalize(Vector3(body.x, 0, body.z))),
              0.8f);
    if (const char* folder = std::getenv("CREWMOOR_SCREENSHOTS")) {
        RunFrames(1);
        Render::SaveScreenshot(std::filesystem::path(folder) / "warden-head-follows.png");
    }
}

// Seen by him in the boiler room's north-west corner, the player runs off east along the north wall; chasing, he runs
// into the plume of steam by the leaking pipe and comes out of it having lost them: back to his round.
TEST_F(WardenMomentsTest, RunningThroughTheSteamHeLosesThePlayer) {
    Scenes::Find<ITarget>()->SetIsVisible(true);
    At("/Warden")->Require<NavMeshAgent>()->Warp({-12.6f, 0, 9.2f});
    RunFrames(2);
    const Vector3 ahead = At("/Warden")->Position() + At("/Warden")->Forward() * 3.0f;
    Stand({ahead.x, 0, ahead.z});
    LookAt(At("/Warden")->Position() + Vector3(0, 1.6f, 0));
    ASSERT_TRUE(RunUntil([&] { return Now() == State::FollowPlayer; }, 4)) << "he does not give chase";
    Stand({-6.3f, 0, 9.4f});
    const Vector3 plume = At("/WardenRounds/SteamPlume")->Position();
    bool inSteam = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            const Vector3 at = At("/Warden")->Position();
            // The plume is 1.2 m across; his capsule reaches into it from 0.4 m further.
            inSteam |= std::abs(at.x - plume.x) < 1.0f && std::abs(at.z - plume.z) < 1.0f;
            return Now() != State::FollowPlayer;
        },
        8))
        << "the chase goes on: he is at " << ToString(At("/Warden")->Position());
    EXPECT_TRUE(inSteam) << "the chase ended before the steam, at " << ToString(At("/Warden")->Position());
    EXPECT_EQ(Now(), State::Patrol);
    if (const char* folder = std::getenv("CREWMOOR_SCREENSHOTS")) {
        Stand({-9.4f, 0, 5.6f}); // across the room, to see him at the plume
        LookAt(plume + Vector3(0, 0.2f, 0));
        RunFrames(2);
        Render::SaveScreenshot(std::filesystem::path(folder) / "warden-lost-in-the-steam.png");
    }
}

} // namespace
} // namespace Testing
