/*
 * The tests pass colliders to trigger volumes, or raise a sighting, and check how the Wardens are
 * steered by it: glided to a place, shut in, given a new start or sight mask, blinded or sent
 * away. One volume object carries several hooks at once, and Enter passes the collider to each of
 * them in turn. Both AIs run from SetUp on, so effects that involve movement are waited for, while
 * flags and settings are read straight after the call.
 */
#include "ai/abilities/sight.h"
#include "ai/behaviours/follow_player.h"
#include "ai/hooks/trigger_hooks.h"
#include "ai/support/house.h"

namespace Testing {
namespace {

using Tolbarrows::Data::DifficultyMode;
using Tolbarrows::Game::IA::Enemy::Behaviour::State;

/// An enemy that can be shut in, which the game itself does not have.
class ShutInEnemy final : public Component, public virtual IEnclosableEnemy {
public:
    COMPONENT(ShutInEnemy, Component);
    void Enclose() override { ++enclosed; }
    void CallToPosition(Vector3 position) override { called.push_back(position); }
    // Counts calls, so that a test can tell a further shutting-in from an earlier one.
    int enclosed = 0;
    std::vector<Vector3> called;
};

/// Two Wardens in the house and the volumes that steer them; a tagged box stands for a collider that is not an enemy.
const std::string volumesYaml = R"(
- name: Warden0
  template: enemies/patrolling_warden
  with: {name: Warden0, start: ../West/W1, minIdle: 1, maxIdle: 2}
  components: [ShutInEnemy]
- name: Warden1
  template: enemies/patrolling_warden
  with: {name: Warden1, start: ../East/E1, minIdle: 1, maxIdle: 2}
  components:
    - {MoveEnemyToPositionOnSeePlayer: {enemiesToMove: [/Warden0, /Tagged], transformWhereMove: /Spot, locationWhereMove: SilentLocation}}
- {name: Tagged, tag: Enemy, components: [{BoxCollider: {size: [0.2, 0.2, 0.2]}}]}
- {name: Lamp, active: false}
- {name: Spot, position: [-5, 0, 2]}
- name: Volumes
  position: [-4.5, 0, -1]
  components:
    - BoxCollider: {isTrigger: true, size: [1, 2, 1]}
    - EnemyReactionAtTransformGettingComponentsOnTagTriggerEnter: {enemyTag: Enemy}
    - EnemyReactionOnTagTriggerEnter: {enemyTag: Enemy, enemyAnimatorAbility: /Warden0}
    - ActiveObjectOnEnemyTriggerEnter: {enemyTag: Enemy, objectToActive: /Lamp}
    - EnemyEncloserOnTriggerEnter
    - ChangeTransformWhereBeginOnTriggerEnter: {newBeginInTransform: /Hall/H1}
    - ChangeTargetMaskerValueOnTriggerEnter: {newMaskerValue: 2, checkTag: Enemy}
- name: Steam
  components: [{BoxCollider: {isTrigger: true, size: [1, 2, 1]}}, EnemyBlindOnTriggerEnter]
)";

class TriggerHooksTest : public EngineTest {
protected:
    void SetUp() override {
        Load(HouseYaml(0) + volumesYaml);
        Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Medium);
        Resolve<IZonesDataProvider>()->OnStartGame();
        ai = Get<MainEnemyAI>("/Warden0");
        Await(ai->StartAI(source.Token()));
        // Warden1 is started as well, because he is the one whose sighting sends Warden0 away.
        Await(Get<MainEnemyAI>("/Warden1")->StartAI(source.Token()));
        capsule = Get<CapsuleCollider>("/Warden0");
    }
    /// Every listener of the volume object, as the engine calls them.
    void Enter(const char* volume, Collider& other) {
        // Calls the listeners directly, without an overlap in the physics, so where the collider
        // stands makes no difference.
        for (const Ref<ITriggerListener>& listenerOfVolume : At(volume)->FindAll<ITriggerListener>())
            listenerOfVolume->OnTriggerEnter(other);
    }

    CancellationSource source;
    Ref<MainEnemyAI> ai;
    Ref<CapsuleCollider> capsule;
};

TEST_F(TriggerHooksTest, AVolumeActsOnTheWardenItselfAndAReactionWithoutAManagerLeavesHimFree) {
    const auto animator = Get<EnemyAnimatorBasic>("/Warden0");
    // The count is taken after the AI has started and compared as a difference, so the test does
    // not depend on its being zero.
    const int enclosedAtStart = Get<ShutInEnemy>("/Warden0")->enclosed;
    // The box passes the tag check but has no enemy behind it. The lamp and the encloser must
    // still do nothing, so the tag alone is not enough for them.
    Enter("/Volumes", *Get<BoxCollider>("/Tagged"));
    RunFrames(2);
    EXPECT_FALSE(At("/Lamp")->ActiveSelf()) << "a tagged collider without a brain";
    EXPECT_EQ(Get<ShutInEnemy>("/Warden0")->enclosed, enclosedAtStart);

    Enter("/Volumes", *capsule);
    EXPECT_TRUE(At("/Lamp")->ActiveSelf());
    EXPECT_EQ(Get<ShutInEnemy>("/Warden0")->enclosed, enclosedAtStart + 1);
    // Changing the start transform does not move him by itself; it is read back from his initial
    // state component.
    EXPECT_EQ(Get<EnemyInitialStatePosition>("/Warden0")->BeginInTransform(), At("/Hall/H1"));
    EXPECT_EQ(Get<SeeTargetAbility>("/Warden0")->MaskTargetToLevel(), 2);
    // He is moved over several frames, so the test polls the flattened distance, for 10 s at most,
    // until it is under 0.05 m.
    ASSERT_TRUE(RunUntil(
        [&] {
            return glm::distance(Maths::Flattened(At("/Warden0")->Position()),
                                 Maths::Flattened(At("/Volumes")->Position())) < 0.05f;
        },
        10))
        << "he glides to the volume's placement";
    // The frames after his arrival give a reaction the chance to start before the check that there
    // is none.
    RunFrames(2);
    EXPECT_FALSE(animator->ReactionPlaying()) << "no manager, no reaction";
    // He is given a new errand to show that the glide and the skipped reaction have released him:
    // the walker must be walking within 3 s.
    ai->ChangeBehaviour(State::GoToCheckLocation);
    ai->SetNewTargetPosition(At("/West/W1")->Position());
    EXPECT_TRUE(RunUntil([&] { return Get<EnemyWalkerNavigation>("/Warden0")->Walking(); }, 3)) << "and walks on";
}

TEST_F(TriggerHooksTest, AColliderOfAnotherTagChangesNothing) {
    // The same capsule is used with another tag, so the tag is the one thing that differs from the
    // test above.
    At("/Warden0")->SetTag("Cat");
    Enter("/Volumes", *capsule);
    RunFrames(2);
    EXPECT_FALSE(At("/Lamp")->ActiveSelf());
    // The mask keeps its level 1, where the volume would have set 2. Like the lamp, it belongs to
    // a hook that is configured with a tag.
    EXPECT_EQ(Get<SeeTargetAbility>("/Warden0")->MaskTargetToLevel(), 1);
}

TEST_F(TriggerHooksTest, SteamBlindsAChasingWarden) {
    ai->ChangeBehaviour(State::FollowPlayer);
    // The state is read without running a frame, so the steam must end the chase within the
    // trigger call itself.
    Enter("/Steam", *capsule);
    EXPECT_EQ(ai->EnemyBehaviour()->MyState(), State::Patrol);
}

TEST_F(TriggerHooksTest, ASightingSendsOnlyTheEnemiesOutsideThePlace) {
    // The list of enemies to move holds Warden0 and the tagged box; the box is no enemy, and its
    // entry must not keep him from being sent.
    Get<SeeTargetAbility>("/Warden1")->OnTargetSeen();
    // The new location marks the end of the move, so the position is compared with the spot only
    // after it is set.
    ASSERT_TRUE(
        RunUntil([&] { return Get<ILocationChanger>("/Warden0")->Location() == IA::Location::SilentLocation; }, 10));
    EXPECT_THAT(Maths::Flattened(At("/Warden0")->Position()), IsNear(Maths::Flattened(At("/Spot")->Position()), 0.1f));
    const Vector3 arrived = At("/Warden0")->Position();
    // Warden0 is already at SilentLocation, the place the hook sends to, so a second sighting must
    // leave him where he is. Five frames would show a new move beyond the 0.01 tolerance.
    Get<SeeTargetAbility>("/Warden1")->OnTargetSeen();
    RunFrames(5);
    EXPECT_THAT(At("/Warden0")->Position(), IsNear(arrived, 0.01f)) << "already there";
}

} // namespace
} // namespace Testing
