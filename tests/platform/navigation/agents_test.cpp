/*
 * Loads small worlds written as YAML, steps the engine and checks where navigation agents go and
 * what path queries answer. Tests with a single agent add it to the world text through the
 * fixture, give it a destination and run frames until it arrives or a time limit passes. In the
 * shared room a wall along z = 0 makes the way round longer than the straight line, and the x at
 * which an agent crosses z = 0 tells which doorway it took. Path queries move nothing, so they are
 * compared directly with the walks.
 */
#include "support/engine_test.h"

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"

namespace Testing {
namespace {

/// An area that the game gives no name or cost of its own, for ground that is slow to cross.
constexpr int mudArea = 4;

/// A floor 20 m square, cut across at z = 0 by a wall with a doorway 1 m wide at x = 0 and another at x = 5.
const char* const roomYaml = R"(
- name: Floor
  position: [0, -0.5, 0]
  components:
    - BoxCollider: {size: [20, 1, 20]}
- name: WallWest
  position: [-5.25, 1, 0]
  components:
    - BoxCollider: {size: [9.5, 2, 0.2]}
- name: WallMiddle
  position: [2.5, 1, 0]
  components:
    - BoxCollider: {size: [4, 2, 0.2]}
- name: WallEast
  position: [7.75, 1, 0]
  components:
    - BoxCollider: {size: [4.5, 2, 0.2]}
)";

// The list of crossings is not cleared between walks, so a test that calls WalkTo twice finds the
// crossings of both walks in it, in the order they happened.
class AgentsTest : public EngineTest {
protected:
    // Adds the walker as one more item of the world's list, so the world text must be a list that
    // starts at the first column and ends with a line break. Of the triple braces, the outer pairs
    // become one literal brace each and the inner one takes the fields: "angularSpeed: 90" gives
    // {angularSpeed: 90}, and no fields give {}, an agent with its defaults.
    Ref<NavMeshAgent> LoadWithAgent(const std::string& world, Vector3 start, const std::string& fields = "") {
        Load(world + Format(R"(
- name: Walker
  position: [{0}, {1}, {2}]
  components:
    - NavMeshAgent: {{{3}}}
)",
                            start.x, start.y, start.z, fields));
        return Get<NavMeshAgent>("/Walker");
    }

    /// Runs until the agent is within `distance` of a point, recording the points where it crosses z = 0.
    bool WalkTo(const Ref<NavMeshAgent>& agent, Vector3 point, float seconds, float distance = 0.2f) {
        const Ref<SceneObject> walker = agent->Owner();
        float lastZ = walker->Position().z;
        return RunUntil(
            [&] {
                const Vector3 here = walker->Position();
                // A change of sign between two frames counts as a crossing, with z = 0 itself on
                // the far side. The x stored is that of the first frame beyond the line, a few
                // centimetres past it at walking speed.
                if ((lastZ < 0) != (here.z < 0))
                    crossings.push_back(here.x);
                lastZ = here.z;
                return glm::distance(Maths::Flattened(here), Maths::Flattened(point)) < distance;
            },
            seconds);
    }

    std::vector<float> crossings;
};

TEST_F(AgentsTest, AnAgentGoesRoundTheCornerOfAWallAndThroughADoorwayAMetreWide) {
    const Ref<NavMeshAgent> agent = LoadWithAgent(roomYaml, {-4, 0, -3});
    ASSERT_TRUE(agent->IsOnNavMesh());
    NavMeshPath path;
    ASSERT_TRUE(agent->CalculatePath({-4, 0, 3}, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.Corners().Count(), 4) << "start, both sides of the doorway, end";
    EXPECT_THAT(path.Corners().First(), IsNear(Vector3(-4, 0, -3), 0.2f));
    EXPECT_THAT(path.Corners().Last(), IsNear(Vector3(-4, 0, 3), 0.2f));

    ASSERT_TRUE(agent->SetDestination({-4, 0, 3}));
    EXPECT_TRUE(agent->HasPath());
    // The doorway's centre is 5 m from the start (4 across, 3 along) and 5 m from the end, so the
    // way round is about 10 m. Straight through the wall it would be 6 m, and 8 lies between the
    // two.
    EXPECT_GT(agent->RemainingDistance(), 8);
    // About 10 m at 3.5 m/s: a stuck agent would not make it in twice the time.
    ASSERT_TRUE(WalkTo(agent, {-4, 0, 3}, 6));
    // A second entry would mean that the agent went back and forth in the doorway. The check is an
    // ASSERT because the next line reads the first element.
    ASSERT_EQ(crossings.size(), 1u);
    // The west wall ends at -5.25 + 4.75 = -0.5 and the middle one begins at 2.5 - 2 = 0.5, so the
    // doorway runs from -0.5 to 0.5.
    EXPECT_LT(std::abs(crossings[0]), 0.5f);
    // WalkTo returns while the agent still has up to 0.2 m to go, so it gets half a second more to
    // brake and come to rest.
    RunFrames(30);
    EXPECT_LT(agent->RemainingDistance(), 0.1f);
    EXPECT_LT(glm::length(agent->Velocity()), 0.1f);
}

TEST_F(AgentsTest, AnAgentReroutesWhenAnObstacleCarvesItsDoorwayShut) {
    const Ref<NavMeshAgent> agent = LoadWithAgent(std::string(roomYaml) + R"(
- name: Door
  position: [0, 1, 0]
  components:
    - BoxCollider: {size: [1, 2, 0.1]}
    - NavMeshObstacle: {size: [1.2, 2, 0.4], carving: false}
)",
                                                  {-1, 0, -3});
    // A closed door that does not carve is walked through by paths.
    NavMeshPath path;
    ASSERT_TRUE(agent->CalculatePath({-1, 0, 3}, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    EXPECT_LT(path.Corners().Count(), 5);

    ASSERT_TRUE(agent->SetDestination({-1, 0, 3}));
    // A third of a second takes the agent 1.2 m at most, of the 3.2 m to the doorway, so the door
    // starts carving while the agent is on its way and still on the near side.
    RunFrames(20);
    // The obstacle is 1.2 m wide in a doorway of 1 m, so it overlaps the wall by 0.1 m on either
    // side and leaves no sliver of mesh to slip through.
    Get<NavMeshObstacle>("/Door")->SetCarving(true);
    ASSERT_TRUE(WalkTo(agent, {-1, 0, 3}, 10));
    ASSERT_EQ(crossings.size(), 1u);
    // The far doorway runs from 4.5 to 5.5, which is what a tolerance of 0.5 about 5 allows.
    EXPECT_NEAR(crossings[0], 5, 0.5f) << "through the other doorway";
    EXPECT_THAT(agent->Destination(), IsNear(Vector3(-1, 0, 3), 0.15f));

    // Switched off, a carving obstacle gives its doorway back.
    Get<NavMeshObstacle>("/Door")->EnableComponent(false);
    RunFrames();
    ASSERT_TRUE(agent->CalculatePath({-1, 0, -3}, path));
    EXPECT_LT(path.Corners().Count(), 5);
}

TEST_F(AgentsTest, TwoAgentsThatMeetInADoorwayOneAgentWideBothGetThrough) {
    // The other doorway is shut, so both take the one at x = 0 from either side at once.
    Load(std::string(roomYaml) + R"(
- name: Shut
  position: [5, 1, 0]
  components: [{NavMeshObstacle: {size: [1.2, 2, 0.4], carving: true}}]
- {name: North, position: [0.2, 0, 3], components: [NavMeshAgent]}
- {name: South, position: [-0.2, 0, -3], components: [NavMeshAgent]}
)");
    RunFrames();
    const Ref<NavMeshAgent> north = Get<NavMeshAgent>("/North"), south = Get<NavMeshAgent>("/South");
    // The goals are swapped from side to side as well as end to end, so the two lines cross in the
    // doorway, and at equal speeds both agents get there together. Two agents of radius 0.3 need
    // 1.2 m to pass abreast and the doorway has 1 m, so one has to give way.
    ASSERT_TRUE(north->SetDestination({-0.2f, 0, -3}));
    ASSERT_TRUE(south->SetDestination({0.2f, 0, 3}));
    // 6 m at 3.5 m/s; held up face to face they would stand there for good.
    EXPECT_TRUE(RunUntil(
        [&] {
            // Both must be at their goals in the same frame, so an agent that arrives and is then
            // pushed away does not count.
            return glm::distance(north->Owner().Position(), Vector3(-0.2f, 0, -3)) < 0.3f &&
                   glm::distance(south->Owner().Position(), Vector3(0.2f, 0, 3)) < 0.3f;
        },
        10))
        << "north at " << ToString(north->Owner().Position()) << ", south at " << ToString(south->Owner().Position());
}

TEST_F(AgentsTest, WithoutAutoBrakingAnAgentKeepsItsSpeedToTheEndAndItTurnsAtItsAngularSpeed) {
    const Ref<NavMeshAgent> agent = LoadWithAgent(roomYaml, {-8, 0, -5}, "angularSpeed: 90");
    const Ref<SceneObject> walker = At("/Walker");
    // The speed over the last stretch before the end, from how far a frame takes it.
    const auto finalSpeed = [&](float x) {
        // The walk starts wherever the last one ended. The two calls below go from -8 to -2 and
        // from -2 to 4, 6 m each, so their speeds can be compared.
        agent->SetDestination({x, 0, -5});
        float fastest = 0;
        Vector3 last = walker->Position();
        for (int frame = 0; frame < 240; ++frame) {
            RunFrames();
            const float remaining = std::abs(walker->Position().x - x);
            // At 3.5 m/s a frame covers 0.058 m, so about three frames fall inside this window of
            // 0.17 m. Faster frames earlier in the walk are left out, as they would hide the
            // braking.
            if (remaining > 0.08f && remaining < 0.25f)
                fastest = std::max(fastest, glm::distance(walker->Position(), last) * 60);
            last = walker->Position();
        }
        return fastest;
    };
    EXPECT_LT(finalSpeed(-2), 2.5f);
    // The first walk relied on braking being on by default. From here on it stays off, for the
    // turn below as well.
    agent->SetAutoBraking(false);
    EXPECT_GT(finalSpeed(4), 3.2f);

    // Sent back the way it came, it turns about at 90 degrees a second.
    walker->SetRotation(Maths::LookRotation(Vectors::right));
    agent->SetDestination({-4, 0, -5});
    // Half a second at 90 degrees a second turns it 45 degrees away from the right, whichever way
    // round it goes, since the angle has no sign.
    RunFrames(30);
    EXPECT_NEAR(Maths::Angle(walker->Forward(), Vectors::right), 45, 10);
}

TEST_F(AgentsTest, EachAgentTypeHasAMeshOfItsOwnSize) {
    Content::Provide("settings/navigation_test.yaml", R"(
type: NavigationSettings
agentTypes:
  - {name: Humanoid, radius: 0.3, height: 1.8}
  - {name: Brute, radius: 0.6, height: 2.2}
)");
    // The settings go in before the world is loaded, because the walker's YAML refers to Brute by
    // name.
    Project::Current().settings.Insert(0, "settings/navigation_test");
    // The guard takes the settings out however the test is left, an ASSERT that returns early
    // included, since they belong to the current project and not to the fixture.
    ScopeGuard restore([] { Project::Current().settings.Remove(std::string("settings/navigation_test")); });
    const Ref<NavMeshAgent> brute = LoadWithAgent(roomYaml, {-4, 0, -3}, "agentTypeName: Brute");
    // The number of a type is its place in the list of settings: Humanoid is 0 and Brute is 1.
    EXPECT_EQ(NavMesh::AgentTypeFromName("Brute"), 1);
    EXPECT_EQ(brute->AgentType(), 1);
    const auto status = [](int agentType) {
        NavMeshPath path;
        // The query answers true for a path that gets part of the way too, so the status has to be
        // looked at separately.
        EXPECT_TRUE(NavMesh::CalculatePath({-4, 0, -3}, {-4, 0, 3}, Areas::all, path, agentType));
        return path.Status();
    };
    EXPECT_EQ(status(0), NavMeshPathStatus::PathComplete);
    // A Brute is 1.2 m across against a doorway of 1 m, while a Humanoid needs 0.6 m.
    EXPECT_EQ(status(1), NavMeshPathStatus::PathPartial) << "a doorway a metre wide is too narrow for it";
    NavMeshPath path;
    ASSERT_TRUE(brute->CalculatePath({-4, 0, 3}, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
}

TEST_F(AgentsTest, AnAgentCrossesALinkByItselfOrWhenToldAndNotOneOutOfUse) {
    const std::string islands = R"(
- name: West
  position: [-5, -0.5, 0]
  components:
    - BoxCollider: {size: [8, 1, 6]}
- name: East
  position: [5, -0.5, 0]
  components:
    - BoxCollider: {size: [8, 1, 6]}
- name: Plank
  position: [-1.3, 0, 0]
  components:
    - OffMeshLink: {endPoint: [2.6, 0, 0]}
)";
    // The islands end at x = -1 and x = 1. The plank starts at -1.3 and its end point is relative
    // to it, so it lands at -1.3 + 2.6 = 1.3, 0.3 m inside either edge.
    const Ref<NavMeshAgent> agent = LoadWithAgent(islands, {-5, 0, 0}, "autoTraverseOffMeshLink: false");
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    EXPECT_EQ(agent->Destination().x, 5);
    ASSERT_TRUE(RunUntil([&] { return agent->IsOnOffMeshLink(); }, 5));
    const OffMeshLinkData link = agent->CurrentOffMeshLinkData();
    EXPECT_EQ(link.owner, Get<OffMeshLink>("/Plank"));
    EXPECT_THAT(link.startPos, IsNear(Vector3(-1.3f, 0, 0), 0.2f));
    EXPECT_THAT(link.endPos, IsNear(Vector3(1.3f, 0, 0), 0.2f));
    RunFrames(60);
    EXPECT_TRUE(agent->IsOnOffMeshLink()) << "it waits to be taken across";
    EXPECT_LT(At("/Walker")->Position().x, -0.5f);
    // No new destination is set after this: the agent keeps its path across the link and walks the
    // rest of it.
    agent->CompleteOffMeshLink();
    EXPECT_FALSE(agent->IsOnOffMeshLink());
    ASSERT_TRUE(WalkTo(agent, {5, 0, 0}, 5));

    agent->SetAutoTraverseOffMeshLink(true);
    // The way back takes the link from its end to its start, so it also shows that a link can be
    // crossed in both directions by default.
    ASSERT_TRUE(agent->SetDestination({-5, 0, 0}));
    ASSERT_TRUE(WalkTo(agent, {-5, 0, 0}, 8)) << "back across by itself";

    // The agent is on the west island by now, so without the link its path to the east can get no
    // further than the western edge.
    Get<OffMeshLink>("/Plank")->SetArea(Areas::notWalkable);
    RunFrames();
    NavMeshPath path;
    ASSERT_TRUE(agent->CalculatePath({5, 0, 0}, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.Corners().Last().x, -0.5f);
}

TEST_F(AgentsTest, TheDestinationIsThePathsEndOnTheMeshAndSurvivesStopAndResume) {
    const Ref<NavMeshAgent> agent = LoadWithAgent(std::string(roomYaml) + R"(
- name: Pillar
  position: [-5, 1, -5]
  components:
    - BoxCollider: {size: [2, 2, 2]}
- name: PenSouth
  position: [-5, 1, 6]
  components:
    - BoxCollider: {size: [3.2, 2, 0.2]}
- name: PenNorth
  position: [-5, 1, 9]
  components:
    - BoxCollider: {size: [3.2, 2, 0.2]}
- name: PenWest
  position: [-6.5, 1, 7.5]
  components:
    - BoxCollider: {size: [0.2, 2, 3.2]}
- name: PenEast
  position: [-3.5, 1, 7.5]
  components:
    - BoxCollider: {size: [0.2, 2, 3.2]}
)",
                                                  {-2, 0, -5});
    // The target is the middle of the pillar, equally far from its four faces, and the destination
    // comes out at the face towards the agent: -5 + 1 for the face, plus a radius of 0.3, is -3.7.
    ASSERT_TRUE(agent->SetDestination({-5, 0, -5}));
    // Short of the pillar's face, by the agent's radius.
    EXPECT_NEAR(agent->Destination().x, -3.7f, 0.15f);
    EXPECT_NEAR(agent->Destination().z, -5, 0.15f);
    // The whole way is 1.7 m, about 29 frames at full speed, so after 10 frames the agent is
    // stopped in mid-walk.
    RunFrames(10);
    agent->SetStopped(true);
    const Vector3 stoppedAt = At("/Walker")->Position();
    RunFrames(30);
    EXPECT_THAT(At("/Walker")->Position(), IsNear(stoppedAt, 0.1f));
    EXPECT_NEAR(agent->Destination().x, -3.7f, 0.15f);
    agent->SetStopped(false);
    ASSERT_TRUE(WalkTo(agent, agent->Destination(), 3, 0.3f));

    EXPECT_FALSE(agent->SetDestination({40, 0, 40})) << "nowhere near the mesh";
    EXPECT_NEAR(agent->Destination().x, -3.7f, 0.15f);

    // Inside a closed pen cannot be reached: the path ends outside its wall.
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(At("/Walker")->Position(), {-5, 0, 7.5f}, Areas::all, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
    ASSERT_TRUE(agent->SetPath(path));
    // The tolerance is tight because the destination is the last corner of the path handed over,
    // not the point inside the pen that the query asked for.
    EXPECT_THAT(agent->Destination(), IsNear(path.Corners().Last(), 1e-4f));
    const Vector3 end = agent->Destination();
    // The pen's walls stand 1.5 m from its centre on each axis, so being further out than that on
    // one axis is enough to be outside.
    EXPECT_TRUE(std::abs(end.x + 5) > 1.5f || std::abs(end.z - 7.5f) > 1.5f) << "outside the pen";
    ASSERT_TRUE(WalkTo(agent, end, 10, 0.3f));
}

TEST_F(AgentsTest, ThePositionCanBeWarpedMovedAndLeftToOtherCode) {
    const Ref<NavMeshAgent> agent = LoadWithAgent(roomYaml, {-4, 0, -3});
    const Ref<SceneObject> walker = At("/Walker");
    EXPECT_TRUE(agent->Warp({4, 0, -3}));
    EXPECT_THAT(walker->Position(), IsNear(Vector3(4, 0, -3), 0.15f));
    EXPECT_FALSE(agent->HasPath());
    // The step would end far beyond the wall. The wall's face is at z = -0.1, and a radius of 0.3
    // before it gives the z of -0.4 that the object is expected to keep below.
    agent->Move({0, 0, 10});
    EXPECT_LT(walker->Position().z, -0.2f) << "stopped by the wall";

    ASSERT_TRUE(agent->SetDestination({4, 0, -8}));
    agent->SetUpdatePosition(false);
    RunFrames(30);
    EXPECT_THAT(walker->Position(), IsNear(Vector3(4, 0, -0.4f), 0.2f)) << "the object stays";
    EXPECT_LT(agent->NextPosition().z, -1) << "the agent goes on";
    walker->SetPosition({-4, 0, -8});
    agent->SetUpdatePosition(true);
    // While the object was not being updated, the agent went its own way. The warp brings the
    // agent to where the object was put, so that the two agree again.
    agent->Warp(walker->Position());
    EXPECT_THAT(agent->NextPosition(), IsNear(Vector3(-4, 0, -8), 0.15f));

    // Moved by other code, it carries on from where it was put.
    ASSERT_TRUE(agent->SetDestination({-4, 0, -5}));
    RunFrames(5);
    walker->SetPosition({-8, 0, -5});
    ASSERT_TRUE(WalkTo(agent, {-4, 0, -5}, 3));
    EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST_F(AgentsTest, QueriesFindTheMeshAndPathsHonourAreaMasksAndCosts) {
    Load(std::string(roomYaml) + R"(
- name: Mud
  position: [2.5, 0.05, -2]
  components:
    - BoxCollider: {size: [6, 0.1, 1.6]}
    - NavMeshArea: {area: 4}
)");
    // The floor is 1 m below this point and so within 1.5 m. The same query from a height of 3 m
    // finds nothing.
    const auto hit = NavMesh::SamplePosition({-4, 1, -4}, 1.5f);
    ASSERT_TRUE(hit);
    EXPECT_THAT(hit->position, IsNear(Vector3(-4, 0, -4), 0.15f));
    EXPECT_EQ(hit->area, Areas::walkable);
    EXPECT_FALSE(NavMesh::SamplePosition({-4, 3, -4}, 1.5f));
    const auto mud = NavMesh::SamplePosition({2, 0.5f, -2}, 1);
    ASSERT_TRUE(mud);
    EXPECT_EQ(mud->area, mudArea);
    EXPECT_EQ(NavMesh::AreaFromName("Teleport"), Areas::teleport);

    // How far the path from one side of the strip to the other strays from the straight way.
    const auto detour = [](AreaMask mask) {
        NavMeshPath path;
        // The mud lies between z = -2.8 and z = -1.2, so the straight way of 3.4 m crosses 1.6 m
        // of it. Its ends are at x = -0.5 and x = 5.5, 3 m to either side of the start.
        EXPECT_TRUE(NavMesh::CalculatePath({2.5f, 0, -4}, {2.5f, 0, -0.6f}, mask, path));
        EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
        float widest = 0;
        for (const Vector3& corner : path.Corners())
            widest = std::max(widest, std::abs(corner.x - 2.5f));
        return widest;
    };
    EXPECT_LT(detour(Areas::all), 0.2f);
    // Straight on now costs 1.8 + 1.6 × 50 = 81.8, against about 8 for walking round an end of the
    // strip.
    NavMesh::SetAreaCost(mudArea, 50);
    EXPECT_GT(detour(Areas::all), 3);
    // With the cost back at 1, the next detour can come from the mask alone. The costs belong to
    // the engine, so the change would otherwise stay in force for later queries.
    NavMesh::SetAreaCost(mudArea, 1);
    EXPECT_GT(detour(Areas::all & ~(1 << mudArea)), 3);

    // A position that is not a number gives no hit and logs one error, which TakeErrors then
    // collects.
    EXPECT_FALSE(NavMesh::SamplePosition({std::numeric_limits<float>::quiet_NaN(), 0, 0}, 1));
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(AgentsTest, AQueryFilterCarriesItsOwnMaskAndCostsAndLeavesTheGlobalOnesAlone) {
    Load(std::string(roomYaml) + R"(
- name: Mud
  position: [2.5, 0.05, -2]
  components:
    - BoxCollider: {size: [6, 0.1, 1.6]}
    - NavMeshArea: {area: 4}
)");
    const auto detour = [](const NavMeshQueryFilter& filter) {
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath({2.5f, 0, -4}, {2.5f, 0, -0.6f}, filter, path));
        float widest = 0;
        for (const Vector3& corner : path.Corners())
            widest = std::max(widest, std::abs(corner.x - 2.5f));
        return widest;
    };
    NavMeshQueryFilter filter;
    EXPECT_LT(detour(filter), 0.2f);
    filter.SetAreaCost(mudArea, 50);
    EXPECT_GT(detour(filter), 3);
    EXPECT_EQ(NavMesh::AreaCost(mudArea), 1) << "the engine's own costs are untouched";

    NavMeshQueryFilter noMud;
    noMud.areaMask = Areas::all & ~(1 << mudArea);
    // The edge of the strip is 0.8 m from this point, so with mud masked out nothing lies within
    // 0.6 m. The default filter finds the strip itself, 0.4 m below.
    EXPECT_FALSE(NavMesh::SamplePosition({2, 0.5f, -2}, 0.6f, noMud)) << "the strip is not in the mask";
    EXPECT_TRUE(NavMesh::SamplePosition({2, 0.5f, -2}, 0.6f, NavMeshQueryFilter{}));
    EXPECT_GT(detour(noMud), 3);

    // Costs the search cannot use, and areas that do not exist, are refused and change nothing.
    for (const auto& [area, cost] : std::vector<std::pair<int, float>>{{32, 2}, {-1, 2}, {0, 0}, {0, NAN}}) {
        filter.SetAreaCost(area, cost);
        // Area 0 is read after each refusal, so a bad area number that spilled over into it would
        // show as well as a bad cost.
        EXPECT_EQ(filter.GetAreaCost(0), 1);
    }
    EXPECT_EQ(TakeErrors().size(), 4u);
}

} // namespace
} // namespace Testing
