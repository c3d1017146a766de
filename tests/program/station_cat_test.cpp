// The station cat and what the Warden carries, on the shipped level from the launcher: the cat keeps to its spot, is
// started by nobody but itself and counted as an enemy by neither the starter nor the playtest bot; the chase flags
// move its spot and a stroke steps its rests on. The spare key on his belt is out of reach until he is down, and then
// opens the store's back door; a bottle broken at his feet makes him drop his lantern, which lies on the floor lit.

#include "session_world.h"

#include "ai/behaviours/npc.h"
#include "ai/brain/basic_ai.h"
#include "ai/hooks/character_hooks.h"
#include "app/session/enemies_starter.h"
#include "environment/api/hit_contracts.h"
#include "environment/api/noise.h"
#include "interaction/api/door_component.h"
#include "interaction/api/interactable.h"
#include "interaction/api/selection.h"
#include "interaction/api/weapons.h"
#include "platform/animation/animator.h"
#include "platform/render/light.h"
#include "platform/render/render.h"
#include "player/api/hands.h"

#include <filesystem>

namespace Testing {
namespace {

using Tolbarrows::Game::EnemiesStarter;
using Tolbarrows::Game::Environment::IElectrocutable;
using Tolbarrows::Game::Environment::Noise::INoiseManager;
using Tolbarrows::Game::Environment::Noise::NoiseIntensity;
using Tolbarrows::Game::IA::Enemy::MainEnemyAI;
using Tolbarrows::Game::IA::Enemy::RestingNPCAnimationPlayer;
using Tolbarrows::Game::IA::Enemy::Behaviour::NPCPatrolToSingleDestinationBehaviour;
using Tolbarrows::Game::IA::Enemy::Behaviour::State;
using Tolbarrows::Game::Interaction::IInteractable;
using Tolbarrows::Game::Interaction::InteractableOpenClose;
using Tolbarrows::Game::Interaction::ISelectable;

class StationCatTest : public RealSessionTest {
protected:
    void SetUp() override {
        Launch();
        AnswerTheAge();
        StartGame("Easy");
        ASSERT_EQ(level, "Waterworks");
        // Out of sight in the yard, so that nobody chases or bolts.
        Stand({-12, 0, -10});
        Scenes::Find<Tolbarrows::Game::IA::Enemy::ITarget>()->SetIsVisible(false);
        cat = Get<MainEnemyAI>("/Cat");
    }
    auto Event(const char* name) { return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name); }
    bool Resting() const { return cat->EnemyBehaviour() && cat->EnemyBehaviour()->MyState() == State::Rest; }
    float FromSpot(const char* spot) const {
        return glm::distance(Maths::Flattened(At("/Cat")->Position()), Maths::Flattened(At(spot)->Position())) +
               std::abs(At("/Cat")->Position().y - At(spot)->Position().y);
    }
    /// What the interaction button does on what the centre of the view selects.
    void Use() {
        const Ref<ISelectable> selected = Player()->ItemsSelector()->ItemSelected();
        ASSERT_TRUE(selected) << "nothing is aimed at";
        const auto interactor = Player()->ItemsInteractor();
        interactor->SetCurrentInteractable(selected->Interactable());
        interactor->SetCurrentGrabbable(selected->Grabbable());
        Detach(interactor->DoInteract({}));
        RunFrames(3);
    }

    /// With CREWMOOR_SCREENSHOTS set, the view from a little way off, kept there to look at.
    void Keep(const std::string& name, Vector3 from) {
        if (const char* folder = std::getenv("CREWMOOR_SCREENSHOTS")) {
            Stand(from);
            LookAt(At("/Cat")->Position() + Vector3(0, 0.2f, 0));
            Run(0.5f);
            Render::SaveScreenshot(std::filesystem::path(folder) / (name + ".png"));
        }
    }

    Ref<MainEnemyAI> cat;
};

TEST_F(StationCatTest, NobodyButItselfStartsTheCatAndNeitherTheStarterNorTheBotCountsItAnEnemy) {
    const auto starter = Scenes::Find<EnemiesStarter>();
    ASSERT_TRUE(starter);
    EXPECT_FALSE(starter->Enemies().Contains(At("/Cat")));
    EXPECT_TRUE(starter->Enemies().Contains(At("/Warden")));
    EXPECT_TRUE(HuntingWalkers().Contains(At("/Warden"))) << "the bot's enemies";
    EXPECT_FALSE(HuntingWalkers().Contains(At("/Cat"))) << "the bot's enemies";
    EXPECT_EQ(At("/Cat")->GetLayer(), Layer::Named("Enemy")) << "it blocks no ray of sight";

    EXPECT_TRUE(cat->IsRunning());
    ASSERT_TRUE(RunUntil([&] { return Resting(); }, 3)) << "it lies curled up at its spot";
    EXPECT_LT(FromSpot("/CatSpots/Stove"), 0.6f);
    Run(1);
    EXPECT_EQ(At("/Cat")->Require<::Engine::Animator>()->CurrentStateName(0), "Curl");
    Keep("cat-at-the-stove", {-6.2f, 0, 6.6f});

    // When the Warden's are stopped, as at a catch, the cat's brain goes on.
    starter->StopEnemies();
    RunFrames(3);
    EXPECT_FALSE(Get<MainEnemyAI>("/Warden")->IsRunning());
    EXPECT_TRUE(cat->IsRunning());
}

TEST_F(StationCatTest, AChaseSendsItUnderTheBedWhenANoiseStirsItAndTheEndOfTheChaseBackToTheStove) {
    const auto patrol = Get<NPCPatrolToSingleDestinationBehaviour>("/Cat");
    ASSERT_TRUE(RunUntil([&] { return Resting(); }, 30));
    Event("ChaseStarted")->Achieve();
    EXPECT_EQ(patrol->WayPointDestination(), Get<ZoneWaypointData>("/CatSpots/UnderBed"));
    Run(2);
    EXPECT_TRUE(Resting()) << "only a noise gets it up";
    Resolve<INoiseManager>()->AddNoise(At("/Cat")->Position() + Vector3(1, 0, 0), NoiseIntensity::Strong);
    ASSERT_TRUE(RunUntil([&] { return Resting() && FromSpot("/CatSpots/UnderBed") < 0.8f; }, 90))
        << "it stands at " << ToString(At("/Cat")->Position());
    Keep("cat-under-the-bed", {-11.6f, 3.4f, 16.4f});

    Event("ChaseEnded")->Achieve();
    Resolve<INoiseManager>()->AddNoise(At("/Cat")->Position() + Vector3(1, 0, 0), NoiseIntensity::Strong);
    ASSERT_TRUE(RunUntil([&] { return Resting() && FromSpot("/CatSpots/Stove") < 0.8f; }, 90))
        << "it stands at " << ToString(At("/Cat")->Position());
}

TEST_F(StationCatTest, StrokedItKneadsAndPurrsAndItsRestsStepOnUntilTheWardenCatchesSomeone) {
    const auto rests = Get<RestingNPCAnimationPlayer>("/Cat");
    ASSERT_TRUE(RunUntil([&] { return Resting(); }, 30));
    ASSERT_NO_FATAL_FAILURE(Approach(At("/Cat"), At("/Cat")->Position() + Vector3(0, 0.2f, 0), {0.7f, 1.0f}));
    Use();
    EXPECT_TRUE(Event("CatStroked")->Achieved());
    EXPECT_EQ(At("/Cat")->Require<::Engine::Animator>()->CurrentStateName(0), "Knead");
    EXPECT_EQ(rests->CurrentProgress(), 1) << "next time it rests it washes";
    Event("CaughtByWarden")->Achieve();
    EXPECT_EQ(rests->CurrentProgress(), 0) << "after a catch it curls up again";
}

TEST_F(StationCatTest, TheSpareKeyIsTakenOnlyWhileTheWardenIsDownAndOpensTheStoresBackDoor) {
    const Ref<SceneObject> key = At("/Warden")->FindDescendant("SpareKey");
    ASSERT_TRUE(key);
    EXPECT_FALSE(key->Require<IInteractable>()->Enabled()) << "while he walks";
    Detach(Get<IElectrocutable>("/Warden")->Electrocute());
    ASSERT_TRUE(RunUntil([&] { return key->Require<IInteractable>()->Enabled(); }, 2)) << "while he is down";
    ASSERT_NO_FATAL_FAILURE(Approach(key, key->Position(), {0.6f, 0.9f}));
    Use();
    ASSERT_TRUE(RunUntil([&] { return Player()->ItemsGrabber()->CarryingItem(); }, 3));
    EXPECT_EQ(ObjectOf(Player()->ItemsGrabber()->CurrentItem()), key);

    // The store's back door, from the boiler room.
    const auto door = Get<InteractableOpenClose>("/Doors/StoreBarred/Door");
    ASSERT_FALSE(door->IsOpen());
    ASSERT_NO_FATAL_FAILURE(Approach(At("/Doors/StoreBarred/Door"), {-10, 1.1f, 10}, {0.8f, 1.1f}));
    Use();
    EXPECT_TRUE(RunUntil([&] { return door->IsOpen(); }, 3));
}

TEST_F(StationCatTest, ABottleBrokenAtHisFeetMakesTheWardenDropHisLanternWhichLiesOnTheFloorStillLit) {
    const Ref<SceneObject> warden = At("/Warden");
    const Ref<SceneObject> lantern = warden->FindDescendant("Lantern");
    ASSERT_TRUE(lantern);
    Run(3);
    Resolve<INoiseManager>()->AddNoise(warden->Position() + Vector3(0.6f, 0.2f, 0), NoiseIntensity::Strong);
    RunFrames(3);
    EXPECT_FALSE(lantern->IsChildOf(*warden));
    Run(2);
    // Its origin is at the bail, 0.42 m over its base.
    EXPECT_LT(lantern->Position().y, 0.5f) << "on the floor";
    const Ref<Light> flame = lantern->FindChild("Flame")->Require<Light>();
    EXPECT_TRUE(flame->IsActiveAndEnabled()) << "still lit";
    if (const char* folder = std::getenv("CREWMOOR_SCREENSHOTS")) {
        Stand(lantern->Position() + Vector3(1.5f, -lantern->Position().y, 1.5f));
        LookAt(lantern->Position());
        Run(0.5f);
        Render::SaveScreenshot(std::filesystem::path(folder) / "lantern-on-the-floor.png");
    }
}

} // namespace
} // namespace Testing
