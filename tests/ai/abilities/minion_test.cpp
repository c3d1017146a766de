/*
 * Checks a minion's reaction to first seeing the player, its retry of a walk refused by a shock,
 * its clip sounds, and the sleep cycle of a Warden with narcolepsy. Minion tests call Start, which
 * builds the scene from a list of clip conditions and a difficulty and then initialises the life
 * state before the animator. The narcolepsy fixture does the like in its set-up and counts the
 * disabler's notices as falling asleep and waking. The tests then run the clock to just before and
 * just after an expected moment.
 */
#include "ai/abilities/minion_animator.h"
#include "ai/abilities/walker.h"
#include "ai/damage/hitter.h"
#include "ai/damage/killable.h"
#include "ai/damage/narcolepsy.h"
#include "ai/support/kennel_world.h"
#include "environment/api/hit_contracts.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::IA::Enemy::Abilities;
using Tolbarrows::Data::DifficultyMode;

/// A shock that the test switches on and off.
class StandInShock final : public Component, public virtual Tolbarrows::Game::Environment::IElectrocutable {
public:
    COMPONENT(StandInShock, Component);
    bool electrocuted = false;
    bool Electrocuted() const override { return electrocuted; }
    // Neither call touches the flag, so the test alone decides when the minion counts as shocked.
    Task<> Electrocute() override { co_return; }
    Task<> Electrocute(float) override { co_return; }
};

/// A minion on the Warden's body: it stamps (1.2 s) and, only while dozing, starts back (0.9 s).
std::string MinionYaml(const std::string& conditions) {
    // Only the middle part goes through Format, where doubled braces stand for single ones and {0}
    // takes the conditions. The yard and the player are joined on outside it, since their single
    // braces would be read as fields.
    return yardYaml +
           Format(R"(
- name: Minion
  layer: Enemy
  model: models/warden.glb
  components:
    - NavMeshAgent: {{speed: 1, angularSpeed: 240, stoppingDistance: 0.2}}
    - CapsuleCollider: {{center: [0, 0.9, 0], radius: 0.3, height: 1.8}}
    - EnemyWalkerNavigation: {{agent: ., capsuleCollider: ., minDistanceToReachTarget: 0.6, walkSpeed: 1, runSpeed: 3}}
    - Animator: {{controller: data/warden_animator}}
    - MinionsAnimatorAbility:
        animator: .
        killPosition: .
        enemyCapsuleCollider: .
        seePlayerReactionClips: [models/warden.glb#Stamp, models/warden.glb#Startle]
        clipConditions: {0}
        hitPlayerSoundName: Growl
    - KillableEnemy
    - EnemyDisabler
    - StandInShock
)",
                  conditions) +
           PlayerYaml({0, 0, -10});
}

class MinionTest : public EngineTest {
protected:
    // Not a SetUp, because the parameterised tests choose the conditions and the mode. Each test
    // must call it first; the references below are empty until then.
    void Start(const std::string& conditions = "['', dozing]", DifficultyMode mode = DifficultyMode::Medium) {
        Load(MinionYaml(conditions));
        Resolve<ISettings>()->SetDifficultyMode(mode);
        minion = Get<MinionsAnimatorAbility>("/Minion");
        walker = Get<EnemyWalkerNavigation>("/Minion");
        killable = Get<KillableEnemy>("/Minion");
        killable->Init({});
        minion->Init(walker);
        minion->OnPlayCustomClip.Subscribe(&listener, [this](float) { ++customClips; });
    }
    // Returns the board's own list, so each call shows all noises added so far.
    const std::vector<NoiseIntensity>& Noises() { return Resolve<INoiseManager>().As<NoiseBoard>()->added; }
    std::string State() { return minion->Animator()->CurrentStateName(); }

    Ref<MinionsAnimatorAbility> minion;
    Ref<EnemyWalkerNavigation> walker;
    Ref<KillableEnemy> killable;
    int customClips = 0;
};

struct FirstSight {
    const char* conditions;
    DifficultyMode mode;
    // Length of all the clips expected to play, one after another.
    float clipsSeconds;
    std::size_t alarms;
};

class MinionFirstSightTest : public MinionTest, public testing::WithParamInterface<FirstSight> {};

TEST_P(MinionFirstSightTest, ItPlaysTheClipsWhoseConditionHoldsThenGivesTheAlarmAndRuns) {
    const FirstSight& test = GetParam();
    Start(test.conditions, test.mode);
    int ends = 0;
    minion->seeplayerReactionEnds.Subscribe(&listener, [&] { ++ends; });
    Detach(minion->SeePlayerReaction({}));
    RunFrames(2);
    EXPECT_EQ(State(), "Stamp");
    // Stops about 0.1 s before the clips end; the 0.2 s run below then crosses the end. The alarm
    // and the end event must both fall in that gap.
    Run(test.clipsSeconds - 0.1f);
    EXPECT_TRUE(Noises().empty()) << "not before the clips end";
    EXPECT_EQ(ends, 0);
    Run(0.2f);
    EXPECT_EQ(Noises().size(), test.alarms);
    // On Ghost no alarm is given and the list is empty, so it must not be indexed. The end event
    // and the run still follow.
    if (test.alarms)
        EXPECT_EQ(Noises()[0], NoiseIntensity::Alarm);
    EXPECT_EQ(ends, 1);
    RunFrames(2);
    EXPECT_TRUE(walker->Walking());
    EXPECT_TRUE(walker->IsRunning());
}

// The minion is not dozing, so in the first two cases only the stamp plays, 1.2 s. In the third
// both clips play: 1.2 + 0.9 = 2.1 s.
INSTANTIATE_TEST_SUITE_P(Cases, MinionFirstSightTest,
                         testing::Values(FirstSight{"['', dozing]", DifficultyMode::Medium, 1.2f, 1},
                                         FirstSight{"['', dozing]", DifficultyMode::Ghost, 1.2f, 0},
                                         // One condition fewer than clips: every clip plays.
                                         FirstSight{"['']", DifficultyMode::Easy, 2.1f, 1}));

class MinionDeathTest : public MinionTest, public testing::WithParamInterface<bool> {};

TEST_P(MinionDeathTest, ADeathDuringTheFirstClipSkipsTheRestAndTheWalkButNotTheAlarm) {
    const bool playerDies = GetParam();
    Start();
    Detach(minion->SeePlayerReaction({}));
    // Well inside the 1.2 s stamp, so the death falls in the middle of the first clip.
    Run(0.5f);
    if (playerDies)
        Get<StandInPlayer>("/Player")->alive = false;
    else
        killable->SetIsAlive(false);
    // At 1.5 s the stamp's time is over, and exactly one alarm must have been given.
    Run(1);
    EXPECT_EQ(Noises().size(), 1u) << "the alarm is still given";
    // Leaves time for a walk that was wrongly started late to show itself.
    Run(2);
    EXPECT_NE(State(), "Startle");
    EXPECT_FALSE(walker->Walking());
}

INSTANTIATE_TEST_SUITE_P(PlayerOrMinion, MinionDeathTest, testing::Bool());

TEST_F(MinionTest, AnElectrocutedMinionTriesToWalkOnceMoreAfterATenthOfASecond) {
    Start();
    const auto shock = Get<StandInShock>("/Minion");
    shock->electrocuted = true;
    minion->StartWalking(false);
    // Half of the 0.1 s before the retry. The shock is over when the retry comes, and the walk
    // starts.
    Run(0.05f);
    shock->electrocuted = false;
    Run(0.1f);
    EXPECT_TRUE(walker->Walking()) << "the shock ended before the retry";

    minion->StopWalking();
    shock->electrocuted = true;
    minion->StartWalking(false);
    // Here the shock outlasts the retry. It is cleared afterwards and a whole second passes, which
    // shows that there is no second retry.
    Run(0.2f);
    shock->electrocuted = false;
    Run(1);
    EXPECT_FALSE(walker->Walking()) << "still shocked at the retry: it gave up";

    // The shock is already off, so death alone refuses both forms of StartWalking.
    killable->SetIsAlive(false);
    minion->StartWalking(false);
    minion->StartWalking();
    Run(0.2f);
    EXPECT_FALSE(walker->Walking()) << "a dead minion walks nowhere";
}

TEST_F(MinionTest, ItsClipEventsGrowlAndFallWithTheSoundsOfTheFall) {
    Start();
    minion->AnimationHitPlayerSound();
    minion->FallSound();
    // Comparing the whole list fixes the order and rules out further sounds. "Growl" is the
    // hitPlayerSoundName from the YAML; the fall's sound is not set there.
    EXPECT_EQ(Resolve<IAudioProvider>().As<RecordingAudio>()->played,
              (std::vector<std::string>{"Growl", "ChickenFall"}));
}

/// The Warden with narcolepsy: he falls where he stands.
const std::string sleeperYaml = yardYaml + R"(
- name: Warden
  template: enemies/warden
  components:
    - MinionNarcolepsyBehaviour:
        narcolepsyClip: models/warden.glb#Fall
        enemyAnimatorAbility: .
        enemyDisabler: .
        enemyTemporarilyDisabler: .
)" + PlayerYaml({0, 0, -10});

class NarcolepsyTest : public EngineTest {
protected:
    void SetUp() override {
        Load(sleeperYaml);
        Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Medium);
        narcolepsy = Get<MinionNarcolepsyBehaviour>("/Warden");
        animator = Get<EnemyAnimatorAbility>("/Warden");
        Get<KillableEnemy>("/Warden")->Init({});
        animator->Init(Get<EnemyWalkerNavigation>("/Warden"));
        // `sleeps` counts every disabling of the Warden, whatever its cause, so a hit raises it as
        // well.
        Get<EnemyDisabler>("/Warden")->OnDisableAI.Subscribe(&listener, [this] { ++sleeps; });
        Get<EnemyDisabler>("/Warden")->OnEnableAI.Subscribe(&listener, [this] { ++wakes; });
    }

    Ref<MinionNarcolepsyBehaviour> narcolepsy;
    Ref<EnemyAnimatorAbility> animator;
    int sleeps = 0;
    int wakes = 0;
};

TEST_F(NarcolepsyTest, SixtySecondsAwakeThenThirtyAsleepWhereItStandsAndAgain) {
    Run(59.8f);
    EXPECT_EQ(sleeps, 0);
    // With the 59.8 s already run, this places the first sleep between 59.8 and 60.2 s.
    ASSERT_TRUE(RunUntil([&] { return sleeps == 1; }, 0.4f));
    EXPECT_TRUE(animator->Disabled());
    // The count rests during sleep and starts anew on waking; it does not run on underneath.
    EXPECT_FALSE(narcolepsy->Counting());
    RunFrames(1);
    // The Warden's own controller lets him up at once from the fall; a minion's holds its sleep.
    EXPECT_EQ(animator->Animator()->CurrentStateName(), "Fall");
    // Still asleep after 29.5 s; the wake must follow within the next two.
    Run(29.5f);
    EXPECT_EQ(wakes, 0);
    ASSERT_TRUE(RunUntil([&] { return wakes == 1; }, 2));
    EXPECT_TRUE(narcolepsy->Counting());
    EXPECT_NEAR(narcolepsy->NextSleepTime(), 60, 0.1f);
    // 59.5 s after waking there is no new sleep; one second later, at 60.5 s, there is.
    Run(59.5f);
    EXPECT_EQ(sleeps, 1);
    Run(1);
    EXPECT_EQ(sleeps, 2);
}

TEST_F(NarcolepsyTest, ADeadlyHitStopsTheCountAndTheReturnStartsTheFullMinute) {
    // Uses up 40 of the 60 seconds. Had the count merely paused, sleep would come about 20 s after
    // the return, and the 59 s run below would catch it.
    Run(40);
    Detach(Get<EnemyHitter>("/Warden")->GetDeadlyHit(true, "", 5));
    RunFrames(2);
    EXPECT_FALSE(narcolepsy->Counting());
    ASSERT_TRUE(RunUntil([&] { return wakes == 1; }, 30));
    EXPECT_TRUE(narcolepsy->Counting());
    Run(59);
    EXPECT_EQ(sleeps, 1) << "only the hit's own";
    Run(1.5f);
    EXPECT_EQ(sleeps, 2);
}

TEST_F(NarcolepsyTest, ASleepEndingWhileThePlayerIsDeadWaitsForTheNextLife) {
    Run(60.5f);
    Get<StandInPlayer>("/Player")->alive = false;
    // Longer than the 30 s sleep, yet no wake is reported and no new count begins while the player
    // is dead.
    Run(40);
    EXPECT_EQ(wakes, 0);
    EXPECT_FALSE(narcolepsy->Counting());
    Get<StandInPlayer>("/Player")->alive = true;
    // The player is alive again before the new day is announced, and the announcement restarts the
    // count without a frame being run.
    Resolve<IGameProgressService>()->OnStartNewDay();
    EXPECT_TRUE(narcolepsy->Counting());

    narcolepsy->EnableComponent(false);
    // Ten seconds switched off take nothing from the time, which reads 60 again on enabling.
    Run(10);
    narcolepsy->EnableComponent(true);
    EXPECT_NEAR(narcolepsy->NextSleepTime(), 60, 1e-3f) << "enabling starts the full time again";
}

} // namespace
} // namespace Testing
