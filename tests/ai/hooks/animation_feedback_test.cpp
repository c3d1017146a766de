/*
 * Checks the gestures and side effects that Wardens show in answer to events: stopping, noises,
 * sightings, a given-up chase and a used lever. The events are mostly raised directly on the
 * component that owns them, so a test needs no real walk, noise or chase. Plain states are read by
 * name from the animator's first layer, while clips played on the first Warden are counted through
 * OnPlayCustomClip. Both AIs are started first, so the hooks act on Wardens who are already on
 * patrol.
 */
#include "ai/abilities/hearing.h"
#include "ai/abilities/sight.h"
#include "ai/behaviours/follow_player.h"
#include "ai/hooks/animation_feedback.h"
#include "ai/support/house.h"
#include "interaction/api/interactable_component.h"
#include "platform/physics/rigidbody.h"

namespace Testing {
namespace {

using Tolbarrows::Data::DifficultyMode;

/// Two Wardens in the house. The first carries the body language of the level: a gesture on stopping unless he is in
/// a shock, a start at a close noise, a lantern he drops, his head that turns to the camera and an idle variant. The
/// second makes a gesture for each of his other stops. A lever plays his get-up when used.
const std::string gesturesYaml = R"(
- name: Warden0
  template: enemies/patrolling_warden
  with: {name: Warden0, start: ../West/W1, minIdle: 1, maxIdle: 2}
  components:
    - PlayAnimationOnStopWalkingWithAnimationConditions: {playAnimationClips: [Fall], animationConditions: [Shock, Trapped]}
    - EnemyDoAnimationOnHearNoise: {clips: [models/warden.glb#GetUp], distanceToDoAnimation: 1}
    - EnemyDropObjectOnHearNoise: {objectToDrop: Lantern, objectToDropRigibody: Lantern}
    - HeadLookBehaviour: {lookAt: HeadBone, seeTarget: ., enemyDisabler: .}
    - EnemyIdleWithRandomAnimatorParameter: {parameterName: getUpVariant, animationsCount: 3, animator: ., enemyWalker: .}
    - PlayAnimationOnStopFollowingPlayer: {animationClips: [models/warden.glb#GetUp]}
  children:
    - name: Lantern
      position: [0.3, 0.8, 0]
      components: [{Rigidbody: {isKinematic: true}}, {BoxCollider: {size: [0.2, 0.3, 0.2]}}]
    - {name: HeadBone, position: [0, 1.7, 0], components: [HeadLookAt]}
- name: Warden1
  template: enemies/patrolling_warden
  with: {name: Warden1, start: ../East/E1, minIdle: 1, maxIdle: 2}
  components:
    - PlayAnimationOnStopWalking: {animationNames: [Climb]}
    - PlayAnimationOnSeePlayer: {animationNames: [Crouch]}
    - PlayAnimationOnInteract: {animationNames: [Trapped]}
- name: Lever
  components:
    - Interactable
    - PlayAnimationClipOnInteract: {clip: models/warden.glb#GetUp, animator: /Warden1}
    - PlayAnimatorOnInteract: {animName: Fall, animator: /Warden0}
)";

class AnimationFeedbackTest : public EngineTest {
protected:
    void SetUp() override {
        Load(HouseYaml(0) + gesturesYaml);
        Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Medium);
        Resolve<IZonesDataProvider>()->OnStartGame();
        ai = Get<MainEnemyAI>("/Warden0");
        Await(ai->StartAI(source.Token()));
        Await(Get<MainEnemyAI>("/Warden1")->StartAI(source.Token()));
        // Subscribed after both AIs have started, so clips played during the start are not
        // counted. The second Warden's clips are not counted at all.
        Get<EnemyAnimatorBasic>("/Warden0")->OnPlayCustomClip.Subscribe(&listener, [this](float) { ++clips; });
    }

    std::string State(const char* warden) const { return Get<::Engine::Animator>(warden)->CurrentStateName(0); }
    /// A noise that the Warden hears, `metres` to his side.
    void NoiseAside(float metres) {
        // The place is taken from where he stands now, so the distance is right even after he has
        // walked. Raising the event directly leaves out the question whether he could hear it.
        Get<EnemyListenNoiseAbility>("/Warden0")
            ->OnHearNoise(At("/Warden0")->Position() + Vector3(metres, 0, 0), IA::Location::Initial);
    }

    CancellationSource source;
    Ref<MainEnemyAI> ai;
    int clips = 0;
};

TEST_F(AnimationFeedbackTest, AGestureOnStoppingWaitsOutTheListedStates) {
    const auto animator = Get<::Engine::Animator>("/Warden0");
    const auto enemyAnimator = Get<EnemyAnimatorBasic>("/Warden0");
    // Shock is one of the two listed conditions, so the stop that follows must leave it playing.
    // Walk is not listed, and there the same event brings the gesture.
    animator->Play("Shock");
    enemyAnimator->OnStopWalking();
    EXPECT_EQ(State("/Warden0"), "Shock");
    animator->Play("Walk");
    enemyAnimator->OnStopWalking();
    EXPECT_EQ(State("/Warden0"), "Fall");

    const auto other = Get<EnemyAnimatorBasic>("/Warden1");
    // Holds the address of the event, so one loop can raise three different ones on the second
    // Warden. Each has its own state, so a hook tied to the wrong event would show.
    struct Case {
        Event<>* event;
        const char* state;
    };
    for (const Case& test : {Case{&other->OnStopWalking, "Climb"}, Case{&other->OnStopWhenSeePlayer, "Crouch"},
                             Case{&other->OnStopToInteract, "Trapped"}}) {
        (*test.event)();
        EXPECT_EQ(State("/Warden1"), test.state);
    }
}

TEST_F(AnimationFeedbackTest, OnlyANoiseWithinItsDistancePlaysTheClipsAndDropsTheLantern) {
    const auto lantern = At("/Warden0/Lantern");
    NoiseAside(1.01f);
    // The alarm is raised at his own feet, at distance 0. Only its being an alarm can keep the
    // hooks quiet.
    Get<EnemyListenNoiseAbility>("/Warden0")->OnHearAlarm(At("/Warden0")->Position(), IA::Location::Initial);
    RunFrames(2);
    EXPECT_EQ(clips, 0) << "too far, or an alarm";
    EXPECT_TRUE(lantern->Parent());

    // With the limit at 1 m, 1.01 was too far and 0.99 is near enough.
    NoiseAside(0.99f);
    ASSERT_TRUE(RunUntil([&] { return clips > 0; }, 3));
    EXPECT_EQ(clips, 1);
    EXPECT_FALSE(lantern->Parent()) << "dropped";
    // Without its parent the lantern is found at the root. It must also stop being kinematic, or
    // it would hang in the air where he let go of it.
    EXPECT_FALSE(Get<Rigidbody>("/Lantern")->IsKinematic());
    const Vector3 before = lantern->Position();
    Run(2);
    EXPECT_LT(lantern->Position().y, before.y) << "it falls";
}

TEST_F(AnimationFeedbackTest, TheHeadFollowsTheCameraFromTheFirstSightingOnly) {
    const auto look = Get<HeadLookAt>("/Warden0/HeadBone");
    const auto sight = Get<SeeTargetAbility>("/Warden0");
    const auto camera = At("/Player/Head");
    EXPECT_FALSE(look->IsEnabled());
    // The head look is given the disabler too, and a disable may switch it off for good. Before
    // the first sighting it must not use up that one chance.
    Get<EnemyDisabler>("/Warden0")->DisableAI();
    Get<EnemyDisabler>("/Warden0")->EnableAI();
    sight->OnTargetSeen();
    EXPECT_TRUE(look->IsEnabled()) << "a disable before any sighting leaves it armed";
    EXPECT_EQ(look->target, camera);
    // Losing the player clears the target as well as switching the look off, so the head keeps no
    // hold on the camera.
    sight->OnTargetLost();
    EXPECT_FALSE(look->IsEnabled());
    EXPECT_FALSE(look->target);
    sight->OnTargetSeen();
    EXPECT_FALSE(look->IsEnabled()) << "later sightings leave it still";
}

TEST_F(AnimationFeedbackTest, GivingUpAChasePlaysTheClipsWhereHeStands) {
    // Taken before the event, to be compared on the ground plane only. The 0.3 m allow for a small
    // drift but not for a patrol that walks on during the clip.
    const Vector3 here = At("/Warden0")->Position();
    Get<Enemy::Behaviour::EnemyFollowPlayerBehaviour>("/Warden0")->OnStopFollowingPlayer();
    ASSERT_TRUE(RunUntil([&] { return clips == 1; }, 2));
    EXPECT_THAT(Maths::Flattened(At("/Warden0")->Position()), IsNear(Maths::Flattened(here), 0.3f));
}

TEST_F(AnimationFeedbackTest, TheIdleVariantIsDrawnAmongItsCount) {
    const auto animator = Get<::Engine::Animator>("/Warden0");
    const auto walker = Get<EnemyWalkerNavigation>("/Warden0");
    float highest = 0;
    // Each report draws a new variant. With a count of 3 they run from 0 to 2, so 2 is the upper
    // bound, and a highest value above 0.5 shows that it is not always the first. The many rounds
    // make a run of nothing but zeros practically impossible.
    for (int report = 0; report < 400; ++report) {
        walker->OnWalkingDestinationReached();
        RunFrames(1);
        highest = std::max(highest, animator->GetFloat("getUpVariant"));
    }
    EXPECT_GT(highest, 0.5f);
    EXPECT_LE(highest, 2.0f);
}

TEST_F(AnimationFeedbackTest, UsingTheLeverLastsTheClipInGameTime) {
    const auto lever = Get<Interaction::Interactable>("/Lever");
    // The call runs up to its first wait, so both animators have changed before a frame passes.
    // The task stays open while the clip plays.
    Task<bool> use = lever->Interact(source.Token());
    EXPECT_EQ(State("/Warden1"), "GetUp");
    EXPECT_EQ(State("/Warden0"), "Fall") << "the plain state is played at once";
    // The two runs bracket the end of the clip: still in use after 1.9 s, finished by 2.1 s. Only
    // simulated time is moved, so the wait must not go by the real clock.
    Run(1.9f);
    EXPECT_FALSE(use.IsCompleted());
    Run(0.2f);
    EXPECT_TRUE(use.IsCompleted());
}

} // namespace
} // namespace Testing
