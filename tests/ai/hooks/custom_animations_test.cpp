/*
 * The tests put the Warden's capsule, or a proxy collider, into trigger volumes and follow the
 * staged animation that results: he is brought to a start transform, plays a clip there, and the
 * volume reports that it is done. Counters for clips, steps and sequences, raised by subscriptions
 * in the fixture, let a test wait for a clip to start and then measure time from that moment. The
 * checks after that sit just before and just after the expected end. Some cases are refused, by
 * tag, by a disabled animator or by running, and there the counters must stay still.
 */
#include "ai/behaviours/follow_player.h"
#include "ai/behaviours/patrol.h"
#include "ai/hooks/custom_animations.h"
#include "ai/support/house.h"

namespace Testing {
namespace {

using Tolbarrows::Data::DifficultyMode;
using Tolbarrows::Game::IA::Enemy::Behaviour::State;

/// The Warden in the house's west room, with a panel to work along: a staged sequence whose first step slides him
/// 1.2 m during his 2 s get-up clip and whose second holds the clip 3 s where he stands, and single-step volumes.
const std::string stageYaml = R"(
- name: Warden0
  template: enemies/patrolling_warden
  with: {name: Warden0, start: ../West/W1, minIdle: 1, maxIdle: 2}
- {name: PanelStart, position: [-6.5, 0, -2], rotation: [0, 90, 0]}
- {name: PanelEnd, position: [-5.3, 0, -2], rotation: [0, 90, 0]}
- {name: FarEnd, position: [-4, 0, 2]}
- name: Panel
  components:
    - BoxCollider: {isTrigger: true, size: [1, 2, 1]}
    - EnemyDoAnimationSequenceOnTriggerEnter:
        enemyTag: Enemy
        disableTrigger: true
        animations:
          - {beginInTransform: /PanelStart, animationClips: [models/warden.glb#GetUp], endInTransform: /PanelEnd}
          - {beginInTransform: /PanelStart, animationClips: [models/warden.glb#GetUp], endInTransform: /FarEnd, timeIfLoop: 3}
- name: Boiler
  components:
    - BoxCollider: {isTrigger: true, size: [1, 2, 1]}
    - TaggedEnemyDoAnimationOnTriggerEnter:
        enemyTag: Enemy
        transformWhereDoAnimation: /PanelStart
        clips: [models/warden.glb#GetUp]
        reactionModifierVariableName: disabled
        modifiedClips: [models/warden.glb#Fall]
        checkableEventToAchieve: BoilerStoked
- name: Untagged
  components:
    - BoxCollider: {isTrigger: true, size: [1, 2, 1]}
    - TaggedEnemyDoAnimationOnTriggerEnter: {enemyTag: Cat, transformWhereDoAnimation: /PanelStart, clips: [models/warden.glb#GetUp]}
# A collider that stands for the Warden through its providers.
- name: Proxy
  tag: Enemy
  components:
    - BoxCollider: {size: [0.2, 0.2, 0.2]}
    - EnemyAnimatorProvider: {enemyAnimator: /Warden0}
    - EnemyWalkerProvider: {enemyWalker: /Warden0}
- name: ProviderStage
  components:
    - BoxCollider: {isTrigger: true, size: [1, 2, 1]}
    - EnemyDoAnimationOnTagAnimatorProviderTriggerEnter: {enemyTag: Enemy, transformWhereDoAnimation: /PanelStart, clips: [models/warden.glb#GetUp], animationLoopTime: 0.5}
)";

class CustomAnimationTest : public EngineTest {
protected:
    void SetUp() override {
        Load(HouseYaml(0) + stageYaml);
        Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Medium);
        Resolve<IZonesDataProvider>()->OnStartGame();
        ai = Get<MainEnemyAI>("/Warden0");
        animator = Get<EnemyAnimatorBasic>("/Warden0");
        capsule = Get<CapsuleCollider>("/Warden0");
        sequence = Get<EnemyDoAnimationSequenceOnTriggerEnter>("/Panel");
        // The AI is started before the counters are attached, so a custom clip during the start
        // would not be counted.
        Await(ai->StartAI(source.Token()));
        animator->OnPlayCustomClip.Subscribe(&listener, [this](float) { ++clips; });
        sequence->OnAnimationDone.Subscribe(&listener, [this] { ++steps; });
        sequence->OnAnimationSequenceDone.Subscribe(&listener, [this] { ++sequences; });
    }

    // Positions are flattened before they are compared, so a difference in height does not affect
    // the distances.
    Vector3 Here() const { return Maths::Flattened(At("/Warden0")->Position()); }
    Vector3 Place(const char* path) const { return Maths::Flattened(At(path)->Position()); }

    // Kept as a member so that the source of the token given to StartAI lasts beyond SetUp, for
    // the whole test.
    CancellationSource source;
    Ref<MainEnemyAI> ai;
    Ref<EnemyAnimatorBasic> animator;
    Ref<CapsuleCollider> capsule;
    Ref<EnemyDoAnimationSequenceOnTriggerEnter> sequence;
    int clips = 0;
    int steps = 0;
    int sequences = 0;
};

TEST_F(CustomAnimationTest, AStepSlidesHimOverItsFirstClipAndAHeldStepKeepsHimInPlace) {
    sequence->OnTriggerEnter(*capsule);
    EXPECT_FALSE(Get<BoxCollider>("/Panel")->IsEnabled()) << "the volume plays once";
    // The clip starts once he has got to PanelStart, which takes a varying time. Waiting for the
    // counter makes this moment zero for the runs below.
    ASSERT_TRUE(RunUntil([&] { return clips == 1; }, 5));
    EXPECT_THAT(Here(), IsNear(Place("/PanelStart"), 0.05f));
    // One second is half of the 2 s clip. The loose bounds, 0.3 m from the start and 0.1 m from
    // the end of a 1.2 m slide, show that he is between the two without fixing the shape of the
    // motion.
    Run(1);
    EXPECT_GT(glm::distance(Here(), Place("/PanelStart")), 0.3f) << "under way at half the clip";
    EXPECT_GT(glm::distance(Here(), Place("/PanelEnd")), 0.1f);
    // Now 1.95 s into the clip. At an even pace of 0.6 m/s he would have 0.03 m left, which is
    // inside the 0.05 m tolerance.
    Run(0.95f);
    EXPECT_THAT(Here(), IsNear(Place("/PanelEnd"), 0.05f)) << "at the end as the clip ends";
    // This reaches 2.05 s, just past the clip's end, when the step has to be reported.
    Run(0.1f);
    EXPECT_EQ(steps, 1);

    // The second step begins at PanelStart too, so he has to return there from PanelEnd before
    // clip two can start.
    ASSERT_TRUE(RunUntil([&] { return clips == 2; }, 5));
    // 2.9 s is just short of the 3 s hold. FarEnd, the step's end transform, lies about 4.7 m from
    // PanelStart, so any slide towards it would show clearly.
    Run(2.9f);
    EXPECT_THAT(Here(), IsNear(Place("/PanelStart"), 0.05f)) << "a held clip has no slide";
    EXPECT_EQ(sequences, 0);
    // At 3.1 s the hold is over, and the last step and the whole sequence are reported together.
    Run(0.2f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(sequences, 1);

    // The subscription is made after the sequence, so a waypoint counted here was reached
    // afterwards and proves that his patrol resumed.
    int waypoints = 0;
    Get<Enemy::Behaviour::EnemyPatrolBehaviour>("/Warden0")->OnReachPatrolWaypoint.Subscribe(&listener, [&] {
        ++waypoints;
    });
    EXPECT_TRUE(RunUntil([&] { return waypoints > 0; }, 20)) << "he goes on with his round";
}

TEST_F(CustomAnimationTest, ARefusedStepEndsTheSequenceSilentlyAndLeavesNoSlidePending) {
    // This listener runs in addition to the fixture's step counter. It disables the animator as
    // step one ends, so that step two is refused.
    sequence->OnAnimationDone.Subscribe(&listener, [this] { animator->SetDisabled(true); });
    sequence->OnTriggerEnter(*capsule);
    ASSERT_TRUE(RunUntil([&] { return steps == 1; }, 8));
    // A second is allowed for anything late. Neither a second step nor the end of the sequence may
    // be reported, since listeners would take it for success.
    Run(1);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(sequences, 0);
    EXPECT_EQ(clips, 1) << "the refused step started no clip";

    animator->SetDisabled(false);
    const Vector3 before = Here();
    // The refused step would have ended at FarEnd. A new clip is played outside any sequence to
    // see whether that target was kept; it is detached because it needs the frames that RunUntil
    // steps below.
    Detach(animator->PlayCustomAnimation(
        {Ref<AnimationClip>(At("/Warden0")->Require<EnemyAnimatorBasic>()->CurrentClip())}, false));
    ASSERT_TRUE(RunUntil([&] { return clips == 2; }, 3));
    // Long enough for a 2 s slide to complete, had one been left over.
    Run(2.5f);
    EXPECT_THAT(Here(), IsNear(before, 0.05f)) << "a later clip does not slide him to the refused step's end";
}

TEST_F(CustomAnimationTest, ARunningWardenIsNotStagedAndTheVolumeStaysArmed) {
    ai->ChangeBehaviour(State::FollowPlayer);
    // The walker may take some frames to start running after the behaviour changes, and the
    // refusal depends on the running.
    ASSERT_TRUE(RunUntil([&] { return Get<EnemyWalkerNavigation>("/Warden0")->IsRunning(); }, 5));
    sequence->OnTriggerEnter(*capsule);
    Run(0.5f);
    EXPECT_EQ(clips, 0);
    // The panel has disableTrigger set, yet a refused entry must not use it up; the second entry
    // below relies on that.
    EXPECT_TRUE(Get<BoxCollider>("/Panel")->IsEnabled());

    ai->ChangeBehaviour(State::Patrol);
    ASSERT_TRUE(RunUntil([&] { return !Get<EnemyWalkerNavigation>("/Warden0")->IsRunning(); }, 5));
    sequence->OnTriggerEnter(*capsule);
    EXPECT_TRUE(RunUntil([&] { return clips == 1; }, 5));
}

TEST_F(CustomAnimationTest, ASingleStepPlaysItsVariantWhileTheBoolIsSetAndAchievesItsEventOnlyWhenDone) {
    const auto events = Resolve<ICheckableEventsProvider>();
    // This volume looks for the tag Cat, while the Warden is tagged Enemy.
    Get<TaggedEnemyDoAnimationOnTriggerEnter>("/Untagged")->OnTriggerEnter(*capsule);
    Run(0.5f);
    EXPECT_EQ(clips, 0) << "another tag";

    // The boiler names this bool as its modifier, so it takes the clip from modifiedClips, Fall,
    // in place of GetUp.
    Get<::Engine::Animator>("/Warden0")->SetBool("disabled", true);
    int done = 0;
    const auto boiler = Get<TaggedEnemyDoAnimationOnTriggerEnter>("/Boiler");
    boiler->OnAnimationDone.Subscribe(&listener, [&] { ++done; });
    boiler->OnTriggerEnter(*capsule);
    ASSERT_TRUE(RunUntil([&] { return clips == 1; }, 5));
    EXPECT_EQ(animator->CurrentClip()->AssetName(), "Fall");
    // The flag has to wait for the end of the clip, since level logic hung on it would otherwise
    // run while he is still at work.
    EXPECT_FALSE(events->GetCheckableEvent("BoilerStoked")->Achieved());
    ASSERT_TRUE(RunUntil([&] { return done == 1; }, 3));
    EXPECT_TRUE(events->GetCheckableEvent("BoilerStoked")->Achieved());
}

TEST_F(CustomAnimationTest, AProviderVolumeStagesTheWardenFromAnotherCollider) {
    int done = 0;
    const auto stage = Get<EnemyDoAnimationOnTagAnimatorProviderTriggerEnter>("/ProviderStage");
    stage->OnAnimationDone.Subscribe(&listener, [&] { ++done; });
    // The proxy box has the tag but no animator or walker of its own; its two provider components
    // lead to the Warden, who is the one to move.
    stage->OnTriggerEnter(*Get<BoxCollider>("/Proxy"));
    ASSERT_TRUE(RunUntil([&] { return clips == 1; }, 5));
    // The loop time is 0.5 s: at 0.45 s he is still held, and at 0.55 s the end has been reported.
    Run(0.45f);
    EXPECT_EQ(done, 0);
    Run(0.1f);
    EXPECT_EQ(done, 1) << "held for the loop time, not the clip's 2 s";
}

} // namespace
} // namespace Testing
