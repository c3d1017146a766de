/*
 * Drives the 2D physics world through small scenes loaded from text and checks positions,
 * velocities, contacts and rays. Each test loads its objects, acts on a body or collider, lets
 * time or frames pass, and compares the result with simple mechanics. A logger component keeps
 * enters and exits in order and counts stays by the other object's name. Gravity and time scale
 * belong to the whole world and not to a scene, so the test that changes them also sets them back.
 */
#include "support/engine_test.h"

#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace Testing {
namespace {

/// Writes down what a 2D collider's object hears, by the other side's object name.
class ContactLog final : public Component, public ICollisionListener2D {
public:
    COMPONENT(ContactLog, Component);

    void OnCollisionEnter2D(Collider2D& other) override { heard.push_back("enter " + other.Owner().Name()); }
    // Stays are counted and not listed, as they come every step. A name not seen before starts at
    // zero.
    void OnCollisionStay2D(Collider2D& other) override { ++stays[other.Owner().Name()]; }
    void OnCollisionExit2D(Collider2D& other) override { heard.push_back("exit " + other.Owner().Name()); }

    std::vector<std::string> heard;
    std::map<std::string, int> stays;
};

// Flat at y = 0 up to x = 0, then a slope that rises 1 over 4, then flat at y = 1. The list items
// start at the margin so that a test can append its own objects to the same list.
const char* const groundYaml = R"(
- name: Ground
  tag: Terrain
  components:
    - EdgeCollider2D: {points: [[-20, 0], [0, 0], [4, 1], [20, 1]]}
)";

class Physics2DTest : public EngineTest {};

TEST_F(Physics2DTest, ABoxFallsOntoAnEdgeAndHearsEnterThenStayEveryStepThenExit) {
    Load(std::string(groundYaml) + R"(
- name: Runner
  position: [-5, 3, 7]
  components: [{BoxCollider2D: {size: [1, 1]}}, {Rigidbody2D: {freezeRotation: true}}, ContactLog]
)");
    const Ref<ContactLog> log = Get<ContactLog>("/Runner");
    // The box falls 2.5 m to rest with its centre at 0.5, which takes about 0.7 s. The remaining
    // 1.3 s are contact, more than 60 steps at 50 or more a second.
    Run(2);
    EXPECT_THAT(At("/Runner")->Position(), IsNear(Vector3(-5, 0.5f, 7), 0.02f)) << "its z is its own";
    EXPECT_EQ(log->heard, std::vector<std::string>{"enter Ground"});
    const int stays = log->stays["Ground"];
    EXPECT_GT(stays, 60) << "stay comes every step while they touch, resting or not";
    // Ten frames must add exactly ten stays, so one frame is one physics step here.
    RunFrames(10);
    EXPECT_EQ(log->stays["Ground"], stays + 10);

    // Gravity turned over by the body's own scale: it falls up, away from the ground.
    Get<Rigidbody2D>("/Runner")->SetGravityScale(-1);
    // Half a second of upward pull adds about 1.2 m, which takes the centre from 0.5 to about 1.7.
    Run(0.5f);
    EXPECT_GT(At("/Runner")->Position().y, 1);
    EXPECT_EQ(log->heard, (std::vector<std::string>{"enter Ground", "exit Ground"}));
}

TEST_F(Physics2DTest, ImpulsesVelocitiesAndTheKinematicSwitch) {
    Load(R"(
- name: Ball
  components: [{BoxCollider2D: {size: [0.5, 0.5]}}, {Rigidbody2D: {mass: 2, freezeRotation: true}}]
)");
    const Ref<Rigidbody2D> body = Get<Rigidbody2D>("/Ball");
    // Whatever speed the ball already has from falling is taken off below, so that only the change
    // is measured: 8 over a mass of 2 gives 4, and the velocity change then adds 1 to make 5.
    const Vector2 falling = body->Velocity();
    body->AddForce({0, 8}, ForceMode::Impulse);
    EXPECT_THAT(Vector3(body->Velocity() - falling, 0), IsNear(Vector3(0, 4, 0), 1e-4))
        << "an impulse acts at once, over the mass";
    body->AddForce({0, 1}, ForceMode::VelocityChange);
    EXPECT_NEAR(body->Velocity().y - falling.y, 5, 1e-4) << "a change of velocity, whatever the mass";
    RunFrames(1);
    EXPECT_LT(body->Velocity().y, 5) << "and gravity pulls";

    // At 3 m/s the ball covers 3 m in a second. The tolerance of 0.06 m leaves room for one step
    // more or less at 60 a second, which is 0.05 m.
    body->SetKinematic(true);
    body->SetVelocity({3, 0});
    Run(1);
    EXPECT_NEAR(At("/Ball")->Position().x, 3, 0.06f) << "a kinematic body moves by its velocity alone";
    EXPECT_NEAR(body->Velocity().y, 0, 1e-5f);
    // Stopped first, so that the later fall starts from rest: half a second gives about 1.2 m,
    // well over the 0.5 asked for.
    body->SetVelocity({0, 0});
    body->SetKinematic(false);
    const float height = At("/Ball")->Position().y;
    Run(0.5f);
    EXPECT_LT(At("/Ball")->Position().y, height - 0.5f) << "switched back, it falls again";

    // A velocity that is not a number is reported as one error and not thrown.
    body->SetVelocity({NAN, 0});
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(Physics2DTest, ABodyBelowAMovingObjectIsCarriedByItAndKeepsFallingOnTop) {
    Load(std::string(groundYaml) + R"(
- name: Rig
  position: [-10, 0, 0]
  children:
    - name: Runner
      position: [0, 3, 0]
      components: [{BoxCollider2D: {size: [1, 1]}}, {Rigidbody2D: {freezeRotation: true}}]
)");
    const Ref<SceneObject> rig = At("/Rig");
    // The rig goes from x = -10 to -4 while the body below it is simulated. The body must take on
    // its parent's movement without losing its own fall, and so keep its local x at 0. The ground
    // is flat along this whole stretch.
    for (int frame = 0; frame < 60; ++frame) {
        rig->SetPosition(rig->Position() + Vector3(0.1f, 0, 0));
        RunFrames(1);
    }
    const Vector3 runner = At("/Rig/Runner")->Position();
    EXPECT_NEAR(runner.x, -4, 0.05f) << "six metres along with the rig";
    EXPECT_LT(runner.y, 1) << "while it fell under its own gravity";
    EXPECT_NEAR(At("/Rig/Runner")->LocalPosition().x, 0, 0.05f);
}

TEST_F(Physics2DTest, TheWorldStandsStillAtTimeScaleZeroAndTakesItsGravityFromTheSettings) {
    EXPECT_THAT(Vector3(Physics2D::Gravity(), 0), IsNear(Vector3(0, -9.81f, 0), 1e-4));
    Load(R"(
- name: Ball
  position: [0, 5, 0]
  components: [{BoxCollider2D: {}}, Rigidbody2D]
)");
    Time::SetScale(0);
    const float height = At("/Ball")->Position().y;
    Run(1);
    // Compared exactly: at scale zero the ball must not move at all, not even slightly.
    EXPECT_EQ(At("/Ball")->Position().y, height);
    Time::SetScale(1);
    Physics2D::SetGravity({4, 0});
    // Clears any fall gathered so far. With gravity of 4 along X the ball then moves about 2 m
    // sideways in a second and keeps its height.
    Get<Rigidbody2D>("/Ball")->SetVelocity({0, 0});
    Run(1);
    EXPECT_GT(At("/Ball")->Position().x, 1.5f);
    EXPECT_NEAR(At("/Ball")->Position().y, height, 1e-3f);
    // An infinite gravity is reported as an error and the former value stays in force.
    Physics2D::SetGravity({0, INFINITY});
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_THAT(Vector3(Physics2D::Gravity(), 0), IsNear(Vector3(4, 0, 0), 1e-4));
    // Gravity outlasts the scene, so it is put back for the tests that follow.
    Physics2D::SetGravity({0, -9.81f});
}

TEST_F(Physics2DTest, ARayMeetsTheNearestColliderOfItsMaskAndSkipsTheShapeItStartsIn) {
    Load(std::string(groundYaml) + R"(
- name: Self
  position: [2, 2, 0]
  components: [{BoxCollider2D: {size: [1, 1]}}]
- name: Wall
  position: [6, 2, 0]
  components: [{BoxCollider2D: {size: [1, 4]}}]
- name: Ghost
  layer: Triggers
  position: [4, 2, 0]
  components: [{BoxCollider2D: {size: [1, 4]}}]
- name: Crate
  position: [-3, 5, 0]
  components: [{BoxCollider2D: {size: [1, 1]}}, {Rigidbody2D: {isKinematic: true}}]
)");
    const LayerMask solid = LayerMask::Named({"Default"});
    // The ray starts in the middle of Self. Ghost is nearer than Wall but on a layer outside the
    // mask. Wall's near side lies at 6 - 0.5 = 5.5, which is 3.5 from the start.
    const std::optional<RaycastHit2D> ahead = Physics2D::Raycast({2, 2}, {1, 0}, 10, solid);
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->object, At("/Wall")) << "past the box it starts in and the one on another layer";
    EXPECT_EQ(ahead->collider, Get<BoxCollider2D>("/Wall"));
    EXPECT_THAT(Vector3(ahead->point, 0), IsNear(Vector3(5.5f, 2, 0), 1e-3));
    EXPECT_THAT(Vector3(ahead->normal, 0), IsNear(Vector3(-1, 0, 0), 1e-3));
    EXPECT_NEAR(ahead->distance, 3.5f, 1e-3);
    EXPECT_EQ(Physics2D::Raycast({2, 2}, {1, 0}, 10, LayerMask::Named({"Triggers"}))->object, At("/Ghost"));
    EXPECT_FALSE(Physics2D::Raycast({2, 2}, {1, 0}, 3, solid)) << "too short";
    EXPECT_FALSE(Physics2D::Raycast({2, 2}, {1, 0}, 10, {})) << "an empty mask meets nothing";

    // The direction need not have length one. The start lies below Self, whose box begins at y =
    // 1.5, and the slope at x = 2 is at y = 0.5, so the hit is 0.7 away.
    const std::optional<RaycastHit2D> down = Physics2D::Raycast({2, 1.2f}, {0, -3}, 2, solid);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->object, At("/Ground"));
    EXPECT_EQ(down->object->Tag(), "Terrain");
    EXPECT_NEAR(down->point.y, 0.5f, 1e-3) << "on the slope";
    EXPECT_GT(down->normal.y, 0.9f);
    // A hit on a collider that has a body names that body as well.
    EXPECT_EQ(Physics2D::Raycast({-3, 7}, {0, -1}, 5, solid)->rigidbody, Get<Rigidbody2D>("/Crate"));

    // Switched off, a collider is out of the world until it is switched on again.
    Get<BoxCollider2D>("/Wall")->EnableComponent(false);
    // No frame runs between the switch and the ray, so the change must already show in the next
    // query. The same holds for the move below: 8 - 0.5 - 2 = 5.5.
    EXPECT_FALSE(Physics2D::Raycast({2, 2}, {1, 0}, 10, solid));
    Get<BoxCollider2D>("/Wall")->EnableComponent(true);
    EXPECT_TRUE(Physics2D::Raycast({2, 2}, {1, 0}, 10, solid));
    At("/Wall")->SetPosition({8, 2, 0});
    EXPECT_NEAR(Physics2D::Raycast({2, 2}, {1, 0}, 10, solid)->distance, 5.5f, 1e-3) << "and follows its object";
}

TEST_F(Physics2DTest, ACollidersSwitchEndsItsContactsAndBadShapesAreRefused) {
    Load(std::string(groundYaml) + R"(
- name: Runner
  position: [-5, 0.5, 0]
  components: [{BoxCollider2D: {size: [1, 1]}}, {Rigidbody2D: {freezeRotation: true}}, ContactLog]
)");
    const Ref<ContactLog> log = Get<ContactLog>("/Runner");
    // The box starts exactly at its resting height, so it touches the ground within these few
    // frames.
    RunFrames(5);
    Get<BoxCollider2D>("/Runner")->EnableComponent(false);
    RunFrames(2);
    EXPECT_EQ(log->heard, (std::vector<std::string>{"enter Ground", "exit Ground"}));
    // Without its shape the body keeps its mass: it falls, and an impulse moves it as before.
    const Ref<Rigidbody2D> body = Get<Rigidbody2D>("/Runner");
    EXPECT_LT(body->Velocity().y, -0.2f);
    const Vector2 falling = body->Velocity();
    // The scene gives no mass, and an impulse of 3 changes the speed by 3, so the body's mass is 1
    // with or without its collider.
    body->AddForce({0, 3}, ForceMode::Impulse);
    EXPECT_NEAR(body->Velocity().y - falling.y, 3, 1e-4);
    // Stopped and put back on the ground before the collider returns, so that the new contact is
    // heard within two frames.
    body->SetVelocity({0, 0});
    At("/Runner")->SetPosition({-5, 0.5f, 0});
    Get<BoxCollider2D>("/Runner")->EnableComponent(true);
    RunFrames(2);
    EXPECT_EQ(log->heard.back(), "enter Ground");

    // Setters refuse a zero side, a line of a single point and two equal points in a row with
    // invalid_argument. A bad value in scene text comes out as a ContentError.
    EXPECT_THROW(Get<BoxCollider2D>("/Runner")->SetSize({0, 1}), std::invalid_argument);
    EXPECT_THROW(Get<EdgeCollider2D>("/Ground")->SetPoints({{1, 1}}), std::invalid_argument);
    EXPECT_THROW(Get<EdgeCollider2D>("/Ground")->SetPoints({{1, 1}, {1, 1}, {2, 2}}), std::invalid_argument);
    EXPECT_THROW(Load("- {name: Bad, components: [{Rigidbody2D: {mass: 0}}]}"), ContentError);
}

} // namespace
} // namespace Testing
