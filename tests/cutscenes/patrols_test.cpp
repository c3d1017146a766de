/*
 * Checks three kinds of patrol by letting characters walk through small scenes and watching where
 * they head and when they stop. The walker raises an event when it arrives or stops, and the
 * patrol takes its next goal on that same event, so both must name the same event object in the
 * YAML. Tests count these events through Count and advance the scene with Run and RunUntil.
 * LoadWorld comes first, then Initialize begins the patrol; a route of headings must also have
 * been armed before it.
 */
#include "character_world.h"

#include "cutscenes/characters/patrols.h"
#include "interaction/api/interactable_component.h"

#include "platform/navigation/nav_mesh_agent.h"

namespace Testing {
namespace {

using namespace ::Tolbarrows::Game::Character::Abilities;
using namespace ::Tolbarrows::Game::Character::Behaviour;

class PatrolsTest : public CharacterWorldTest {
protected:
    /// The name of the marker nearest the agent's destination.
    std::string DestinationOf(std::string_view character, std::initializer_list<const char*> markers) {
        // The agent knows a point, not an object, so the goal is turned back into a name by
        // distance. With A at x = -4 and B at x = 4, a destination at x = -3.9 is 0.1 from A and
        // 7.9 from B, which gives "A". Markers are passed without the leading slash, and the first
        // one wins a tie.
        const Vector3 destination = Get<NavMeshAgent>(character)->Destination();
        std::string nearest;
        // Larger than any distance in these scenes, so the first marker compared replaces it. With
        // no markers the name stays empty.
        float best = 1e9f;
        for (const char* marker : markers)
            if (const float distance = glm::distance(At(std::string("/") + marker)->Position(), destination);
                distance < best) {
                best = distance;
                nearest = marker;
            }
        return nearest;
    }
};

// Each walker has its own arrival event, so a count belongs to one of them. Engineer's points lie
// 8 m apart, two seconds of walking at speed 4. Lonely lists /C twice, which leaves it a single
// distinct point.
const char* const pointsYaml = R"(
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [20, 1, 20]}}]
- name: Events
  children:
    - {name: Arrived, components: [{CharacterBehaviourEvent: {eventName: Arrived}}]}
    - {name: LonelyArrived, components: [{CharacterBehaviourEvent: {eventName: Arrived}}]}
- {name: A, position: [-4, 0, 0]}
- {name: B, position: [4, 0, 0]}
- {name: C, position: [0, 0, 6]}
- name: Engineer
  components:
    - NavMeshAgent: {speed: 4, angularSpeed: 720}
    - {CharacterWalkerNavigation: {navMeshAgent: ., onReachDestinationEvent: /Events/Arrived, walkSpeed: 4}}
    - {CharacterPatrolByTransforms: {onWalkerArriveToDestinationEvent: /Events/Arrived, idleTimeAfterReachDestination: 1, transformsToWalk: [/A, /B], characterWalkerNavigation: .}}
- name: Lonely
  position: [0, 0, -6]
  components:
    - NavMeshAgent: {speed: 4}
    - {CharacterWalkerNavigation: {navMeshAgent: ., onReachDestinationEvent: /Events/LonelyArrived, walkSpeed: 4}}
    - {CharacterPatrolByTransforms: {onWalkerArriveToDestinationEvent: /Events/LonelyArrived, idleTimeAfterReachDestination: 0.5, transformsToWalk: [/C, /C], characterWalkerNavigation: .}}
)";

TEST_F(PatrolsTest, APatrolByTwoPointsAlternatesIdlesAtEachAndStaysPutOnceEnded) {
    LoadWorld(pointsYaml, false);
    const Ref<CharacterPatrolByTransforms> patrol = Get<CharacterPatrolByTransforms>("/Engineer");
    const Ref<CharacterWalkerNavigation> walker = Get<CharacterWalkerNavigation>("/Engineer");
    // Held by reference, so the lambdas below see the count rise while the scene runs.
    int& arrived = Count("/Events/Arrived");
    patrol->Initialize();
    // Read before any frame has run, so Initialize itself must already have set the first goal.
    std::vector<std::string> visited{DestinationOf("/Engineer", {"A", "B"})};
    for (int walk = 1; walk < 5; ++walk) {
        ASSERT_TRUE(RunUntil([&] { return arrived == walk; }, 6));
        // The idle time is 1 s: 0.95 s after the arrival the walker must still stand, and 0.1 s
        // later, at about 1.05 s, it must be on its way.
        Run(0.95f);
        EXPECT_FALSE(walker->Walking()) << "idling";
        Run(0.1f);
        EXPECT_TRUE(walker->Walking());
        visited.push_back(DestinationOf("/Engineer", {"A", "B"}));
        // With only two points, never repeating the last one amounts to strict alternation,
        // whichever was drawn first.
        EXPECT_NE(visited[walk], visited[walk - 1]);
    }

    // Ended during its idle time it chooses nothing; begun again it walks at once.
    ASSERT_TRUE(RunUntil([&] { return arrived == 5; }, 6));
    patrol->StopBehaviour();
    // Twice the idle time, so a wait that outlived StopBehaviour would have begun a walk by now.
    Run(2);
    EXPECT_FALSE(walker->Walking());
    // No frame runs between this call and the check, so the walk has to begin inside Initialize.
    patrol->Initialize();
    EXPECT_TRUE(walker->Walking());
}

TEST_F(PatrolsTest, APatrolWithOneDistinctPointWalksThereAgain) {
    LoadWorld(pointsYaml, false);
    int& arrived = Count("/Events/LonelyArrived");
    Get<CharacterPatrolByTransforms>("/Lonely")->Initialize();
    // The first walk is 12 m, from z = -6 to z = 6, about 3 s at speed 4. The next two arrivals
    // need little more than the idle time of 0.5 s each, so three fit well into 8 s.
    ASSERT_TRUE(RunUntil([&] { return arrived == 3; }, 8));
    EXPECT_EQ(Get<CharacterPatrolByTransforms>("/Lonely")->PreviousTransformToWalk(), Ref<Transform>(At("/C")));
    EXPECT_THAT(At("/Lonely")->Position(), IsNear(At("/C")->Position(), 0.6f));
}

TEST_F(PatrolsTest, APatrolByZonesWalksToTheirWaypoints) {
    // Each zone has one waypoint, so the goal shows which zone was drawn. Relative to their zones
    // the children stand at (-4, 0, 1) for Bunk and (4, 0, -1) for Rail.
    LoadWorld(R"(
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [20, 1, 20]}}]
- {name: Arrived, components: [{CharacterBehaviourEvent: {eventName: Arrived}}]}
- name: Quarters
  position: [-4, 1, 0]
  components: [{BoxCollider: {isTrigger: true, size: [4, 2, 4]}}, {ZoneTrigger: {location: Initial}}]
  children: [{name: Bunk, position: [0, -1, 1], components: [ZoneWaypointData]}]
- name: Gallery
  position: [4, 1, 0]
  components: [{BoxCollider: {isTrigger: true, size: [4, 2, 4]}}, {ZoneTrigger: {location: Initial}}]
  children: [{name: Rail, position: [0, -1, -1], components: [ZoneWaypointData]}]
- name: Engineer
  components:
    - NavMeshAgent: {speed: 6, angularSpeed: 720}
    - {CharacterWalkerNavigation: {navMeshAgent: ., onReachDestinationEvent: /Arrived, walkSpeed: 6}}
    - {CharacterPatrolByZones: {onWalkerArriveToDestinationEvent: /Arrived, idleTimeAfterReachDestination: 0.2, zones: [/Quarters, /Gallery], characterWalkerNavigation: .}}
)",
              false);
    int& arrived = Count("/Arrived");
    std::set<std::string> visited;
    Get<CharacterPatrolByZones>("/Engineer")->Initialize();
    for (int walk = 1; walk <= 8; ++walk) {
        // Read while this walk's goal is still set. The same zone may come twice running, so the
        // names go into a set and the order is not checked.
        visited.insert(DestinationOf("/Engineer", {"Quarters/Bunk", "Gallery/Rail"}));
        ASSERT_TRUE(RunUntil([&] { return arrived == walk; }, 6));
        EXPECT_TRUE(glm::distance(At("/Engineer")->Position(), At("/Quarters/Bunk")->Position()) < 0.6f ||
                    glm::distance(At("/Engineer")->Position(), At("/Gallery/Rail")->Position()) < 0.6f);
        // Slightly more than the idle time of 0.2 s, so the next goal is set when the loop reads
        // it.
        Run(0.25f);
    }
    // If the draws are even and independent, all eight fall on one zone with a chance of 2 ×
    // 0.5^8, once in 128 runs.
    EXPECT_EQ(visited.size(), 2u) << "both zones are drawn in eight walks, unless the draws are very unlucky";
}

/// A room of 6 m with walls all round: each heading ends at a wall.
const char* const routeYaml = R"(
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [20, 1, 20]}}]
- {name: North, position: [0, 1, 3.2], components: [{BoxCollider: {size: [7, 2, 0.4]}}]}
- {name: South, position: [0, 1, -3.2], components: [{BoxCollider: {size: [7, 2, 0.4]}}]}
- {name: East, position: [3.2, 1, 0], components: [{BoxCollider: {size: [0.4, 2, 7]}}]}
- {name: West, position: [-3.2, 1, 0], components: [{BoxCollider: {size: [0.4, 2, 7]}}]}
- name: Events
  children:
    - {name: Stopped, components: [{CharacterBehaviourEvent: {eventName: Stopped}}]}
    - {name: RouteDone, components: [{CharacterBehaviourEvent: {eventName: RouteDone}}]}
    - {name: Unused, components: [{CharacterBehaviourEvent: {eventName: Unused}}]}
- name: Engineer
  components:
    - NavMeshAgent: {speed: 2}
    - {CharacterWalkerInDirectionNavigation: {navMeshAgent: ., onReachDestinationEvent: /Events/Unused, onWalkerStoppedWalking: /Events/Stopped, walkSpeed: 2, rotationTime: 0.2, waitBetweenSteps: 0.5}}
    - {CharacterPatrolByDirections: {onWalkerArriveToDestinationEvent: /Events/Stopped, directions: [[0, 0, 0], [0, 90, 0], [0, 180, 0]], characterWalkerDirectionNavigation: ., OnEndFollowDirections: /Events/RouteDone}}
- name: Arm
  active: false
  components: [{InitializeCharacterPatrolByDirectionsOnEnable: {characterPatrolByDirections: /Engineer}}]
- name: Lever
  components: [Interactable, {InitializeCharacterPatrolByDirectionsOnInteract: {characterPatrolByDirections: /Engineer}}]
)";

TEST_F(PatrolsTest, AHeadingRouteWalksInOrderPausesBeforeAllButTheFirstAndTellsItsEndAfterTheLastStop) {
    LoadWorld(routeYaml, false);
    const Ref<CharacterPatrolByDirections> patrol = Get<CharacterPatrolByDirections>("/Engineer");
    const Ref<CharacterWalkerInDirectionNavigation> walker = Get<CharacterWalkerInDirectionNavigation>("/Engineer");
    int& stops = Count("/Events/Stopped");
    int& ends = Count("/Events/RouteDone");

    // Not armed: beginning it moves nothing and tells nothing.
    patrol->Initialize();
    Run(1);
    EXPECT_FALSE(walker->WalkingInDirection());
    EXPECT_EQ(stops + ends, 0);

    // Enabling Arm loads its route of three headings into the patrol, but the walk still waits for
    // Initialize.
    At("/Arm")->SetActive(true);
    EXPECT_EQ(patrol->AvailableDirections().Count(), 3);
    patrol->Initialize();
    // The turn before each heading, and the pause before it on all but the first; then where each one ends.
    const float turns[] = {0.2f, 0.7f, 0.7f};
    // The walls are centred at 3.2 m and 0.4 m thick, so their inner faces are at 3 m and the
    // walker is expected about half a metre short of them. Each heading starts where the last one
    // ended: 0 goes along +z, 90 along +x and 180 along -z.
    const Vector3 walls[] = {{0, 0, 2.5f}, {2.5f, 0, 2.5f}, {2.5f, 0, -2.5f}};
    for (int heading = 0; heading < 3; ++heading) {
        SCOPED_TRACE(heading);
        // Timed from the previous stop: rotationTime alone gives 0.2 s for the first heading, and
        // waitBetweenSteps adds 0.5 s to make 0.7 s for the later ones.
        const float from = Time::Now();
        ASSERT_TRUE(RunUntil([&] { return walker->WalkingInDirection(); }, 2));
        EXPECT_NEAR(Time::Now() - from, turns[heading], 0.05f);
        ASSERT_TRUE(RunUntil([&] { return stops == heading + 1; }, 8));
        EXPECT_THAT(At("/Engineer")->Position(), IsNear(walls[heading], 0.6f));
        // No frame runs after the wait for the stop, so the end has to be told together with the
        // third stop.
        EXPECT_EQ(ends, heading == 2 ? 1 : 0);
    }
    // Longer than a pause and a turn together, 0.7 s, so a further heading would show.
    Run(2);
    EXPECT_FALSE(walker->WalkingInDirection()) << "used up";
    EXPECT_EQ(ends, 1);

    // The lever arms it again. A route that is only kept changes nothing until it is armed; armed during a walk, it
    // starts over from its first heading, with no pause.
    Detach(Get<::Tolbarrows::Game::Interaction::Interactable>("/Lever")->Interact({}));
    EXPECT_EQ(patrol->AvailableDirections().Count(), 3);
    patrol->WalkToNewDestination();
    ASSERT_TRUE(RunUntil([&] { return stops == 4; }, 8));
    ASSERT_TRUE(RunUntil([&] { return walker->WalkingInDirection(); }, 2));
    patrol->InitializeDirections(List<Vector3>{{0, 270, 0}});
    // The headings 0 and 90 have been taken off the list by now, which leaves 180.
    EXPECT_EQ(patrol->AvailableDirections(), (List<Vector3>{{0, 180, 0}}));
    // Arm has been active since the first route, so it must go off before it can be enabled again.
    At("/Arm")->SetActive(false);
    At("/Arm")->SetActive(true);
    EXPECT_EQ(patrol->AvailableDirections(), (List<Vector3>{{0, 270, 0}}));
    // The fifth stop ends the walk along 90 that was under way when the route was replaced.
    ASSERT_TRUE(RunUntil([&] { return stops == 5; }, 8));
    const float from = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return walker->WalkingInDirection(); }, 2));
    EXPECT_NEAR(Time::Now() - from, 0.2f, 0.05f);
    EXPECT_NEAR(At("/Engineer")->EulerAngles().y, 270, 1);
    // Still the end of the first route: the second was replaced before its last stop, and the
    // third is still walking.
    EXPECT_EQ(ends, 1);
}

} // namespace
} // namespace Testing
