/*
 * Drops, pushes, throws and shoots rigid bodies in small scenes and checks where they end up and
 * what they report. A test loads its scene from YAML text, looks objects up by path, steps the
 * simulation with Run or RunFrames, and compares poses, velocities and counted contacts with
 * figures that follow from the sizes in the scene. Contacts reach a test through a counter
 * component that the scene text puts on an object. Where one test loads a scene more than once, a
 * Restart comes between the loads.
 */
#include "support/engine_test.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace Testing {
namespace {

/// Counts the contacts that a component hears on its object.
class ContactCounter final : public Component, public ICollisionListener {
public:
    COMPONENT(ContactCounter, Component);

    // The collision is copied, so a test can still examine it after many more frames have run.
    void OnCollisionEnter(const Collision& collision) override {
        ++enters;
        first = collision;
    }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision&) override { ++exits; }

    int enters = 0;
    int stays = 0;
    int exits = 0;
    Collision first;
};

// The box is 1 m thick and centred at -0.5, so its top is at y 0 and a body's resting height is
// simply half its own. It reaches 10 m each way from the origin.
const char* const floorYaml = R"(
- name: Floor
  position: [0, -0.5, 0]
  components:
    - BoxCollider: {size: [20, 1, 20]}
)";

class BodiesTest : public EngineTest {};

TEST_F(BodiesTest, ADroppedBoxComesToRestOnTheFloorAndReportsTheImpact) {
    Load(std::string(floorYaml) + R"(
- name: Crate
  position: [0, 3, 0]
  components:
    - BoxCollider: {size: 1}
    - Rigidbody: {mass: 2}
    - ContactCounter
)");
    const Ref<Rigidbody> body = Get<Rigidbody>("/Crate");
    const Ref<ContactCounter> counter = Get<ContactCounter>("/Crate");
    Run(3);
    // Half of the crate's 1 m edge above the floor's top at y 0.
    EXPECT_THAT(At("/Crate")->Position(), IsNear(Vector3(0, 0.5f, 0), 0.02f));
    EXPECT_NEAR(glm::length(body->Velocity()), 0, 0.05f);
    EXPECT_EQ(counter->enters, 1);
    EXPECT_GT(counter->stays, 10);
    // Contact must not flicker: a crate that bounced clear or lost its contact while settling
    // would count an exit here.
    EXPECT_EQ(counter->exits, 0);
    // The event is told from the crate's side. The other party is the floor, the normal points
    // from the floor to the crate, and the relative velocity is the floor's less the crate's, 0 -
    // (-7) = +7 upward.
    const Collision& impact = counter->first;
    EXPECT_EQ(impact.collider, Get<BoxCollider>("/Floor"));
    EXPECT_EQ(impact.object, At("/Floor"));
    // An assertion that ends the test, because the next line reads the first contact.
    ASSERT_FALSE(impact.contacts.Empty());
    EXPECT_THAT(impact.contacts[0].normal, IsNear(Vectors::up, 1e-3f));
    // It fell about 2.5 m: some 7 m/s, straight down onto it.
    EXPECT_NEAR(impact.relativeVelocity.y, 7, 0.6f);
    EXPECT_GT(impact.impulse.y, 0);
}

// Both fall asleep while they stand still; moving either one wakes what it touches.
TEST_F(BodiesTest, RestingThingsWakeWhenWhatTheyRestOnMoves) {
    // Lift and Shelf have their tops at y 0.5, so the 1 m boxes drop 0.2 m and rest with their
    // centres at y 1. Only the Lift has a Rigidbody; the Shelf is a bare collider.
    Load(R"(
- name: Lift
  components:
    - BoxCollider: {size: [4, 1, 4]}
    - Rigidbody: {isKinematic: true}
- name: Shelf
  position: [6, 0, 0]
  components:
    - BoxCollider: {size: [4, 1, 4]}
- name: Crate
  position: [0, 1.2, 0]
  components:
    - BoxCollider: {size: 1}
    - Rigidbody: {mass: 2}
- name: Box
  position: [6, 1.2, 0]
  components:
    - BoxCollider: {size: 1}
    - Rigidbody: {mass: 2}
)");
    Run(4);
    // Both must really be asleep before anything moves, or the rest of the test would say nothing
    // about waking.
    ASSERT_TRUE(Get<Rigidbody>("/Crate")->IsSleeping());
    ASSERT_TRUE(Get<Rigidbody>("/Box")->IsSleeping());
    for (const char* path : {"/Lift", "/Shelf"}) {
        SCOPED_TRACE(path);
        const Ref<SceneObject> under = At(path);
        // Sixty steps of 0.02 m raise the support by 1.2 m, which takes the sleeper's centre from
        // 1 to 2.2. Small steps let the contact carry it; the 0.1 m tolerance below leaves room
        // for lag.
        for (int frame = 0; frame < 60; ++frame) {
            under->SetPosition(under->Position() + Vector3(0, 0.02f, 0));
            RunFrames();
        }
    }
    EXPECT_NEAR(At("/Crate")->Position().y, 2.2f, 0.1f) << "a kinematic body lifts what rests on it";
    EXPECT_NEAR(At("/Box")->Position().y, 2.2f, 0.1f) << "and so does scenery moved by code";
}

TEST_F(BodiesTest, ARagdollFallsAndStaysWhole) {
    // Each joint's connectedBody of .. is the parent object, so the bodies form a tree rooted at
    // the Pelvis. The 20 degree tilt keeps it from landing upright and balanced.
    Load(std::string(floorYaml) + R"(
- name: Pelvis
  position: [0, 2, 0]
  rotation: [0, 0, 20]
  components:
    - BoxCollider: {size: [0.4, 0.3, 0.2]}
    - Rigidbody: {mass: 10}
  children:
    - name: Chest
      position: [0, 0.5, 0]
      components:
        - BoxCollider: {size: [0.5, 0.6, 0.25]}
        - Rigidbody: {mass: 12}
        - CharacterJoint: {connectedBody: .., anchor: [0, -0.3, 0], axis: [0, 1, 0], swingLimit: 30}
      children:
        - name: Head
          position: [0, 0.5, 0]
          components:
            - SphereCollider: {radius: 0.15}
            - Rigidbody: {mass: 4}
            - CharacterJoint: {connectedBody: .., anchor: [0, -0.2, 0], axis: [0, 1, 0]}
        - name: Arm
          position: [0.45, 0.1, 0]
          components:
            - CapsuleCollider: {radius: 0.07, height: 0.6, direction: X}
            - Rigidbody: {mass: 2}
            - HingeJoint: {connectedBody: .., anchor: [-0.2, 0, 0], axis: [0, 0, 1], lowLimit: -90, highLimit: 10}
    - name: Leg
      position: [0.1, -0.5, 0]
      components:
        - CapsuleCollider: {radius: 0.08, height: 0.8}
        - Rigidbody: {mass: 5}
        - CharacterJoint: {connectedBody: .., anchor: [0, 0.4, 0], axis: [0, -1, 0]}
)");
    // One joint as the test sees it: the anchor in the body's own space, and the same point in the
    // space of the body it hangs on.
    struct Link {
        std::string body;
        std::string connected;
        Vector3 anchor;
        Vector3 inConnected{};
    };
    // These anchors repeat those in the scene text above; change both together.
    std::vector<Link> links{{"/Pelvis/Chest", "/Pelvis", {0, -0.3f, 0}},
                            {"/Pelvis/Chest/Head", "/Pelvis/Chest", {0, -0.2f, 0}},
                            {"/Pelvis/Chest/Arm", "/Pelvis/Chest", {-0.2f, 0, 0}},
                            {"/Pelvis/Leg", "/Pelvis", {0, 0.4f, 0}}};
    // Must run before the first step, while the joints are still unstrained. For the Chest, its
    // offset of 0.5 and anchor of -0.3 give (0, 0.2, 0) in the Pelvis's space.
    for (Link& link : links)
        link.inConnected = At(link.connected)->InverseTransformPoint(At(link.body)->TransformPoint(link.anchor));
    Run(4);
    for (const Link& link : links) {
        SCOPED_TRACE(link.body);
        // Both bodies still hold the joint's anchor where it was.
        EXPECT_THAT(At(link.body)->TransformPoint(link.anchor),
                    IsNear(At(link.connected)->TransformPoint(link.inConnected), 0.03f));
        // Lying down, not propped up: the Pelvis started at y 2. The lower bound catches a part
        // that has sunk through the floor.
        EXPECT_LT(At(link.body)->Position().y, 0.8f);
        EXPECT_GT(At(link.body)->Position().y, 0);
        EXPECT_LT(glm::length(Get<Rigidbody>(link.body)->Velocity()), 0.1f);
    }
}

TEST_F(BodiesTest, ForcesOfEachModeChangeTheVelocityAsTheirModeSays) {
    // Gravity is off for both, so the velocities come from the test's own pushes alone. The
    // spinner is 10 m away, out of the puck's path.
    Load(R"(
- name: Puck
  components:
    - SphereCollider: {radius: 0.5}
    - Rigidbody: {mass: 2, useGravity: false}
- name: Spinner
  position: [10, 0, 0]
  components:
    - BoxCollider: {size: 1}
    - Rigidbody: {useGravity: false, freezeRotation: true}
)");
    const Ref<Rigidbody> puck = Get<Rigidbody>("/Puck");
    struct ForceCase {
        ForceMode mode;
        // Its unit depends on the mode: m/s, N s, N or m/s².
        float amount;
    };
    // Each gives 2 kg 1 m/s more over one step of 1/60 s.
    for (const ForceCase& test : {ForceCase{ForceMode::VelocityChange, 1}, ForceCase{ForceMode::Impulse, 2},
                                  ForceCase{ForceMode::Force, 120}, ForceCase{ForceMode::Acceleration, 60}}) {
        // Worked through for 2 kg: 1 is taken as it is, the impulse gives 2 / 2, the force 120 / 2
        // / 60 and the acceleration 60 / 60, each 1 m/s.
        SCOPED_TRACE(ToString(test.mode));
        // Without this the cases would add up, and the second would end at 2 m/s.
        puck->SetVelocity(Vectors::zero);
        puck->AddForce({test.amount, 0, 0}, test.mode);
        RunFrames();
        EXPECT_THAT(puck->Velocity(), IsNear(Vector3(1, 0, 0), 1e-3f));
    }
    // No frame runs before the check: a velocity change has to show at once.
    puck->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_THAT(puck->AngularVelocity(), IsNear(Vector3(0, 3, 0), 1e-3f));
    const Ref<Rigidbody> spinner = Get<Rigidbody>("/Spinner");
    spinner->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_THAT(spinner->AngularVelocity(), IsNear(Vectors::zero, 1e-6f)) << "its rotation is frozen";

    // The blast is at x 8 and the spinner at x 10 on the same height, so the push is purely along
    // +X. Frozen rotation must not hold back this movement.
    spinner->AddExplosionForce(10, {8, 0, 0}, 5, 0, ForceMode::VelocityChange);
    EXPECT_GT(spinner->Velocity().x, 5);
    EXPECT_NEAR(spinner->Velocity().y, 0, 1e-4f);

    // It was just pushed to more than 5 m/s. Once kinematic it must drop that motion, and after
    // one frame for the switch its position may not change at all, hence the exact comparison.
    spinner->SetKinematic(true);
    RunFrames();
    const Vector3 held = At("/Spinner")->Position();
    RunFrames(10);
    EXPECT_EQ(At("/Spinner")->Position(), held);

    // An infinite force has to be met with one error.
    puck->AddForce({std::numeric_limits<float>::infinity(), 0, 0});
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(BodiesTest, TheLayerMatrixAndIgnoredPairsLetBodiesFallThrough) {
    Content::Provide("settings/physics_test.yaml",
                     "type: PhysicsSettings\nignoredLayerPairs: [{a: Items, b: Default}]");
    // Put in place before the scene loads, so that the ignored pair already holds when the bodies
    // start to fall.
    Project::Current().settings.Insert(0, "settings/physics_test");
    // The current project outlives this test, so the guard takes the entry out again however the
    // test body ends.
    ScopeGuard restore([] { Project::Current().settings.Remove(std::string("settings/physics_test")); });
    Load(std::string(floorYaml) + R"(
- name: Item
  layer: Items
  position: [0, 1, 0]
  components:
    - SphereCollider: {radius: 0.2}
    - Rigidbody
- name: Ball
  position: [2, 1, 0]
  components:
    - SphereCollider: {radius: 0.2}
    - Rigidbody
- name: Ghost
  position: [4, 1, 0]
  components:
    - SphereCollider: {radius: 0.2}
    - Rigidbody
)");
    // Asked with the layers in the opposite order to the settings text: the pair has no direction.
    EXPECT_TRUE(Physics::IsLayerCollisionIgnored(Layer::Named("Default"), Layer::Named("Items")));
    // Only this pair of colliders is ignored. Ball, with the same shape and the same layer as
    // Ghost, is the control that still lands.
    Physics::IgnoreCollision(*Get<SphereCollider>("/Ghost"), *Get<BoxCollider>("/Floor"));
    Run(1);
    EXPECT_LT(At("/Item")->Position().y, -1);
    EXPECT_NEAR(At("/Ball")->Position().y, 0.2f, 0.02f);
    EXPECT_LT(At("/Ghost")->Position().y, -1);

    // Passing false lifts each rule again, and the loop below shows both bodies landing as Ball
    // did.
    Physics::IgnoreLayerCollision(Layer::Named("Default"), Layer::Named("Items"), false);
    Physics::IgnoreCollision(*Get<SphereCollider>("/Ghost"), *Get<BoxCollider>("/Floor"), false);
    for (const char* path : {"/Item", "/Ghost"}) {
        // The letter after the slash picks the side: /Item goes to x -3 and /Ghost to x 3. At z 5
        // both are over the floor and clear of Ball.
        At(path)->SetPosition({path[1] == 'I' ? -3.0f : 3.0f, 1, 5});
        // Both are still falling from the first part; the drop has to begin from rest.
        Get<Rigidbody>(path)->SetVelocity(Vectors::zero);
        Run(1);
        EXPECT_NEAR(At(path)->Position().y, 0.2f, 0.02f) << path;
    }
}

TEST_F(BodiesTest, AFastBodyWithContinuousDetectionStopsAtAThinWallAndAFloorMadeATriggerLetsGo) {
    Load(std::string(floorYaml) + R"(
- name: Wall
  position: [0, 1, 5]
  components:
    - BoxCollider: {size: [4, 2, 0.1]}
- name: Shot
  position: [0, 1, 0]
  components:
    - SphereCollider: {radius: 0.05}
    - Rigidbody: {mass: 0.01, useGravity: false, collisionDetection: Continuous}
- name: Stray
  position: [1, 1, 0]
  components:
    - SphereCollider: {radius: 0.05}
    - Rigidbody: {mass: 0.01, useGravity: false}
)");
    // At 300 m/s a body covers 5 m in a sixtieth of a second, fifty times the wall's 0.1 m. Both
    // aim at the wall, which spans x -2 to 2.
    for (const char* path : {"/Shot", "/Stray"})
        Get<Rigidbody>(path)->SetVelocity({0, 0, 300});
    RunFrames(10);
    EXPECT_LT(At("/Shot")->Position().z, 5);
    EXPECT_GT(At("/Stray")->Position().z, 5) << "a discrete one passes through";

    // So far it flew without weight. Now it drops in front of the wall and rests at its radius,
    // 0.05 m.
    Get<Rigidbody>("/Shot")->SetUseGravity(true);
    Run(1);
    EXPECT_NEAR(At("/Shot")->Position().y, 0.05f, 0.02f);
    Get<BoxCollider>("/Floor")->SetTrigger(true);
    // It may have fallen asleep on the floor, and a sleeping body would stay in the air with
    // nothing under it.
    Get<Rigidbody>("/Shot")->WakeUp();
    Run(1);
    EXPECT_LT(At("/Shot")->Position().y, -1);
}

// A pebble from a catapult that strikes a small plate at a slant: the sweep stops it at the face and it slides off
// the plate's edge within a step, before the library would see them touch. Both still hear the blow, once.
TEST_F(BodiesTest, AFastBodyThatGlancesOffASmallPlateHearsTheBlowOnce) {
    // The plate has no Rigidbody, yet carries a counter: a static collider's object hears contacts
    // too.
    Load(R"(
- name: Plate
  position: [0, 1, 5]
  components: [{BoxCollider: {size: [0.2, 0.2, 0.5]}}, ContactCounter]
- name: Shot
  position: [-1.5, 1, 0]
  components:
    - SphereCollider: {radius: 0.015}
    - Rigidbody: {mass: 0.05, useGravity: false, collisionDetection: Continuous}
    - ContactCounter
)");
    // Aimed at the middle of the near face, at x 0 and z 4.75. About 12 of the 40 m/s run along x,
    // so the 0.1 m to the edge takes some 0.008 s, half a step.
    Get<Rigidbody>("/Shot")->SetVelocity(glm::normalize(Vector3(1.5f, 0, 4.75f)) * 40.0f);
    RunFrames(30);
    EXPECT_GT(At("/Shot")->Position().x, 0.1f) << "it went on past the plate's edge";
    EXPECT_LT(At("/Shot")->Position().z, 4.75f) << "not through the plate";
    EXPECT_EQ(Get<ContactCounter>("/Shot")->enters, 1);
    EXPECT_EQ(Get<ContactCounter>("/Plate")->enters, 1);
    // Even a touch shorter than a step is closed by its exit.
    EXPECT_EQ(Get<ContactCounter>("/Shot")->exits, 1);
}

// A floor slab over a wider ground that overlaps its underside, as a building stands on the land around it. A small
// item thrown hard at it, as a dropped item is, stays on top whichever way it comes down.
TEST_F(BodiesTest, ASmallItemThrownHardDownAtAFloorOverTheGroundStaysOnIt) {
    struct Throw {
        Vector3 from;
        Vector3 velocity;
    };
    // At 30 m/s an item travels 0.5 m in a sixtieth of a second, more than twice the slab's 0.2 m;
    // at 20 m/s it is still 0.33 m. Starting heights differ so that steps end at different depths.
    const Throw throws[] = {
        {{0, 1.2f, 0}, {0, -20, 0}},     {{0, 1.2f, 0}, {0, -16, 12}},   {{0, 0.4f, 0}, {3, -19, 5}},
        {{0, 0.15f, 0}, {0, -20, 1}},    {{0, 1.4f, 0}, {0, -30, 0}},    {{2, 0.9f, -1}, {-8, -18, 4}},
        {{0, 0.25f, 0}, {0, -20, 0.5f}}, {{0.3f, 0.6f, 0}, {0, -25, 0}},
    };
    for (const Throw& thrown : throws) {
        // Opening braces that belong to the YAML are doubled, since a single one begins a
        // placeholder. The slab's top is at y 0, and the ground's top at -0.15 lies 0.05 m inside
        // it.
        Load(Format(R"(
- name: Slab
  position: [0, -0.1, 0]
  components: [{{BoxCollider: {{size: [40, 0.2, 40]}}}]
- name: Ground
  position: [0, -0.25, 0]
  components: [{{BoxCollider: {{size: [140, 0.2, 140]}}}]
- name: Item
  position: [{0}, {1}, {2}]
  rotation: [20, 35, 10]
  components:
    - Rigidbody: {{mass: 0.1, collisionDetection: Continuous}}
    - BoxCollider: {{size: [0.1, 0.03, 0.04]}}
)",
                    thrown.from.x, thrown.from.y, thrown.from.z));
        Get<Rigidbody>("/Item")->SetVelocity(thrown.velocity);
        Run(2);
        const Vector3 rest = At("/Item")->Position();
        // Lying flat, the item's centre is 0.015 m up. One stuck in the slab or on the ground's
        // top would be well below 0.
        EXPECT_GT(rest.y, -0.01f) << "thrown from " << ToString(thrown.from) << " at " << ToString(thrown.velocity)
                                  << " it ended at " << ToString(rest);
        // Tells an item that slid over the slab's edge, 20 m out, from one that went through it.
        EXPECT_LT(std::max(std::abs(rest.x), std::abs(rest.z)), 20) << "off the floor: " << ToString(rest);
        Restart();
    }
}

TEST_F(BodiesTest, TheSameSceneFallsTheSameWayEveryRun) {
    const auto drop = [this] {
        std::string pile = floorYaml;
        // Each crate is shifted and turned a little more than the one below, so the pile topples
        // and small differences would grow. Crate3, for one, starts at (0.3, 2.8, -0.15), turned
        // by 51 degrees.
        for (int i = 0; i < 6; ++i)
            pile += Format("- {{name: Crate{0}, position: [{1}, {2}, {3}], rotation: [10, {4}, 5], components: "
                           "[BoxCollider: {{size: 0.5}, Rigidbody]}\n",
                           i, 0.1f * i, 1 + 0.6f * i, -0.05f * i, 17 * i);
        Load(pile);
        Run(2);
        // Positions are copied out, as the scene is gone once Restart has run.
        std::vector<Vector3> poses;
        for (int i = 0; i < 6; ++i)
            poses.push_back(At(Format("/Crate{0}", i))->Position());
        return poses;
    };
    const std::vector<Vector3> first = drop();
    Restart();
    // Compared without a tolerance: the two runs must agree exactly, not nearly.
    EXPECT_EQ(drop(), first);
}

} // namespace
} // namespace Testing
