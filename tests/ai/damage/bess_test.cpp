/*
 * Runs the Bess template with her kennel and bowl in a loaded scene and checks what comes of three
 * situations: seeing the player, napping by the kennel, and reaching the dosed bowl. SetUp loads
 * the scene and initialises her life and animator by hand; each test then places her, lets game
 * time pass and reads the resulting state. Sounds and noises are read from recording services.
 */
#include "ai/abilities/minion_animator.h"
#include "ai/abilities/walker.h"
#include "ai/damage/capture.h"
#include "ai/damage/killable.h"
#include "ai/damage/narcolepsy.h"
#include "ai/support/kennel_world.h"
#include "ai/zones/zones.h"
#include "interaction/api/interactable_component.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::IA::Enemy::Abilities;
using Tolbarrows::Data::DifficultyMode;

/// What the bowl's refusal line and her zone detector need besides.
class BessBindings final : public Installer {
public:
    COMPONENT(BessBindings, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<IZonesDataProvider>().ToNewComponent<ZonesDataProvider>();
        container.Bind<ICanvasRoot>().To<NoCanvas>();
        container.Bind<ILocalizationService>().To<NoTexts>();
    }
};

/// The shipped Bess, her kennel and her bowl in an empty yard; her brain is not started, so the test works her parts.
const std::string yardWithBessYaml = yardYaml + R"(
- {name: Zones, components: [BessBindings]}
- {name: Round, children: [{name: A, position: [2, 0, 2], components: [ZoneWaypointData]}, {name: B, position: [-2, 0, 2], components: [ZoneWaypointData]}]}
- name: Bess
  template: creatures/bess
  position: [0, 0, 6]
  with: {start: /Round/A, round: [/Round/A, /Round/B], calm: template:creatures/bess_calm}
- {name: Kennel, template: creatures/kennel, position: [0, 0, 0]}
- {name: Bowl, template: creatures/dog_bowl, position: [4, 0, 4]}
)" + PlayerYaml({0, 0, -10});

class BessTest : public EngineTest {
protected:
    void SetUp() override {
        // Loading comes first because the lookups below need the scene's objects and services.
        Load(yardWithBessYaml);
        Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Easy);
        bess = Get<MinionsAnimatorAbility>("/Bess");
        Get<KillableEnemy>("/Bess")->Init({});
        bess->Init(Get<EnemyWalkerNavigation>("/Bess"));
    }
    // Counts exact name matches among the recorded sounds; a sound that was not played gives 0.
    int Played(const char* name) {
        return static_cast<int>(std::ranges::count(Resolve<IAudioProvider>().As<RecordingAudio>()->played, name));
    }

    Ref<MinionsAnimatorAbility> bess;
};

TEST_F(BessTest, SeeingThePlayerSheBarksThenGivesTheAlarm) {
    Detach(bess->SeePlayerReaction({}));
    RunFrames(2);
    EXPECT_EQ(bess->Animator()->CurrentStateName(), "Bark");
    Run(1.3f);
    // Compares the whole list, so a second alarm or a noise of another intensity fails too.
    EXPECT_EQ(Resolve<INoiseManager>().As<NoiseBoard>()->added, std::vector<NoiseIntensity>{NoiseIntensity::Alarm});
}

TEST_F(BessTest, SheNapsWhereSheStandsAndTheKennelGateTakesHerIntoThePen) {
    At("/Bess")->SetPosition(At("/Kennel/Mouth")->Position() + Vector3(0.5f, -0.4f, 0));
    Run(61);
    EXPECT_FALSE(Get<MinionNarcolepsyBehaviour>("/Bess")->Counting());
    EXPECT_TRUE(bess->Disabled()) << "asleep";
    // Either state passes, so the check does not depend on how far the lying down has got.
    EXPECT_TRUE(bess->Animator()->IsInState("LieDown") || bess->Animator()->IsInState("Nap"));

    // Awaited, so the capture checks below run after the lever's interaction has ended.
    Await(Get<Interactable>("/Kennel/Lever")->Interact({}));
    EXPECT_TRUE(Get<Capturable>("/Bess")->Captured());
    EXPECT_THAT(Maths::Flattened(At("/Bess")->Position()),
                IsNear(Maths::Flattened(At("/Kennel/Pen")->Position()), 0.1f));
    EXPECT_FALSE(Get<Interactable>("/Kennel/Lever")->Enabled()) << "the lever is spent";
    // The path starts at the root, so the latch is looked up outside the kennel.
    EXPECT_FALSE(At("/Latch")->Parent()) << "the latch dropped";
    Run(0.5f);
    EXPECT_THAT(At("/Kennel/Gate")->LocalEulerAngles(), IsNear(Vector3(0), 0.5f)) << "the gate is shut";
    EXPECT_EQ(Played("GateClose"), 1);
    const auto penned = Resolve<ICheckableEventsProvider>()->GetCheckableEvent("BessPenned");
    // The event may come up to a second later than the shut gate.
    EXPECT_TRUE(RunUntil([&] { return penned->Achieved(); }, 1)) << "for route 1's mission";
}

TEST_F(BessTest, TheDosedBowlCalmsHerWhenSheComesToIt) {
    // The cure is made active before she is moved, so the bowl is already dosed when she arrives.
    At("/Bowl/Cure")->SetActive(true);
    At("/Bess")->SetPosition(At("/Bowl")->Position());
    Run(1);
    EXPECT_FALSE(At("/Bess")->ActiveSelf());
    // Counts over the roots of all scenes and expects exactly one, so a calm Bess spawned twice
    // fails as well as none.
    int calm = 0;
    for (const Ref<SceneObject>& root : Scenes::AllRoots())
        if (root->Name() == "BessCalm")
            ++calm;
    EXPECT_EQ(calm, 1);
}

} // namespace
} // namespace Testing
