// The Warden's staged moments on the shipped level, from the launcher: at the hall's gauges his logbook is in his
// hand while he writes, and then a page of it lies on the panel's ledge; at the quarters' table he eats his supper
// and dozes on, nodding, until a noise gets him up. With CREWMOOR_SCREENSHOTS set, each moment is kept to look at.

#include "session_world.h"

#include "ai/abilities/walker.h"
#include "ai/brain/basic_ai.h"
#include "environment/api/noise.h"
#include "platform/animation/animator.h"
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

} // namespace
} // namespace Testing
