/*
 * Uses interactables whose reactions push bodies, play animations, turn objects and switch links,
 * connectors, obstacles and animator parameters, then checks the state they leave behind. The uses
 * go through the Interactable on the object, so several reactions on one object run from a single
 * use. Tests that care about timing keep the returned task and advance the game in between, which
 * shows the state during a reaction as well as after it. A scripted probe stands in for the camera
 * animation, so that it can end normally, by failure or by cancellation.
 */
#include "interaction/api/interactable_component.h"
#include "interaction/reactions/motion_reactions.h"
#include "interaction/support/items_world.h"

#include <set>

namespace Testing {

using namespace Tolbarrows::Game::Interaction;

/// A scripted animation that lasts `seconds` of game time, ends cancelled with its token, or fails with `fails`.
class CameraAnimationProbe final : public Component, public virtual ::Tolbarrows::Game::Player::IPlayAnimation {
public:
    // Game time that Play takes before it ends; the level sets it and a test may change the flag
    // below between two uses.
    float seconds = 1;
    bool fails = false;
    COMPONENT(CameraAnimationProbe, Component, FIELD(seconds), FIELD(fails));

    Task<> EndAnimation(CancellationToken) override { co_return; }
    Task<> PreparePlayerForAnimation(CancellationToken) override { co_return; }
    // The wait comes first, so a failure happens in the middle of a use, when the hatch has
    // already been switched off. The token is checked before the flag, so a cancelled run ends as
    // cancelled even if it was also set to fail.
    Task<> Play(CancellationToken token) override {
        co_await Wait::Seconds(seconds, token);
        token.ThrowIfCancelled();
        if (fails)
            throw std::runtime_error("the animation broke");
    }
    Ref<::Engine::Transform> Transform() const override { return &Owner(); }
    Vector3 AnimationEndPosition() const override { return {}; }
    Vector3 AnimationEndRotation() const override { return {}; }
};

namespace {

class MotionReactionsTest : public ItemsTest {
protected:
    // Hands back the running task without waiting for it. A caller can await it at once, or hold
    // it and look at the world while the reaction is still going on.
    Task<bool> Use(const std::string& path, CancellationToken token = {}) const {
        return Get<Interactable>(path)->Interact(token);
    }
};

// Long and Short differ in the length of their vector, 10 against 1, and must end equally fast.
// Gravity is off on the three bodies, so that the velocity read afterwards comes from the push
// alone.
TEST_F(MotionReactionsTest, APushIsAsHardAsItsMultiplierWhateverTheLengthOfItsVector) {
    LoadLevel(R"(
- name: Crates
  position: [0, 20, 0]
  children:
    - name: Long
      components:
        - {Rigidbody: {mass: 2, useGravity: false, isKinematic: true}}
        - BoxCollider
        - Interactable
        - AddForceOnInteract: {useCustomForce: true, customForce: [0, 0, 10], forceMultiplier: 4, forceMode: VelocityChange}
    - name: Short
      position: [5, 0, 0]
      components:
        - {Rigidbody: {mass: 2, useGravity: false}}
        - BoxCollider
        - Interactable
        - AddForceOnInteract: {useCustomForce: true, customForce: [0, 0, 1], forceMultiplier: 4, forceMode: VelocityChange}
    - name: Still
      position: [10, 0, 0]
      components:
        - {Rigidbody: {useGravity: false, isKinematic: true}}
        - BoxCollider
        - Interactable
        - AddForceOnInteract: {useCustomForce: true, customForce: [1, 0, 0], forceMultiplier: 0, ignoreCollisionOfCharacters: true}
      children: [{name: Lid, components: [BoxCollider]}]
)");
    for (const char* crate : {"/Crates/Long", "/Crates/Short", "/Crates/Still"})
        EXPECT_TRUE(Await(Use(crate)));
    // The vector gives the direction and the multiplier the size: (0, 0, 10) is reduced to (0, 0,
    // 1) and times 4 gives (0, 0, 4). VelocityChange leaves the mass of 2 out of it. Long was
    // kinematic before, so this also shows that the push sets it free.
    EXPECT_THAT(Get<Rigidbody>("/Crates/Long")->Velocity(), IsNear(Vector3(0, 0, 4), 0.01));
    EXPECT_THAT(Get<Rigidbody>("/Crates/Short")->Velocity(), IsNear(Vector3(0, 0, 4), 0.01));
    const Ref<Rigidbody> still = Get<Rigidbody>("/Crates/Still");
    // A multiplier of 0 gives no speed, yet the use still makes the body dynamic and moves its
    // child to the layer that ignores characters.
    EXPECT_FALSE(still->IsKinematic());
    EXPECT_THAT(still->Velocity(), IsNear(Vector3(0), 0.001));
    EXPECT_EQ(At("/Crates/Still/Lid")->GetLayer(), Layer::Named("IgnoreCharacters"));
}

TEST_F(MotionReactionsTest, ACameraAnimationGivesBackItsInteractableAndCollidersHoweverItEnds) {
    LoadLevel(R"(
- name: Hatch
  components:
    - BoxCollider
    - Interactable
    - AnimateCameraOnInteract: {animationDummy: /Hatch/Climb, collidersToAvoid: [/Hatch/Frame]}
  children:
    - {name: Climb, components: [CameraAnimationProbe: {seconds: 1}]}
    - {name: Frame, components: [BoxCollider]}
)");
    const Ref<Interactable> hatch = Get<Interactable>("/Hatch");
    const Ref<Collider> frame = Get<Collider>("/Hatch/Frame");
    const Ref<CameraAnimationProbe> climb = Get<CameraAnimationProbe>("/Hatch/Climb");
    const auto restored = [&] { return hatch->Enabled() && frame->IsEnabled(); };

    // The task is kept rather than awaited, because the switched-off state exists only while the
    // one-second animation runs. Five frames are enough to enter it and far too few to finish it.
    Task<bool> played = Use("/Hatch");
    RunFrames(5);
    EXPECT_FALSE(hatch->Enabled());
    EXPECT_FALSE(frame->IsEnabled());
    EXPECT_TRUE(Await(std::move(played)));
    EXPECT_TRUE(restored());

    climb->fails = true;
    // The exception from the probe has to reach whoever awaits the use, and the interactable and
    // the frame must be back on by then.
    EXPECT_THROW(Await(Use("/Hatch")), std::runtime_error);
    EXPECT_TRUE(restored()) << "after a failed animation";
    TakeErrors();

    // The flag is cleared first, so that cancellation is the one thing that can cut the next run
    // short.
    climb->fails = false;
    CancellationSource source;
    Task<bool> cancelled = Use("/Hatch", source.Token());
    RunFrames(5);
    source.Cancel();
    // The reaction gets two frames to unwind after the cancel. Its task is then asked only whether
    // it has completed; it is not awaited, so the test does not depend on how a cancelled use
    // reports its end.
    RunFrames(2);
    EXPECT_TRUE(cancelled.IsCompleted());
    EXPECT_TRUE(restored()) << "after a cancelled animation";
    TakeErrors();
}

TEST_F(MotionReactionsTest, TurnsAddUpExactlyAndRotationsLastAsLongAsTheirTween) {
    LoadLevel(R"(
- name: Cock
  components:
    - Interactable
    - AddRotationToObjectOnInteract: {objectToMoveTransform: /Cock/Handle, addRotation: [0, 0, 90], animDuration: 1}
  children: [{name: Handle}]
- name: Lever
  components:
    - Interactable
    - RotateOnInteract: {transformToRotate: /Lever/Handle, finalRotation: [60, 0, 0], animDuration: 1}
    - DoShakeRotationOnInteract: {transformToShake: /Lever/Shaft, duration: 0.5, strength: [10, 0, 10], randomness: 0}
  children: [{name: Handle}, {name: Shaft, rotation: [0, 30, 0]}]
)");
    for (int use = 0; use < 3; ++use) {
        EXPECT_TRUE(Await(Use("/Cock")));
        RunFrames(3);
    }
    // Longer than the tween of one second, so the last turn has finished before the handle is
    // measured.
    Run(1.1f);
    // Three turns of 90 add up to 270, which leaves the handle's right side pointing down. A
    // direction is compared instead of angles because 270 and -90 are the same rotation. A lost
    // turn would leave it pointing left, at 180.
    EXPECT_THAT(At("/Cock/Handle")->Right(), IsNear(Maths::FromEuler({0, 0, 270}) * Vectors::right, 0.001));

    Task<bool> pulled = Use("/Lever");
    // At 0.6 seconds the shake of 0.5 is over and the rotation of 1 second is not, so the use must
    // still be running. It lasts as long as its longest reaction here.
    Run(0.6f);
    EXPECT_FALSE(pulled.IsCompleted());
    EXPECT_TRUE(Await(std::move(pulled)));
    EXPECT_THAT(At("/Lever/Handle")->LocalEulerAngles(), IsNear(Vector3(60, 0, 0), 0.01));
    EXPECT_THAT(At("/Lever/Shaft")->LocalEulerAngles(), IsNear(Vector3(0, 30, 0), 0.01))
        << "a shake ends where it began";
}

TEST_F(MotionReactionsTest, LinksAndConnectorsSwitchAsTheirFlagsSay) {
    LoadLevel(R"(
- name: Ladder
  components: [OffMeshLink: {endPoint: [0, 3, 1], area: 0}]
- name: Zones
  children:
    - {name: Hall, components: [ZoneConnector]}
    - {name: Yard, components: [ZoneConnector]}
- name: Hatch
  components:
    - Interactable
    - ActivateNavMeshLinkOnInteract: {navmeshLink: /Ladder, areaValue: 1}
    - EnableConnectorOnInteract: {connector: /Zones/Hall, doOnce: false}
    - +EnableConnectorOnInteract: {connector: /Zones/Yard, doOnce: false, disactiveIfActived: false}
)");
    const Ref<OffMeshLink> ladder = Get<OffMeshLink>("/Ladder");
    const Ref<::Tolbarrows::Game::IA::ZoneConnector> hall = Get<::Tolbarrows::Game::IA::ZoneConnector>("/Zones/Hall");
    const Ref<::Tolbarrows::Game::IA::ZoneConnector> yard = Get<::Tolbarrows::Game::IA::ZoneConnector>("/Zones/Yard");
    std::vector<bool> hallStates;
    // Hall is toggled, so three uses give off, on, off from an enabled start. Yard has
    // disactiveIfActived false, so a use may enable it but never turns it off again. The link goes
    // from area 0 to 1 on the first use and stays there.
    for (int use = 0; use < 3; ++use) {
        EXPECT_TRUE(Await(Use("/Hatch")));
        EXPECT_EQ(ladder->Area(), 1) << "with areaValue 1 the link is set to 1 every time";
        hallStates.push_back(hall->connectorEnabled);
        EXPECT_TRUE(yard->connectorEnabled);
    }
    EXPECT_EQ(hallStates, (std::vector<bool>{false, true, false}));
}

// The obstacle reactions switch the obstacle they name, or their own object's; one with neither does nothing.
TEST_F(MotionReactionsTest, ObstaclesAreSwitchedByNameOrOnTheReactionsOwnObject) {
    LoadLevel(R"(
- name: Gate
  components: [NavMeshObstacle, Interactable, DisableNavmeshObstacleOnInteract]
- name: Bar
  components: [{NavMeshObstacle: {enabled: false}}]
- name: Lever
  components: [Interactable, {EnableNavmeshObstacleOnInteract: {obstacle: /Bar}}, {+DisableNavmeshObstacleOnInteract: {obstacle: /Gate}}]
- name: Latch
  components: [Interactable, {EnableNavmeshObstacleOnInteract: {obstacle: /Gate}}]
- name: Loose
  components: [Interactable, EnableNavmeshObstacleOnInteract]
)");
    const Ref<NavMeshObstacle> gate = Get<NavMeshObstacle>("/Gate");
    const Ref<NavMeshObstacle> bar = Get<NavMeshObstacle>("/Bar");
    // The rows build on one another and must stay in this order: /Latch can show that it enables
    // the gate only because /Gate has just disabled it. /Lever carries two reactions and changes
    // both obstacles in one use, while /Loose has no obstacle to switch and leaves the state of
    // the row before.
    const struct {
        const char* use;
        bool gate;
        bool bar;
    } steps[] = {
        {"/Gate", false, false},
        {"/Latch", true, false},
        {"/Lever", false, true},
        {"/Loose", false, true},
    };
    for (const auto& [use, gateAfter, barAfter] : steps) {
        SCOPED_TRACE(use);
        EXPECT_TRUE(Await(Use(use)));
        EXPECT_EQ(gate->IsEnabled(), gateAfter);
        EXPECT_EQ(bar->IsEnabled(), barAfter);
    }
}

TEST_F(MotionReactionsTest, AnAnimatorKeepsTheStateThatTheUseGaveWhenSwitchedOffAndOn) {
    // The controller has to be provided before the level is loaded, since the Animator in it
    // refers to this content by name.
    Content::Provide("anim/test_engine_controller.yaml", R"(
type: AnimatorController
parameters: [{name: Running, type: Bool}, {name: Heading, type: Float}]
layers: [{name: Base, states: [{name: Idle}]}]
)");
    LoadLevel(R"(
- name: Engine
  components:
    - Animator: {controller: anim/test_engine_controller}
    - Interactable
    - AnimatorParameterOnInteract: {animator: ., parameterName: Running, parameterValue: false}
    - AnimatorRandomFloatParameterOnInteract: {animator: ., parameterName: Heading, parameterMaxValue: 2.7}
)");
    const Ref<SceneObject> engine = At("/Engine");
    const Ref<Animator> animator = Get<Animator>("/Engine");
    EXPECT_FALSE(animator->GetBool("Running")) << "the first enabling sets false";
    // Switching the object off and on enables the reaction again. Its parameterValue is false and
    // nothing has been used yet, so the parameter becomes true.
    engine->SetActive(false);
    engine->SetActive(true);
    EXPECT_TRUE(animator->GetBool("Running")) << "before any use an enabling sets the opposite of the value";
    // The upper limit of 2.7 yields whole numbers from 0 to 2. The draws are random, so sixty uses
    // make it very unlikely that one of the three is missing from the set.
    std::set<float> headings;
    for (int use = 0; use < 60; ++use) {
        EXPECT_TRUE(Await(Get<Interactable>("/Engine")->Interact({})));
        headings.insert(animator->GetFloat("Heading"));
    }
    EXPECT_EQ(headings, (std::set<float>{0, 1, 2}));
    engine->SetActive(false);
    // True is written by hand while the object is off. Finding false afterwards can then come only
    // from the enabling, not from a value left over from the uses.
    animator->SetBool("Running", true);
    engine->SetActive(true);
    EXPECT_FALSE(animator->GetBool("Running")) << "after a use an enabling sets the value it gave";
}

} // namespace
} // namespace Testing
