/*
 * Each test loads one scene of the house and the Warden, raises a level flag, a behaviour's event
 * or a trigger callback by hand, and reads what the hook changed. Flags reach the hooks by name:
 * the YAML gives eventToCheckName, and the tests fetch the same flag from
 * ICheckableEventsProvider. No AI is started, so he does not act on his own and the raised events
 * are what drives the hooks. The tests that depend on time, for clips and rotations, step the
 * engine with Run and RunUntil.
 */
#include "ai/behaviours/follow_player.h"
#include "ai/behaviours/npc.h"
#include "ai/behaviours/rest.h"
#include "ai/hooks/character_hooks.h"
#include "ai/support/house.h"

namespace Testing {
namespace {

using Tolbarrows::Data::DifficultyMode;

/// The Warden standing in for a scripted character: a single-destination patrol that the chase flags send to a spot
/// and back, three resting animations that the level's flags step through, an animator flag while he dozes and a
/// pipe he pockets at a chase. A flywheel and three gauge needles decorate the hall.
const std::string characterYaml = R"(
- name: Warden0
  template: enemies/patrolling_warden
  with: {name: Warden0, start: ../West/W1, minIdle: 1, maxIdle: 2}
  components:
    - NPCPatrolToSingleDestinationBehaviour: {wayPointDestination: /West/W1}
    - ChangeNPCPatrolDestinationOnAchieveCheckableEvent: {eventToCheckName: ChaseStarted, npcPatrol: ., newWaypoint: /East/E1}
    - ChangeNPCPatrolDestinationOnFailCheckableEvent: {eventToCheckName: ChaseStarted, npcPatrol: ., newWaypoint: /West/W1}
    - NPCRestInteractableBehaviour
    - {EnemyAnimatorAnimationPlayer: {animator: ., transformWhereDoAnimation: ., clips: [models/warden.glb#GetUp]}}
    - {+EnemyAnimatorAnimationPlayer: {animator: ., transformWhereDoAnimation: ., clips: [models/warden.glb#Fall]}}
    - {+EnemyAnimatorAnimationPlayer: {animator: ., transformWhereDoAnimation: ., clips: [models/warden.glb#Shock]}}
    - RestingNPCAnimationPlayer:
        restBehaviour: .
        animationPlayers: [.#EnemyAnimatorAnimationPlayer, .#EnemyAnimatorAnimationPlayer#2, .#EnemyAnimatorAnimationPlayer#3]
    - ProgressProgressableOnAchieveCheckableEvent: {eventToCheckName: CatStroked}
    - ProgressProgressableToValueOnAnchieveCheckableEvent: {eventToCheckName: CaughtByWarden, progressValue: 0}
    - ProgressProgressableToValueOnFailCheckableEvent: {eventToCheckName: CaughtByWarden, progressValue: 3}
    - SetAnimatorBooleanParameterOnResting: {restBehaviour: ., animator: ., parameter: disabled}
    - EnemyObjectShowerProvider: {basicObject: Pipe}
    - EnemyObjectShower: {objectsProvider: .}
    - HideObjectOnFollowPlayer: {enemyObjectShower: .}
  children:
    - {name: Pipe}
- name: Bed
  components: [{BoxCollider: {isTrigger: true, size: [1, 1, 1]}}, {ChangeNPCPatrolDestinationOnTriggerEnter: {newWaypoint: /Hall/H2}}]
- {name: Flywheel, components: [{RotateInAxis: {Axis: [1, 0, 0], DegreesPerSecond: 90}}]}
- name: Gauges
  active: false
  children:
    - {name: Needle1, components: [{RotateInAxisCustom: {Axis: [1, 0, 0], RotateDegreesAmount: 120, animDuration: 1, maxDelay: 0.2}}]}
    - {name: Needle2, components: [{RotateInAxisCustom: {Axis: [1, 0, 0], RotateDegreesAmount: 120, animDuration: 1, maxDelay: 0.2}}]}
    - {name: Needle3, components: [{RotateInAxisCustom: {Axis: [1, 0, 0], RotateDegreesAmount: 120, animDuration: 1, maxDelay: 0.2}}]}
)";

class CharacterHooksTest : public EngineTest {
protected:
    void SetUp() override {
        // The waypoints that the character YAML refers to, such as /East/E1 and /Hall/H2, come
        // from HouseYaml, so both texts have to be loaded as one scene.
        Load(HouseYaml(0) + characterYaml);
        Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Medium);
        Resolve<IZonesDataProvider>()->OnStartGame();
        // The animator is handed its walker directly, because this fixture does not call StartAI.
        Get<EnemyAnimatorBasic>("/Warden0")->Init(Get<EnemyWalkerNavigation>("/Warden0"));
    }
    Ref<ICheckableSimpleEvent> Event(const std::string& name) const {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name);
    }
};

TEST_F(CharacterHooksTest, AnAchieveAndAFailHookMoveTheSpotInTurnAndAVolumeMovesItToo) {
    const auto patrol = Get<Enemy::Behaviour::NPCPatrolToSingleDestinationBehaviour>("/Warden0");
    Event("ChaseStarted")->Achieve();
    EXPECT_EQ(patrol->WayPointDestination(), Get<ZoneWaypointData>("/East/E1"));
    // /West/W1 is also the destination he is configured with, so failing the flag sends him back
    // to where he began. The second Achieve below shows that the hook still listens after one full
    // turn.
    Event("ChaseStarted")->Fail();
    EXPECT_EQ(patrol->WayPointDestination(), Get<ZoneWaypointData>("/West/W1"));
    Event("ChaseStarted")->Achieve();
    EXPECT_EQ(patrol->WayPointDestination(), Get<ZoneWaypointData>("/East/E1"));

    // The bed is configured with a new waypoint and no patrol, so the patrol to change has to be
    // found from the collider passed in. The callback is called directly, without any physical
    // overlap.
    Get<ChangeNPCPatrolDestinationOnTriggerEnter>("/Bed")->OnTriggerEnter(*Get<CapsuleCollider>("/Warden0"));
    EXPECT_EQ(patrol->WayPointDestination(), Get<ZoneWaypointData>("/Hall/H2"));
}

TEST_F(CharacterHooksTest, RestingAnimationsAreSteppedThroughWrapAndAreTakenBackByTheFlags) {
    const auto player = Get<RestingNPCAnimationPlayer>("/Warden0");
    const auto rest = Get<Enemy::Behaviour::NPCRestInteractableBehaviour>("/Warden0");
    const auto animator = Get<EnemyAnimatorBasic>("/Warden0");
    int clips = 0;
    animator->OnPlayCustomClip.Subscribe(&listener, [&](float) { ++clips; });
    // Starts one rest and returns the name of the clip it played. The clip may start some frames
    // after the event, so the lambda waits for the counter to rise, and it reads the name before
    // the run that lets the clip end.
    const auto played = [&] {
        const int before = clips;
        rest->OnStartResting();
        EXPECT_TRUE(RunUntil([&] { return clips > before; }, 3));
        const std::string name = animator->CurrentClip()->AssetName();
        // 2.5 s outlasts his 2 s get-up clip, so the next rest does not begin on top of this one.
        Run(2.5f);
        return name;
    };
    EXPECT_EQ(played(), "GetUp");
    Event("CatStroked")->Achieve();
    EXPECT_EQ(played(), "Fall");
    // Progress is 1 after the first stroke; these two take it to 2 and then past the last of three
    // clips, back to 0. The flag is not failed in between, so each repeated Achieve counts as a
    // step.
    Event("CatStroked")->Achieve();
    Event("CatStroked")->Achieve();
    EXPECT_EQ(player->CurrentProgress(), 0) << "three steps wrap round";
    Event("CatStroked")->Achieve();
    // The fail hook asks for step 3, but three clips have indices 0 to 2, so progress stays at the
    // 1 set by the stroke before.
    Event("CaughtByWarden")->Fail();
    EXPECT_EQ(player->CurrentProgress(), 1) << "a step past the list is ignored";
    player->Progress(-1);
    EXPECT_EQ(player->CurrentProgress(), 1) << "and a negative one";
    // The achieve hook asks for step 0, which is in range and is therefore taken.
    Event("CaughtByWarden")->Achieve();
    EXPECT_EQ(player->CurrentProgress(), 0);
}

TEST_F(CharacterHooksTest, RestingSetsTheAnimatorFlagAndAChasePocketsThePipe) {
    const auto rest = Get<Enemy::Behaviour::EnemyRestBehaviour>("/Warden0");
    const auto animator = Get<::Engine::Animator>("/Warden0");
    // Raising the event is enough for the flag hook; he does not have to enter the rest behaviour.
    rest->OnStartResting();
    EXPECT_TRUE(animator->GetBool("disabled"));
    rest->OnStopResting();
    EXPECT_FALSE(animator->GetBool("disabled"));

    // The chase event goes to HideObjectOnFollowPlayer, which works through the shower and its
    // provider to the Pipe child.
    Get<Enemy::Behaviour::EnemyFollowPlayerBehaviour>("/Warden0")->OnStartFollowingPlayer();
    EXPECT_FALSE(At("/Warden0/Pipe")->ActiveSelf());
}

TEST_F(CharacterHooksTest, TheFlywheelTurnsSteadilyAndTheNeedlesSwingToOneReading) {
    const auto flywheel = At("/Flywheel");
    Run(1);
    // 90 degrees per second for one second gives 90; the 3 degrees of tolerance leave room for
    // frame steps.
    EXPECT_NEAR(glm::degrees(glm::angle(flywheel->LocalRotation())), 90, 3);

    At("/Gauges")->SetActive(true);
    const char* const needles[] = {"/Gauges/Needle1", "/Gauges/Needle2", "/Gauges/Needle3"};
    std::vector<Vector3> starts;
    // The directions are recorded right after activation, before any frame has run, so they are
    // the angles the needles set off from.
    for (const char* needle : needles)
        starts.push_back(At(needle)->Up());
    // The longest case is 0.2 s of delay and 1 s of swing, 1.2 s in all, so 1.3 s lets the slowest
    // needle arrive.
    Run(1.3f);
    // Up turned by 120 degrees about x has y = cos 120 = -0.5. Comparing directions avoids
    // comparing angles that differ by whole turns.
    const Vector3 reading = Maths::AngleAxis(120, {1, 0, 0}) * Vectors::up;
    for (const char* needle : needles)
        EXPECT_THAT(At(needle)->Up(), IsNear(reading, 0.01f)) << needle;
    // Two needles may happen to start alike; the check fails only if all three do.
    EXPECT_FALSE(starts[0] == starts[1] && starts[1] == starts[2]) << "they set off from different angles";
}

} // namespace
} // namespace Testing
