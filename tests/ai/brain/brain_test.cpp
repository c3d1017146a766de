#include "enemy_doubles.h"

#include "ai/behaviours/follow_player.h"
#include "ai/behaviours/npc.h"
#include "ai/behaviours/patrol.h"
#include "ai/brain/basic_ai.h"
#include "ai/brain/enemy_stats.h"
#include "ai/zones/zone_detection.h"
#include "interaction/api/doors.h"

namespace Testing {
namespace {

using Tolbarrows::Game::IA::Enemy::Behaviour::State;

/// Three rooms in a row, west to east, joined by doorways at z = 0; each room is a zone with two waypoints, and one
/// location box holds them all.
const char* const houseYaml = R"(
- name: Installers
  components: [TestAIInstaller]
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [14, 1, 6]}}]
- name: WallWestNorth
  position: [-2.3, 1, 1.8]
  components: [{BoxCollider: {size: [0.2, 2, 2.4]}}]
- name: WallWestSouth
  position: [-2.3, 1, -1.8]
  components: [{BoxCollider: {size: [0.2, 2, 2.4]}}]
- name: WallEastNorth
  position: [2.3, 1, 1.8]
  components: [{BoxCollider: {size: [0.2, 2, 2.4]}}]
- name: WallEastSouth
  position: [2.3, 1, -1.8]
  components: [{BoxCollider: {size: [0.2, 2, 2.4]}}]
- name: West
  position: [-4.65, 1, 0]
  components: [{BoxCollider: {isTrigger: true, size: [4.7, 2, 6]}}, {ZoneTrigger: {location: Initial}}]
  children:
    - {name: W1, position: [-1.5, -1, -1.8], components: [ZoneWaypointData]}
    - {name: W2, position: [-1.5, -1, 1.8], components: [ZoneWaypointData]}
- name: Hall
  position: [0, 1, 0]
  components: [{BoxCollider: {isTrigger: true, size: [4.6, 2, 6]}}, {ZoneTrigger: {location: Initial}}]
  children:
    - {name: H1, position: [0, -1, -1.8], components: [ZoneWaypointData]}
    - {name: H2, position: [0, -1, 1.8], components: [HidingPlaceZoneWaypointData]}
- name: East
  position: [4.65, 1, 0]
  components: [{BoxCollider: {isTrigger: true, size: [4.7, 2, 6]}}, {ZoneTrigger: {location: Initial}}]
  children:
    - {name: E1, position: [1.5, -1, -1.8], components: [ZoneWaypointData]}
    - {name: E2, position: [1.5, -1, 1.8], components: [ZoneWaypointData]}
- name: Connections
  components:
    - ZoneConnector: {connections: [{zoneA: /West, zoneB: /Hall}, {zoneA: /Hall, zoneB: /East}]}
- name: Locations
  components:
    - BoxCollider: {isTrigger: true, size: [14, 3, 6]}
    - LocationsManager: {locationsColliders: [{Location: Initial, Colliders: [/Locations]}]}
- name: OneLocation
  components: [LocationsManager]
- name: Player
  position: [6.3, 0, 2.5]
  components: [TestTarget]
)";

// The table under stateTransitions is what the tests' expected states rest on. A chase has rows
// for its own end and for reaching its target, but none for HearNoise or Alarm; Rest has one for
// HearNoise and none for SeePlayer. A dot names the enemy's own object, and .#Name picks one
// component of it, which is needed because all six behaviours sit on that object.
const char* const enemyYaml = R"(
- name: Enemy
  position: [-6, 0, -1.8]
  components:
    - NavMeshAgent: {speed: 2}
    - Rigidbody: {isKinematic: true, useGravity: false}
    - CapsuleCollider: {center: [0, 1, 0], radius: 0.3, height: 1.8}
    - TestWalker
    - TestPathCalculator
    - TestAnimator
    - TestSight: {target: /Player}
    - TestHearing
    - TestKillable
    - EnemyZoneDetector
    - EnemyLocationChanger: {initialLocation: Initial, currentLocation: Initial}
    - EnemyDisabler
    - EnemyInitialStatePosition: {state: Patrol, beginInTransform: /West/W1}
    - EnemyPatrolBehaviour: {minIdleTime: 0.5, maxIdleTime: 1}
    - EnemyFollowPlayerBehaviour
    - EnemyGoToCheckLocationBehaviour
    - EnemyAggressiveGoToCheckLocationBehaviour
    - EnemyLookForPlayerBehaviour
    - EnemyRestBehaviour
    - BehaviourFromStateProvider:
        behavioursForStates:
          - {State: Patrol, EnemyBehaviour: .#EnemyPatrolBehaviour}
          - {State: FollowPlayer, EnemyBehaviour: .#EnemyFollowPlayerBehaviour}
          - {State: GoToCheckLocation, EnemyBehaviour: .#EnemyGoToCheckLocationBehaviour}
          - {State: AggressiveGoToCheckLocation, EnemyBehaviour: .#EnemyAggressiveGoToCheckLocationBehaviour}
          - {State: LookForPlayer, EnemyBehaviour: .#EnemyLookForPlayerBehaviour}
          - {State: Rest, EnemyBehaviour: .#EnemyRestBehaviour}
    - MainEnemyAI:
        beginWithState: .
        animator: .
        enemyDisabler: .
        behavioursProvider: .
        stateTransitions:
          - {fromState: Patrol, transition: SeePlayer, toState: FollowPlayer}
          - {fromState: GoToCheckLocation, transition: SeePlayer, toState: FollowPlayer}
          - {fromState: AggressiveGoToCheckLocation, transition: SeePlayer, toState: FollowPlayer}
          - {fromState: LookForPlayer, transition: SeePlayer, toState: FollowPlayer}
          - {fromState: Patrol, transition: HearNoise, toState: GoToCheckLocation}
          - {fromState: Rest, transition: HearNoise, toState: GoToCheckLocation}
          - {fromState: Patrol, transition: Alarm, toState: AggressiveGoToCheckLocation}
          - {fromState: GoToCheckLocation, transition: Alarm, toState: AggressiveGoToCheckLocation}
          - {fromState: LookForPlayer, transition: Alarm, toState: AggressiveGoToCheckLocation}
          - {fromState: GoToCheckLocation, transition: TargetReached, toState: Patrol}
          - {fromState: AggressiveGoToCheckLocation, transition: TargetReached, toState: Patrol}
          - {fromState: LookForPlayer, transition: TargetReached, toState: Patrol}
          - {fromState: FollowPlayer, transition: EndState, toState: LookForPlayer}
          - {fromState: FollowPlayer, transition: TargetReached, toState: LookForPlayer}
)";

class BrainTest : public EngineTest {
protected:
    void SetUp() override {
        Load(std::string(houseYaml) + enemyYaml);
        // Must come before StartAI: the brain starts from a waypoint of the west zone and takes
        // that zone as its current one.
        Resolve<IZonesDataProvider>()->OnStartGame();
        ai = Get<MainEnemyAI>("/Enemy");
        walker = Get<TestWalker>("/Enemy");
        hearing = Get<TestHearing>("/Enemy");
        sight = Get<TestSight>("/Enemy");
        Await(ai->StartAI(source.Token()));
    }

    State Current() const { return ai->EnemyBehaviour()->MyState(); }
    Vector3 Here() const { return At("/Enemy")->Position(); }
    // Height is left out of the distance, and 0.6 m counts as arrived, since the walker may stop
    // short of the point. False means that the time ran out.
    bool WalksTo(Vector3 point, float seconds) {
        return RunUntil([&] { return glm::distance(Maths::Flattened(Here()), Maths::Flattened(point)) < 0.6f; },
                        seconds);
    }
    // A noise carries its location with it. The tests take it from the level's boxes, so that a
    // noise and its location agree.
    Location LocationOf(Vector3 point) const {
        return Get<LocationsManager>("/Locations")->GetLocationFromPosition(point);
    }

    // Held by the fixture, so that the source outlives the test's body, in which the brain works
    // with its token.
    CancellationSource source;
    Ref<MainEnemyAI> ai;
    Ref<TestWalker> walker;
    Ref<TestHearing> hearing;
    Ref<TestSight> sight;
};

TEST_F(BrainTest, ItPatrolsFromZoneToZoneThroughTheDoorwaysAndIdlesAtEachWaypoint) {
    EXPECT_EQ(Current(), State::Patrol);
    EXPECT_EQ(Get<EnemyZoneDetector>("/Enemy")->CurrentZone(), Get<ZoneTrigger>("/West")) << "its start waypoint's";
    std::set<std::string> zones;
    int idles = 0;
    Get<Enemy::Behaviour::EnemyPatrolBehaviour>("/Enemy")->OnReachPatrolWaypoint.Subscribe(&listener, [&] { ++idles; });
    ASSERT_TRUE(RunUntil(
        [&] {
            // A frame without a zone is skipped. The set keeps each name once, so a size of 3
            // means that all three rooms were visited.
            if (const auto zone = Get<EnemyZoneDetector>("/Enemy")->CurrentZone())
                zones.insert(zone->TriggerName());
            return zones.size() == 3 && idles >= 4;
        },
        90));
    EXPECT_EQ(Current(), State::Patrol);
    EXPECT_FALSE(ai->EnemyBehaviour()->IsAgressiveBehaviour());
}

TEST_F(BrainTest, ANoiseSendsItToLookAndItGoesBackToPatrolAfterTheCheck) {
    // Wait for the first idle, so that the noise cuts it short: the idle's late answer must not undo the change.
    bool idling = false;
    Get<Enemy::Behaviour::EnemyPatrolBehaviour>("/Enemy")->OnReachPatrolWaypoint.Subscribe(&listener,
                                                                                           [&] { idling = true; });
    ASSERT_TRUE(RunUntil([&] { return idling; }, 30));
    // In the east room, at the other end of the house from the enemy's start, and inside the
    // location box.
    const Vector3 noise(5.5f, 0, -1.5f);
    ASSERT_EQ(LocationOf(noise), Location::Initial);
    ASSERT_TRUE(hearing->Hear(noise, LocationOf(noise)));
    RunFrames(3);
    EXPECT_EQ(Current(), State::GoToCheckLocation);
    EXPECT_THAT(walker->Destination(), IsNear(noise, 0.3f));
    // Longer than maxIdleTime, 1 s, so the answer of the idle that was cut short would have
    // arrived by now.
    Run(1.5f);
    EXPECT_EQ(Current(), State::GoToCheckLocation) << "the cut-short idle's answer is dropped";
    EXPECT_THAT(walker->Destination(), IsNear(noise, 0.3f));
    ASSERT_TRUE(WalksTo(noise, 20));
    // WalksTo is content with 0.6 m, so the check may begin a little after it returns. One second
    // later the 2 s cannot be over, and the 3 s below leave room for the rest.
    Run(1);
    EXPECT_EQ(Current(), State::GoToCheckLocation) << "it stands 2 s at the place";
    ASSERT_TRUE(RunUntil([&] { return Current() == State::Patrol; }, 3));
}

TEST_F(BrainTest, ANoiseInTheSilentLocationEndsThePatrolsIdleAndItWalksOnToANewWaypoint) {
    bool idling = false;
    const auto patrol = Get<Enemy::Behaviour::EnemyPatrolBehaviour>("/Enemy");
    patrol->OnReachPatrolWaypoint.Subscribe(&listener, [&] { idling = true; });
    ASSERT_TRUE(RunUntil([&] { return idling; }, 30));
    // Counted before the noise, so that one new destination can be told from none and from two.
    const int destinations = walker->destinations;
    // The box reaches 7 m along x and 3 m along z from the middle, so (20, 0, 20) lies outside it.
    const Vector3 silent(20, 0, 20);
    ASSERT_EQ(LocationOf(silent), Location::SilentLocation);
    // Asked directly, so that the state stays: only the patrol's own steps show.
    Detach(patrol->DoOnHearNoise(silent, LocationOf(silent), source.Token()));
    RunFrames(3);
    EXPECT_EQ(walker->destinations, destinations + 1) << "the idle ended and the arrival chose a waypoint";
    EXPECT_THAT(walker->Destination(), testing::Not(IsNear(silent, 5)));
    EXPECT_TRUE(walker->walking);

    // A noise elsewhere is the destination, and the arrival whose idle it ended keeps it.
    idling = false;
    // Waits for a fresh idle, since the last one has ended and the second noise must have one to
    // cut short.
    ASSERT_TRUE(RunUntil([&] { return idling; }, 30));
    const Vector3 noise(5.5f, 0, -1.5f);
    Detach(patrol->DoOnHearNoise(noise, LocationOf(noise), source.Token()));
    RunFrames(3);
    EXPECT_THAT(walker->Destination(), IsNear(noise, 0.3f));
}

TEST_F(BrainTest, ItChasesASeenPlayerThenSearchesAndGoesBackToPatrol) {
    sight->seesPlayer = true;
    RunFrames(3);
    ASSERT_EQ(Current(), State::FollowPlayer);
    EXPECT_TRUE(ai->EnemyBehaviour()->IsAgressiveBehaviour());
    EXPECT_TRUE(walker->running);
    // It heads for the player and keeps the chase while it sees the player.
    Run(0.6f);
    EXPECT_THAT(walker->Destination(), IsNear(At("/Player")->Position(), 0.3f));
    sight->seesPlayer = false;
    // 1.5 s without sight is well inside the 4 s of memory. With the 4 s allowed below, the wait
    // reaches 5.5 s, enough for the chase to give up.
    Run(1.5f);
    EXPECT_EQ(Current(), State::FollowPlayer) << "it forgets the player only after 4 s";
    ASSERT_TRUE(RunUntil([&] { return Current() == State::LookForPlayer; }, 4));
    // The search ends with TargetReached, which the table turns into Patrol.
    ASSERT_TRUE(RunUntil([&] { return Current() == State::Patrol; }, 20)) << "one search, then patrol";
}

TEST_F(BrainTest, AnAlarmSendsItRunningAndAStoppedBrainHearsNothing) {
    const Vector3 alarm(0, 0, 1.8f);
    // The last argument makes the noise an alarm, which takes a patrol to the running check
    // instead of the walking one.
    ASSERT_TRUE(hearing->Hear(alarm, LocationOf(alarm), true));
    RunFrames(3);
    EXPECT_EQ(Current(), State::AggressiveGoToCheckLocation);
    EXPECT_TRUE(walker->running);

    ai->StopAI();
    // No frame has passed since StopAI, so both senses are closed within that call.
    EXPECT_FALSE(hearing->listening);
    EXPECT_FALSE(sight->begun);
    const State stopped = Current();
    hearing->listening = true;
    hearing->Hear(alarm, LocationOf(alarm));
    RunFrames(5);
    EXPECT_EQ(Current(), stopped);
}

TEST_F(BrainTest, AResurrectedEnemyHearsAndPatrolsAgain) {
    Get<TestKillable>("/Enemy")->Die(true);
    RunFrames();
    EXPECT_FALSE(hearing->listening);
    Await(Get<TestKillable>("/Enemy")->BackFromDead(true));
    RunFrames(3);
    EXPECT_TRUE(hearing->listening);
    EXPECT_EQ(Current(), State::Patrol);
    const Vector3 noise(5.5f, 0, -1.5f);
    // An open ear alone would not show that the brain still answers it, so a noise is sent and has
    // to change the state.
    ASSERT_TRUE(hearing->Hear(noise, LocationOf(noise)));
    RunFrames(3);
    EXPECT_EQ(Current(), State::GoToCheckLocation);
}

TEST_F(BrainTest, ADisabledEnemyDropsTheAnswersItWasWaitingFor) {
    const Vector3 noise(5.5f, 0, -1.5f);
    hearing->Hear(noise, LocationOf(noise));
    RunFrames(3);
    ASSERT_EQ(Current(), State::GoToCheckLocation);
    ASSERT_TRUE(WalksTo(noise, 20));
    RunFrames(2);
    // The 2 s check is under way; the enemy is disabled meanwhile, and its answer must not begin a patrol.
    Get<EnemyDisabler>("/Enemy")->DisableAI();
    // 3 s outlast the 2 s check. Had its answer got through, the table would have turned
    // TargetReached into Patrol. Disabling leaves the state as it was, which is why the old one is
    // still read here.
    Run(3);
    EXPECT_EQ(Current(), State::GoToCheckLocation);
    EXPECT_FALSE(sight->begun);
    Get<EnemyDisabler>("/Enemy")->EnableAI();
    RunFrames(3);
    EXPECT_EQ(Current(), State::Patrol) << "enabling restarts its initial state";
    EXPECT_TRUE(sight->begun);
}

TEST_F(BrainTest, ALocationWithoutAStartZoneLeavesThePatrolWhereItStands) {
    RunFrames(10);
    const Vector3 before = Here();
    // Every zone of this house belongs to Initial, so the location asked for has no zone to start
    // from.
    Get<EnemyLocationChanger>("/Enemy")->ChangeLocation(static_cast<Location>(4));
    RunFrames(2);
    EXPECT_THAT(Here(), IsNear(before, 0.3f)) << "no warp";
    EXPECT_EQ(Current(), State::Patrol);
    EXPECT_TRUE(sight->begun);
    ASSERT_TRUE(RunUntil([&] { return walker->destinations > 2; }, 30)) << "it patrols on";
}

TEST_F(BrainTest, AChaseFinishedDuringItsReactionNeverStarts) {
    // With a reaction of one second, there is a gap between entering the chase state and starting
    // to follow, and the chase can be ended within it.
    Get<TestAnimator>("/Enemy")->reactionSeconds = 1;
    Run(11);
    int started = 0, stopped = 0;
    const auto follow = Get<Enemy::Behaviour::EnemyFollowPlayerBehaviour>("/Enemy");
    follow->OnStartFollowingPlayer.Subscribe(&listener, [&] { ++started; });
    follow->OnStopFollowingPlayer.Subscribe(&listener, [&] { ++stopped; });
    sight->seesPlayer = true;
    RunFrames(3);
    ASSERT_EQ(Current(), State::FollowPlayer);
    EXPECT_EQ(Get<TestAnimator>("/Enemy")->reactions, 1);
    // Only three frames into the reaction. The 2 s below outlast it, so a start that had merely
    // been waiting would have been told.
    ai->GoBlind();
    sight->seesPlayer = false;
    Run(2);
    EXPECT_EQ(Current(), State::Patrol);
    EXPECT_EQ(started, 0);
    // A stop is told although no start was, so a listener must not expect the two in pairs.
    EXPECT_GE(stopped, 1);
}

TEST_F(BrainTest, ASleepingEnemyWakesOnceForTwoNoisesAndGoesToTheNoiseOfItsOwnLocation) {
    const auto animator = Get<TestAnimator>("/Enemy");
    animator->reactionSeconds = 1;
    // Sleep is set directly, as no row of the table leads to Rest.
    ai->ChangeBehaviour(State::Rest);
    RunFrames(3);
    EXPECT_EQ(animator->sleeps, 1);
    EXPECT_FALSE(sight->begun) << "asleep with its eyes closed";
    const Vector3 noise(5.5f, 0, -1.5f);
    hearing->Hear(noise, LocationOf(noise));
    Run(0.3f);
    // Comes 0.3 s into the second that getting up takes. It has the first noise's location but
    // another place, so the destination alone shows which of the two was followed.
    hearing->Hear({0, 0, 1.8f}, LocationOf(noise));
    Run(0.3f);
    EXPECT_EQ(Current(), State::Rest) << "the second noise is answered while it gets up";
    ASSERT_TRUE(RunUntil([&] { return Current() == State::GoToCheckLocation; }, 2));
    EXPECT_TRUE(sight->begun);
    EXPECT_THAT(walker->Destination(), IsNear(noise, 0.3f));
}

/// An enemy whose start is a point of its own round, not a zone's waypoint, so that the brain has no zone to force.
class RoundStartBrainTest : public EngineTest {};

TEST_F(RoundStartBrainTest, StartedAgainWhereItStandsItKeepsTheZoneItsColliderIsIn) {
    std::string enemy = enemyYaml;
    // Replaces the eight characters of /West/W1, which the YAML names once. If that name were
    // gone, find would give npos and replace would throw.
    enemy.replace(enemy.find("/West/W1"), 8, "/RoundStart");
    // RoundStart is the very point where the enemy already stands, so a start does not carry it
    // out of the west room and back in.
    Load(std::string(houseYaml) + "- {name: RoundStart, position: [-6, 0, -1.8]}\n" + enemy);
    const auto zones = Resolve<IZonesDataProvider>();
    zones->OnStartGame();
    const auto ai = Get<MainEnemyAI>("/Enemy");
    const auto detector = Get<EnemyZoneDetector>("/Enemy");
    const auto west = Get<ZoneTrigger>("/West");
    // The scene's first steps put its collider in the west room before the brain starts, and a pin or a nap ends with
    // the brain started again on the spot: the collider never leaves the room, so no fresh entry tells of it again.
    CancellationSource source;
    // The first round is a plain start and the next two follow a stop. The zone has to survive
    // each of them, although no trigger is entered again.
    for (int start = 0; start < 3; ++start) {
        if (start > 0)
            ai->StopAI();
        Await(ai->StartAI(source.Token()));
        RunFrames(2);
        EXPECT_EQ(detector->CurrentZone(), west) << "start " << start;
    }
    // A search sets out from the current zone, so a detector that had lost its zone would have
    // nowhere to go on to.
    EXPECT_NE(zones->GetDestinationToSearch(detector, At("/Enemy")->Position()), nullptr) << "its search has a way on";
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

/// A door that only a test opens and closes.
class TestDoor final : public Component, public virtual Tolbarrows::Game::Interaction::IOpenClose {
public:
    COMPONENT(TestDoor, Component);

    bool open = false;
    bool IsOpen() const override { return open; }
    bool CloseAutomaticallyOnRespawn() const override { return false; }
    // The setters do nothing, so a door that someone tries to open stays shut until the test
    // writes the field. IsOpen reads nothing else.
    void SetRotationOpen(Vector3) override {}
    void SetRotationClosed(Vector3) override {}
    void SetPositionOpen(Vector3) override {}
    void SetPositionClosed(Vector3) override {}
    Task<> SetClosed(bool, bool) override { co_return; }
    Task<> SetOpen(bool, bool) override { co_return; }
};

class ZoneGraphTest : public EngineTest {
protected:
    void SetUp() override {
        Load(std::string(houseYaml) + R"(
- name: Probe
  position: [0, 0, -1.8]
  components: [EnemyZoneDetector]
- {name: EastDoor, components: [TestDoor]}
)");
        zones = Resolve<IZonesDataProvider>();
        zones->OnStartGame();
        // The probe has no collider of its own, so its walk is told by calling the trigger
        // handlers. They follow the order of a real walk, which leaves the hall as the current
        // zone and the west room as the previous one.
        detector = Get<EnemyZoneDetector>("/Probe");
        // Came from the west room into the hall.
        detector->HandleTriggerEnter(Get<Collider>("/West"));
        detector->HandleTriggerExit(Get<Collider>("/West"));
        detector->HandleTriggerEnter(Get<Collider>("/Hall"));
    }

    // Waypoints are children of their zone, so the parent's name is the zone's. A null waypoint is
    // counted as "none" instead of being followed.
    std::string ZoneOf(const Ref<ZoneWaypointData>& waypoint) const {
        return waypoint ? waypoint->Owner().Parent()->Name() : "none";
    }

    Ref<IZonesDataProvider> zones;
    Ref<EnemyZoneDetector> detector;
};

TEST_F(ZoneGraphTest, ASearchGoesOnToANeighbourOtherThanTheOneItCameFromAndPatrolsDoTheSame) {
    ASSERT_EQ(detector->CurrentZone(), Get<ZoneTrigger>("/Hall"));
    ASSERT_EQ(detector->PreviousZone(), Get<ZoneTrigger>("/West"));
    std::map<std::string, int> searched, patrolled;
    // The choice is drawn at random, so single answers prove little; 200 draws show what is ruled
    // out and what is merely rarer.
    for (int draw = 0; draw < 200; ++draw) {
        ++searched[ZoneOf(zones->GetDestinationToSearch(detector, {0, 0, 0}))];
        ++patrolled[ZoneOf(zones->GetDestinationToPatrol(detector, {0, 0, -1.8f}))];
    }
    EXPECT_EQ(searched["East"], 200);
    // Reading a name that was never drawn adds it to the map with 0, so this works without a
    // lookup first.
    EXPECT_EQ(patrolled["West"], 0);
    EXPECT_GT(patrolled["Hall"], 10) << "it stays in the zone now and then";
    EXPECT_GT(patrolled["East"], patrolled["Hall"]);

    // From the east room the search's only neighbour is the hall; a hiding place there is preferred.
    detector->HandleTriggerExit(Get<Collider>("/Hall"));
    detector->HandleTriggerEnter(Get<Collider>("/East"));
    EXPECT_EQ(zones->GetDestinationToSearch(detector, {0, 0, 0}), Get<ZoneWaypointData>("/Hall/H2"));

    // With the connector off, no zone has a neighbour: the nearest waypoint of its own zone, and an error.
    Get<ZoneConnector>("/Connections")->connectorEnabled = false;
    // E2 stands at (6.15, 0, 1.8), 0.4 m from the point asked about, and E1 on the other side of
    // the room, 3.8 m away.
    EXPECT_EQ(zones->GetDestinationToSearch(detector, {6.5f, 0, 2}), Get<ZoneWaypointData>("/East/E2"));
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(ZoneGraphTest, ALinkThroughADoorIsTakenOnlyWhileTheDoorStandsOpenAndAShutInEnemyWalksItsOwnZone) {
    // The hall's way east goes through a door that enemies cannot open. The enemy came in from the west and has just
    // reached the hall's first waypoint, standing as far short of it as its reach allows.
    const auto door = Get<TestDoor>("/EastDoor");
    // Index 1 is the link from the hall to the east room, the second in the house's YAML; a change
    // of order there has to be followed here.
    Get<ZoneConnector>("/Connections")->connections[1].door = At("/EastDoor");
    // H1 is at (0, 0, -1.8), so this is 0.58 m from it.
    const Vector3 byH1(0.5f, 0, -1.5f);
    std::map<std::string, int> shut, open;
    for (int draw = 0; draw < 200; ++draw) {
        const Ref<ZoneWaypointData> waypoint = zones->GetDestinationToPatrol(detector, byH1);
        EXPECT_NE(waypoint, Get<ZoneWaypointData>("/Hall/H1")) << "not again to where it stands";
        ++shut[ZoneOf(waypoint)];
    }
    EXPECT_EQ(shut["East"], 0);
    // With the door shut, the room it came from is the one neighbour left, so the rule against
    // turning back gives way. Once the door is open the rule holds again, and West falls to 0.
    EXPECT_GT(shut["West"], 100) << "back the way it came";
    EXPECT_NE(ZoneOf(zones->GetDestinationToSearch(detector, {0, 0, 0})), "East");
    door->open = true;
    for (int draw = 0; draw < 200; ++draw)
        ++open[ZoneOf(zones->GetDestinationToPatrol(detector, byH1))];
    EXPECT_EQ(open["West"], 0);
    EXPECT_GT(open["East"], 100);

    // The door shuts behind it in the east room: it goes on between that room's waypoints, and searches there, which
    // is no fault of the level.
    detector->HandleTriggerExit(Get<Collider>("/Hall"));
    detector->HandleTriggerEnter(Get<Collider>("/East"));
    door->open = false;
    // 0.57 m from E1, which counts as standing there. With E1 ruled out and the one link shut, E2
    // is left for all 50 draws.
    const Vector3 byE1 = Get<ZoneWaypointData>("/East/E1")->Position() + Vector3(-0.4f, 0, 0.4f);
    for (int draw = 0; draw < 50; ++draw)
        EXPECT_EQ(zones->GetDestinationToPatrol(detector, byE1), Get<ZoneWaypointData>("/East/E2"));
    EXPECT_EQ(ZoneOf(zones->GetDestinationToSearch(detector, byE1)), "East");
    // A zone whose door is shut still has a link, unlike one with its connector off, for which an
    // error is logged.
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

TEST_F(ZoneGraphTest, APointOutsideEveryLocationBoxIsInTheSilentLocationUnlessThereAreNone) {
    const auto locations = Get<LocationsManager>("/Locations");
    EXPECT_EQ(locations->GetLocationFromPosition({0, 1, 0}), Location::Initial);
    // The box ends at z = 3, so z = 10 is outside it.
    EXPECT_EQ(locations->GetLocationFromPosition({0, 1, 10}), Location::SilentLocation);
    // A level of one location keeps no boxes, and its noises must still draw the enemies.
    EXPECT_EQ(Get<LocationsManager>("/OneLocation")->GetLocationFromPosition({0, 1, 10}), Location::Initial);
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

TEST_F(ZoneGraphTest, ARandomStartIsAWaypointOfAZoneMarkedAsAStartPoint) {
    Load(R"(
- name: Left
  components: [{ZoneTrigger: {availableAsStartPoint: false}}]
  children: [{name: L1, components: [ZoneWaypointData]}]
- name: Right
  components: [ZoneTrigger]
  children: [{name: R1, components: [ZoneWaypointData]}, {name: R2, components: [ZoneWaypointData]}]
- name: Starter
  components:
    - AIZoneLimits: {walkableZones: [/Left, /Right]}
    - EnemyInitialStatePosition: {useRandomWaypoint: true, beginInTransform: /Left/L1}
- name: Fixed
  components: [{EnemyInitialStatePosition: {useRandomWaypoint: true, beginInTransform: /Left/L1}}]
)");
    const auto start = Get<EnemyInitialStatePosition>("/Starter");
    std::set<std::string> drawn;
    // Two waypoints can come up, and in 100 draws both are as good as sure to. The right zone does
    // not set availableAsStartPoint, so being a start point is the default.
    for (int draw = 0; draw < 100; ++draw)
        drawn.insert(start->BeginInTransform()->Name());
    EXPECT_EQ(drawn, (std::set<std::string>{"R1", "R2"})) << "the left zone is no start point";
    // Without AIZoneLimits there are no zones to draw from, so the fixed transform is used, even
    // though its zone is not marked as a start point.
    EXPECT_EQ(Get<EnemyInitialStatePosition>("/Fixed")->BeginInTransform(), At("/Left/L1")) << "without limits";
}

TEST_F(ZoneGraphTest, ALevelledEnemyNeedsNoDifficultyAndMovesWithinItsLevels) {
    Load(R"(
- name: Levelled
  components: [EnemyLevelProvider, {EnemyProperties: {dataAsset: {enemyName: Brute}}}]
)");
    const auto levels = Get<EnemyLevelProvider>("/Levelled");
    const auto properties = Get<EnemyProperties>("/Levelled");
    // The level provider goes before the data asset as the source of the stats, and at level 0 the
    // speed it gives is 0.
    EXPECT_EQ(properties->CurrentStats().speed, 0) << "level 0, ahead of the data asset";
    levels->SetLevelValue(37);
    EXPECT_EQ(levels->CurrentStats().difficultyLevel, 37);
    // The run speed is twice the level here, 37 giving 74, and it is read through EnemyProperties,
    // so the new level has reached it.
    EXPECT_NEAR(properties->CurrentStats().runSpeed, 74, 0.01f);
    levels->LevelDown();
    EXPECT_EQ(levels->CurrentStats().difficultyLevel, 36);
    // 101 is the top: LevelUp leaves it there, just as LevelDown leaves 0 at the bottom.
    levels->SetLevelValue(101);
    levels->LevelUp();
    EXPECT_EQ(levels->NumericalLevel(), 101);
    levels->LevelReset();
    levels->LevelDown();
    EXPECT_EQ(levels->NumericalLevel(), 0);
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

TEST_F(ZoneGraphTest, ACharacterFollowingThePlayerStopsOpeningItsEyesWhenItsTokenIsCancelled) {
    Load(R"(
- name: Friend
  components: [NavMeshAgent, TestWalker, TestAnimator, NPCFollowPlayerBehaviour]
)");
    const auto follow = Get<Enemy::Behaviour::NPCFollowPlayerBehaviour>("/Friend");
    int opened = 0;
    follow->OnOpenEyes.Subscribe(&listener, [&] { ++opened; });
    CancellationSource cancelled;
    // Cancelled before the behaviour begins, so its loop has to notice the token by itself. A loop
    // that did not would open the eyes again and again.
    cancelled.Cancel();
    Detach(follow->BeginBehaviour(Get<TestAnimator>("/Friend"), cancelled.Token()));
    RunFrames(5);
    // Two are allowed, so that one more opening after the first does not fail the test; a loop
    // that kept running would go past that.
    EXPECT_LE(opened, 2) << "once at the begin, and no spinning loop";
    EXPECT_EQ(follow->MyState(), State::FollowPlayer);
    EXPECT_TRUE(follow->IsAgressiveBehaviour());
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

TEST_F(ZoneGraphTest, AShooterBegunWhileThePlayerCannotMoveEndsWithoutAStart) {
    Load(R"(
- name: Shooter
  components: [NavMeshAgent, TestWalker, TestAnimator, EnemyFollowPlayerShooterBehaviour]
)");
    const auto player = Resolve<IPlayer>().As<TestPlayer>();
    // Set before the behaviour begins, because the begin itself has to find that there is nobody
    // to chase.
    player->canMove = false;
    const auto shooter = Get<Enemy::Behaviour::EnemyFollowPlayerShooterBehaviour>("/Shooter");
    std::vector<std::string> told;
    shooter->OnStartFollowingPlayer.Subscribe(&listener, [&] { told.push_back("start"); });
    shooter->OnStopFollowingPlayer.Subscribe(&listener, [&] { told.push_back("stop"); });
    shooter->OnEndBehaviour.Subscribe(&listener, [&] { told.push_back("end"); });
    // The token is an empty one that nobody cancels, so the awaited begin comes back because the
    // behaviour ended itself.
    Await(shooter->BeginBehaviour(Get<TestAnimator>("/Shooter"), {}));
    RunFrames(2);
    // Both the order and the missing "start" matter: the stop is told first and the end after it,
    // even though no chase was under way.
    EXPECT_EQ(told, (std::vector<std::string>{"stop", "end"}));
    EXPECT_FALSE(shooter->FollowingPlayer());
}

} // namespace
} // namespace Testing
