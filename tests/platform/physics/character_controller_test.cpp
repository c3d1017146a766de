/*
 * Walks a capsule-shaped character through small worlds and checks where it stops, slides, climbs
 * and what it reports. A test passes its world to LoadWith, which adds the player and fills the
 * shared references, so that call has to come first. Movement is then given either as single moves
 * or through Walk, which adds a steady fall and runs a frame after each move. Expected positions
 * follow from the capsule's 0.4 m radius, its skin width and the sizes in the scene text.
 */
#include "support/engine_test.h"

#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"

namespace Testing {
namespace {

// In m/s. At 60 frames a second it presses the player 0.15 m down in each move, which keeps it on
// the ground.
constexpr float fallSpeed = 9;

/// Records the colliders that its controller's moves run into.
class HitRecorder final : public Component, public IControllerHitListener {
public:
    COMPONENT(HitRecorder, Component);

    // Hits pile up over all moves and include the floor, so a test has to search for the collider
    // it means.
    void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit); }

    std::vector<ControllerColliderHit> hits;
};

/// A player-sized controller standing at the origin, with its feet at its object's position, in a scene that each
/// test adds to.
class CharacterControllerTest : public EngineTest {
protected:
    // The default start is 5 cm above a floor whose top is at y 0. The capsule's centre at 0.9 is
    // half its height of 1.8, which puts its feet at the object's position.
    void LoadWith(const std::string& world, Vector3 start = {0, 0.05f, 0}) {
        Load(world + R"(
- name: Player
  position: )" +
             ToYaml(start) + R"(
  components:
    - CharacterController: {center: [0, 0.9, 0], radius: 0.4, height: 1.8, stepOffset: 0.3}
    - HitRecorder
)");
        player = At("/Player");
        controller = Get<CharacterController>("/Player");
    }

    static std::string ToYaml(Vector3 vector) { return Format("[{0}, {1}, {2}]", vector.x, vector.y, vector.z); }

    /// Walks as the game does: the horizontal speed and a constant fall, once a frame.
    void Walk(Vector3 velocity, float seconds) {
        // Rounded, so that a product just short of a whole number does not lose a frame; 1.5 s
        // gives 90.
        for (int frame = 0; frame < Maths::RoundToInt(seconds * 60); ++frame) {
            controller->Move((velocity + Vectors::down * fallSpeed) * Time::DeltaTime());
            RunFrames();
        }
    }

    Ref<SceneObject> player;
    Ref<CharacterController> controller;
};

const char* const floorYaml = R"(
- name: Floor
  position: [0, -0.5, 0]
  components:
    - BoxCollider: {size: [40, 1, 40]}
)";

TEST_F(CharacterControllerTest, ItSlidesAlongAWallAtTheSpeedAlongIt) {
    LoadWith(std::string(floorYaml) + R"(
- name: Wall
  position: [0, 1, 2]
  components:
    - BoxCollider: {size: [20, 2, 0.2]}
)");
    // The wall's near face is at z 1.9. Two seconds at 2 m/s along x make the 4 m expected below,
    // so the wall may not slow that part.
    Walk(Vector3(2, 0, 2), 2);
    // Stopped by the wall, at its radius and skin from it, and still going along it at 2 m/s.
    EXPECT_NEAR(player->Position().z, 1.9f - 0.4f - controller->SkinWidth(), 0.03f);
    EXPECT_NEAR(player->Position().x, 4, 0.15f);
    // Velocity tells what the move achieved, not what was asked for: z was asked for 2 as well and
    // gets 0.
    EXPECT_NEAR(controller->Velocity().x, 2, 0.05f);
    EXPECT_NEAR(controller->Velocity().z, 0, 0.05f);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_TRUE(HasFlag(controller->Flags(), CollisionFlags::Sides));
}

TEST_F(CharacterControllerTest, ItCrossesTheSeamsOfAFloorOfBoxesWithoutSnagging) {
    // Fourteen boxes, 1 m wide, cover x -2.5 to 11.5. The walk of 120 frames at 4 m/s ends at x 8,
    // still on them.
    std::string floor;
    for (int i = -2; i < 12; ++i)
        floor += Format("- {{position: [{0}, -0.5, 0], components: [BoxCollider: {{size: [1, 1, 4]}]}\n", i);
    LoadWith(floor);
    float lastX = player->Position().x;
    for (int frame = 0; frame < 120; ++frame) {
        // Written out instead of calling Walk, because the distance is checked after each single
        // frame.
        controller->Move((Vector3(4, 0, 0) + Vectors::down * fallSpeed) * Time::DeltaTime());
        RunFrames();
        // Every frame goes its full way, seam or not.
        ASSERT_NEAR(player->Position().x - lastX, 4.0f / 60, 1e-3f) << "at x " << lastX;
        lastX = player->Position().x;
    }
    EXPECT_NEAR(player->Position().y, controller->SkinWidth(), 0.02f);
}

TEST_F(CharacterControllerTest, ItClimbsStairsAndGentleSlopesButNotSteepOnes) {
    std::string stairs;
    // Step i is a solid box from the floor up to 0.2 * (i + 1), and the boxes join from z 2 to z
    // 4. Each rise of 0.2 m is below the controller's stepOffset of 0.3. The landing after them is
    // 1 m high.
    for (int i = 0; i < 4; ++i)
        stairs += Format("- {{position: [0, {0}, {1}], components: [BoxCollider: {{size: [4, {2}, 0.5]}]}\n",
                         0.1f * (i + 1), 2.25f + 0.5f * i, 0.2f * (i + 1));
    stairs += "- {position: [0, 0.5, 6], components: [BoxCollider: {size: [4, 1, 4]}]}\n";
    // The slopes stand 10 m to either side, clear of the stairs. A negative turn about X makes
    // them rise towards +Z, the way the player walks.
    LoadWith(std::string(floorYaml) + stairs + R"(
- name: Gentle
  position: [10, 0, 4]
  rotation: [-25, 0, 0]
  components:
    - BoxCollider: {size: [4, 0.2, 8]}
- name: Steep
  position: [-10, 0, 4]
  rotation: [-60, 0, 0]
  components:
    - BoxCollider: {size: [4, 0.2, 8]}
)");
    Walk({0, 0, 2}, 3);
    EXPECT_NEAR(player->Position().y, 1 + controller->SkinWidth(), 0.05f) << "on the top step";
    EXPECT_GT(player->Position().z, 4.3f);

    // Moving the object itself puts the controller at the foot of the next obstacle; the walk goes
    // on from there.
    player->SetPosition({10, 0.05f, 0});
    Walk({0, 0, 2}, 4);
    EXPECT_GT(player->Position().y, 0.8f) << "up the gentle slope";

    player->SetPosition({-10, 0.05f, 0});
    Walk({0, 0, 2}, 3);
    EXPECT_LT(player->Position().y, 0.2f) << "at the foot of the steep one";
    // The steep face leaves the floor at about z 3.9, while an unhindered walk of 3 s would reach
    // z 6.
    EXPECT_LT(player->Position().z, 3.8f);
}

TEST_F(CharacterControllerTest, AFastMoveStopsAtAThinDoor) {
    LoadWith(std::string(floorYaml) + R"(
- name: Door
  position: [0, 1, 1.5]
  components:
    - BoxCollider: {size: [2, 2, 0.04]}
)");
    // A single move of 5 m, whose end lies far beyond the door: the way there has to be swept, not
    // just the end tested.
    controller->Move({0, 0, 5});
    EXPECT_LT(player->Position().z, 1.5f - 0.4f);
    // Again over many frames, at 0.33 m each, about eight times the door's 0.04 m.
    Walk({0, 0, 20}, 1);
    EXPECT_LT(player->Position().z, 1.5f - 0.4f);
    ASSERT_FALSE(Get<HitRecorder>("/Player")->hits.empty());
}

TEST_F(CharacterControllerTest, UnderALowCeilingItCannotStandUpAndItsHeightChangesAboutItsCentre) {
    LoadWith(std::string(floorYaml) + R"(
- name: Ceiling
  position: [0, 1.6, 3]
  components:
    - BoxCollider: {size: [4, 0.2, 2]}
)");
    // The player's test for room overhead: a thin capsule upward from its feet.
    const auto canStandUp = [&] {
        const Vector3 feet = player->Position() + Vectors::up * 0.05f;
        // Both ends of the capsule are the same point, so this sweeps a sphere of radius 0.2
        // upward.
        const auto hit =
            Physics::CapsuleCast(feet, feet, 0.2f, Vectors::up, 1.2f, LayerMask::All(), QueryTriggers::Ignore);
        // The sweep starts within the player's own capsule, so meeting the controller itself does
        // not count as an obstacle.
        return !hit || hit->collider == controller;
    };
    // Height and centre change together: half of 1 m is 0.5, so the feet stay where they were and
    // the top comes to 1 m, below the ceiling's underside at 1.5.
    controller->SetHeight(1);
    controller->SetCenter({0, 0.5f, 0});
    EXPECT_TRUE(canStandUp());
    // Three metres, to the middle of the ceiling, which spans z 2 to 4.
    Walk({0, 0, 2}, 1.5f);
    EXPECT_NEAR(player->Position().z, 3, 0.1f) << "crouched under the ceiling";
    EXPECT_FALSE(canStandUp());

    const Bounds crouched = controller->WorldBounds();
    // Only the height changes here, so the extra 0.4 m is split between top and bottom, 0.2 m
    // each. The bounds show it without a frame being run.
    controller->SetHeight(1.4f);
    const Bounds taller = controller->WorldBounds();
    EXPECT_THAT(taller.Center(), IsNear(crouched.Center(), 1e-4f));
    EXPECT_NEAR(taller.Size().y - crouched.Size().y, 0.4f, 0.02f);
}

TEST_F(CharacterControllerTest, ItReportsWhatItTouchedAndCanBeSwitchedOffTeleportedAndCarried) {
    LoadWith(std::string(floorYaml) + R"(
- name: Crate
  position: [0, 0.5, 1.5]
  components:
    - BoxCollider: {size: 1}
    - Rigidbody: {mass: 5}
- name: Platform
  position: [20, 0, 0]
)");
    Walk({0, 0, 2}, 1);
    const std::vector<ControllerColliderHit>& hits = Get<HitRecorder>("/Player")->hits;
    // Walking also presses on the floor, so the crate's hit is picked out by its collider.
    const auto crate = std::find_if(hits.begin(), hits.end(),
                                    [&](const auto& hit) { return hit.collider == Get<BoxCollider>("/Crate"); });
    ASSERT_NE(crate, hits.end());
    EXPECT_EQ(crate->rigidbody, Get<Rigidbody>("/Crate"));
    // The normal points from the crate back to the player, against the direction of the move.
    EXPECT_THAT(crate->normal, IsNear(Vectors::back, 0.05f));
    EXPECT_THAT(crate->moveDirection, IsNear(Vectors::forward, 0.05f));
    // It pushes nothing by itself.
    EXPECT_THAT(At("/Crate")->Position(), IsNear(Vector3(0, 0.5f, 1.5f), 0.01f));

    // Switched off, the controller neither moves nor is found by queries. The ray crosses the
    // player's place at z below 0.6, in front of the crate's face at z 1.
    controller->EnableComponent(false);
    EXPECT_EQ(controller->Move({0, 0, 1}), CollisionFlags::None);
    EXPECT_FALSE(Physics::Raycast({{-2, 1, player->Position().z}, Vectors::right}, 4, LayerMask::All()));
    controller->EnableComponent(true);
    const auto seen = Physics::Raycast({{-2, 1, player->Position().z}, Vectors::right}, 4, LayerMask::All());
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->collider, controller);

    // Teleported straight after a move, with nothing reading its pose in between.
    controller->Move({0, -0.01f, 0});
    player->SetPosition({5, 0.05f, 0});
    // The ray spans x 3 to 7, so it meets the player only at its new place.
    EXPECT_TRUE(Physics::Raycast({{3, 1, 0}, Vectors::right}, 4, LayerMask::All()));
    controller->Move({0.1f, 0, 0});
    EXPECT_THAT(player->Position(), IsNear(Vector3(5.1f, 0.05f, 0), 0.04f));

    // The player keeps its place in the world when it gets a parent, here 14.9 m to the left of
    // the platform. With the platform at 21 that makes 6.1.
    player->SetParent(At("/Platform"));
    At("/Platform")->SetPosition({21, 0, 0});
    // No walking, only the fall: the controller has to take up the carried pose and find the floor
    // again.
    Walk({0, 0, 0}, 0.2f);
    EXPECT_THAT(player->Position(), IsNear(Vector3(6.1f, 0.05f, 0), 0.04f));
    EXPECT_TRUE(controller->IsGrounded());

    controller->Move({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    EXPECT_EQ(TakeErrors().size(), 1u);
}

} // namespace
} // namespace Testing
