#include "support/engine_test.h"

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"

namespace Testing {
namespace {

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

class AgentsTest : public EngineTest {
protected:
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
    EXPECT_GT(agent->RemainingDistance(), 8);
    // About 10 m at 3.5 m/s: a stuck agent would not make it in twice the time.
    ASSERT_TRUE(WalkTo(agent, {-4, 0, 3}, 6));
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_LT(std::abs(crossings[0]), 0.5f);
    RunFrames(30);
    EXPECT_LT(agent->RemainingDistance(), 0.1f);
    EXPECT_LT(glm::length(agent->Velocity()), 0.1f);
}

} // namespace
} // namespace Testing
