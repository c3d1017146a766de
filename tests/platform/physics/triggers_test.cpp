/*
 * Runs trigger volumes against many kinds of mover and checks what both objects hear, and in which
 * order. A fixture loads a floor, a volume and a mover from scene text, and a recorder on the
 * volume and another on the mover append their events to one list. The fixture owns that list and
 * lends it out through a file-wide pointer, so the order of its lines is the order of the calls
 * across both objects. A table of cases supplies components, an action and the expected lines. The
 * later tests cover where shapes begin to touch, direct subscriptions, late listeners, and which
 * body a collider belongs to.
 */
#include "support/engine_test.h"

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"

namespace Testing {
namespace {

// Points at the running fixture's lines. Recorders are made from scene text and get no reference
// to the fixture, so this is how they reach it. It must be set before an event arrives, since Note
// uses it unchecked.
std::vector<std::string>* heard = nullptr;

/// Writes what its object hears of trigger volumes as "Object enter Other".
class TriggerRecorder final : public Component, public ITriggerListener {
public:
    COMPONENT(TriggerRecorder, Component);

    // Clearing the flag on enter and again on exit gives every visit its own stay line: a mover
    // that is switched off and on inside writes "stay" twice.
    void OnTriggerEnter(Collider& other) override {
        staying = false;
        Note("enter", other);
    }
    // Many frames of staying are written once.
    void OnTriggerStay(Collider& other) override {
        // The exchange returns the old value and sets the flag in one go, so the first stay finds
        // false and is written, and the following ones find true.
        if (!std::exchange(staying, true))
            Note("stay", other);
    }
    void OnTriggerExit(Collider& other) override {
        staying = false;
        Note("exit", other);
    }

private:
    // One flag for the whole recorder, not one per collider: with two others inside, the first
    // stay from either silences both until the next enter or exit.
    bool staying = false;

    void Note(const char* what, Collider& other) {
        heard->push_back(Owner().Name() + " " + what + " " + other.Owner().Name());
    }
};

/// A volume at the origin and, 3 m away along X, a mover of the kind that each case names.
class TriggersTest : public EngineTest {
protected:
    // Only the address is taken, as lines is constructed after the base class and nothing may be
    // written to it before this constructor runs.
    TriggersTest() { heard = &lines; }
    ~TriggersTest() override { heard = nullptr; }

    // The components are pasted under "components:" as they are, so each must come as a list item
    // indented by four spaces. The floor's top lies at y = 0, and the volume spans 0 to 2 in
    // height and -1 to 1 along X and Z.
    void LoadWith(const std::string& moverComponents, float height = 1) {
        Load(R"(
- name: Floor
  position: [0, -0.5, 0]
  components:
    - BoxCollider: {size: [20, 1, 20]}
- name: Volume
  position: [0, 1, 0]
  components:
    - BoxCollider: {size: 2, isTrigger: true}
    - TriggerRecorder
- name: Mover
  position: [-3, )" +
             Format("{0}", height) + R"(, 0]
  components:
)" + moverComponents +
             R"(
    - TriggerRecorder
)");
        // Looked up after each load, because every load makes a new mover.
        mover = At("/Mover");
    }

    std::vector<std::string> lines;
    Ref<SceneObject> mover;
};

struct TriggerCase {
    const char* name;
    const char* components;
    float height;
    std::function<void(Sandbox&, Ref<SceneObject>)> act;
    std::vector<std::string> expected;
};

// One whole visit. In each pair the volume's line comes before the mover's, and the comparison
// with the recorded lines is strict about that.
const std::vector<std::string> passage{"Volume enter Mover", "Mover enter Volume", "Volume stay Mover",
                                       "Mover stay Volume",  "Volume exit Mover",  "Mover exit Volume"};

// The step comes before the frame, so each frame's physics sees the move just made.
void Walk(Sandbox& test, const std::function<void()>& step, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        step();
        test.RunFrames();
    }
}

TEST_F(TriggersTest, EveryKindOfMoverIsHeardByBothObjectsAndTheVolumeHearsTheExitFirst) {
    const std::vector<TriggerCase> cases{
        {"a kinematic body set frame by frame",
         "    - SphereCollider: {radius: 0.3}\n    - Rigidbody: {isKinematic: true}", 1,
         [](Sandbox& test, Ref<SceneObject> mover) {
             // Sixty steps of 0.1 m lead from x = -3 to 3. A sphere of radius 0.3 touches the
             // volume from -1.3 to 1.3, so the walk covers enter, stay and exit.
             Walk(test, [&] { mover->SetPosition(mover->Position() + Vector3(0.1f, 0, 0)); }, 60);
         },
         passage},
        {"a character controller", "    - CharacterController: {radius: 0.3, height: 1.8}", 1,
         [](Sandbox& test, Ref<SceneObject> mover) {
             Walk(test, [&] { mover->Require<CharacterController>()->Move({0.1f, -0.1f, 0}); }, 60);
         },
         passage},
        {"a collider without a body, tweened", "    - SphereCollider: {radius: 0.3}", 1,
         [](Sandbox& test, Ref<SceneObject> mover) {
             Tweens::Move(mover, {3, 1, 0}, 1).SetEase(Ease::Linear);
             // The tween ends after 1 s; the rest of the time leaves room for the last events.
             test.Run(1.5f);
         },
         passage},
        {"a dynamic body falling through",
         "    - SphereCollider: {radius: 0.3}\n    - Rigidbody",
         1,
         [](Sandbox& test, Ref<SceneObject> mover) {
             // No exit is expected: the floor stops the sphere with its centre at about y = 0.3,
             // which is still inside the volume.
             mover->SetPosition({0, 4, 0});
             test.Run(2);
         },
         {"Volume enter Mover", "Mover enter Volume", "Volume stay Mover", "Mover stay Volume"}},
        {"teleported in and out", "    - SphereCollider: {radius: 0.3}\n    - Rigidbody: {isKinematic: true}", 1,
         [](Sandbox& test, Ref<SceneObject> mover) {
             // The mover never crosses the side of the volume. It is put inside in one jump, and
             // three frames leave time for the enter and at least one stay.
             mover->SetPosition({0, 1, 0});
             test.RunFrames(3);
             mover->SetPosition({30, 1, 0});
             test.RunFrames(3);
         },
         passage},
        {"switched off and on inside",
         "    - CharacterController: {radius: 0.3, height: 1.8}",
         1,
         [](Sandbox& test, Ref<SceneObject> mover) {
             mover->SetPosition({0, 1, 0});
             test.RunFrames(3);
             // The object stays where it is and active, so its recorder still hears the exit, and
             // switching the component on again counts as a new enter.
             mover->Require<CharacterController>()->EnableComponent(false);
             test.RunFrames(3);
             mover->Require<CharacterController>()->EnableComponent(true);
             test.RunFrames(3);
         },
         {"Volume enter Mover", "Mover enter Volume", "Volume stay Mover", "Mover stay Volume", "Volume exit Mover",
          "Mover exit Volume", "Volume enter Mover", "Mover enter Volume", "Volume stay Mover", "Mover stay Volume"}},
        {"its object deactivated inside",
         "    - SphereCollider: {radius: 0.3}\n    - Rigidbody: {isKinematic: true}",
         1,
         [](Sandbox& test, Ref<SceneObject> mover) {
             mover->SetPosition({0, 1, 0});
             test.RunFrames(3);
             // Here the mover's own recorder goes quiet with its object, so the volume alone hears
             // the exit.
             mover->SetActive(false);
             test.RunFrames(3);
         },
         {"Volume enter Mover", "Mover enter Volume", "Volume stay Mover", "Mover stay Volume", "Volume exit Mover"}},
        // What stands still a while falls asleep: its touches must last, and end when it moves on.
        {"a kinematic body that rests inside a while",
         "    - SphereCollider: {radius: 0.3}\n    - Rigidbody: {isKinematic: true}", 1,
         [](Sandbox& test, Ref<SceneObject> mover) {
             mover->SetPosition({0, 1, 0});
             test.Run(3);
             mover->SetPosition({30, 1, 0});
             test.RunFrames(3);
         },
         passage},
        {"scenery moved in that rests there a while", "    - SphereCollider: {radius: 0.3}", 1,
         [](Sandbox& test, Ref<SceneObject> mover) {
             mover->SetPosition({0, 1, 0});
             test.Run(3);
             mover->SetPosition({30, 1, 0});
             test.RunFrames(3);
         },
         passage},
        {"resting inside a volume that is switched off and on",
         "    - SphereCollider: {radius: 0.3}\n    - Rigidbody: {isKinematic: true}",
         1,
         [](Sandbox& test, Ref<SceneObject> mover) {
             mover->SetPosition({0, 1, 0});
             test.Run(3);
             const Ref<BoxCollider> volume = test.Get<BoxCollider>("/Volume");
             // The mover rests all the while, so both the exit and the second enter must come from
             // the volume's switch and not from any movement.
             volume->EnableComponent(false);
             test.RunFrames(3);
             volume->EnableComponent(true);
             test.Run(1);
         },
         {"Volume enter Mover", "Mover enter Volume", "Volume stay Mover", "Mover stay Volume", "Volume exit Mover",
          "Mover exit Volume", "Volume enter Mover", "Mover enter Volume", "Volume stay Mover", "Mover stay Volume"}},
        {"a collider walked by an agent",
         "    - CapsuleCollider: {radius: 0.3, height: 1.8, center: [0, 0.9, 0]}\n    - NavMeshAgent", 0,
         [](Sandbox& test, Ref<SceneObject> mover) {
             // The agent's object stands at floor height, so its capsule is raised by 0.9 to span
             // 0 to 1.8. To be heard leaving, it has to get from x = -3 past 1.3 within 3 s, about
             // 1.4 m/s on average.
             mover->Require<NavMeshAgent>()->SetDestination({3, 0, 0});
             test.Run(3);
         },
         passage},
        {"warped in and out by its agent",
         "    - CapsuleCollider: {radius: 0.3, height: 1.8, center: [0, 0.9, 0]}\n    - NavMeshAgent", 0,
         [](Sandbox& test, Ref<SceneObject> mover) {
             mover->Require<NavMeshAgent>()->Warp({0, 0, 0});
             test.RunFrames(3);
             // Unlike the other jumps this one ends at 6 and not 30, as the floor reaches only
             // from -10 to 10 and an agent has to stand on it.
             mover->Require<NavMeshAgent>()->Warp({6, 0, 0});
             test.RunFrames(3);
         },
         passage},
    };

    for (const TriggerCase& test : cases) {
        SCOPED_TRACE(test.name);
        LoadWith(test.components, test.height);
        // Drops whatever was heard while this scene loaded or the one before it unloaded, so a
        // case is judged by its own action.
        lines.clear();
        test.act(*this, mover);
        EXPECT_EQ(lines, test.expected);
        // The next case loads objects of the same names, so this scene has to be gone before
        // "/Mover" is looked up again.
        Await(Scenes::Unload(mover->GetScene()->Name()));
    }
}

TEST_F(TriggersTest, AVolumeMeetsAShapeOnceTheirSurfacesMeetAndWhileItLiesDeepInside) {
    // The volume spans -1 to 1 along X; each mover is placed 5 cm short of its side, 5 cm into it, or at its middle.
    const struct {
        const char* name;
        const char* components;
        // Where the mover's centre goes along X. For a radius of 0.3 the surfaces meet at -1.3,
        // hence -1.35 and -1.25. The capsule lying along X reaches half its height, 0.9, so its
        // surfaces meet at -1.9.
        float apart, touching;
    } shapes[] = {
        {"an upright capsule", "    - CapsuleCollider: {radius: 0.3, height: 1.8}", -1.35f, -1.25f},
        {"a capsule lying along X", "    - CapsuleCollider: {radius: 0.3, height: 1.8, direction: X}", -1.95f, -1.85f},
        {"a sphere", "    - SphereCollider: {radius: 0.3}", -1.35f, -1.25f},
        {"a capsule on a body",
         "    - CapsuleCollider: {radius: 0.3, height: 1.8}\n    - Rigidbody: {isKinematic: true}", -1.35f, -1.25f},
    };
    const std::vector<std::string> met{"Volume enter Mover", "Mover enter Volume", "Volume stay Mover",
                                       "Mover stay Volume"};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // At 0 each shape lies wholly within the volume and no surfaces cross, which must count as
        // an overlap too.
        for (const float x : {shape.apart, shape.touching, 0.0f}) {
            SCOPED_TRACE(x);
            LoadWith(shape.components);
            lines.clear();
            mover->SetPosition({x, 1, 0});
            RunFrames(3);
            // Comparing floats exactly is sound here, since x is a copy of the very value it is
            // compared with.
            EXPECT_EQ(lines, x == shape.apart ? std::vector<std::string>{} : met);
            Await(Scenes::Unload(mover->GetScene()->Name()));
        }
    }
}

TEST_F(TriggersTest, TheVolumesEventsCarryTheOtherCollider) {
    LoadWith("    - SphereCollider: {radius: 0.3}\n    - Rigidbody: {isKinematic: true}");
    std::vector<Ref<Collider>> entered;
    // Subscribes to the collider's own event, which hands over the other collider, rather than
    // going through a listener component.
    Get<BoxCollider>("/Volume")->OnTriggerEnter.Subscribe(&listener,
                                                          [&](Ref<Collider> other) { entered.push_back(other); });
    mover->SetPosition({0, 1, 0});
    RunFrames();
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0], Get<SphereCollider>("/Mover"));
}

TEST_F(TriggersTest, StaysReachWhateverBeginsToListenWhileTheOverlapLasts) {
    LoadWith("    - SphereCollider: {radius: 0.3}\n    - Rigidbody: {isKinematic: true}");
    // With both recorders removed, the overlap begins while nobody listens.
    Get<TriggerRecorder>("/Volume")->DestroyComponent();
    Get<TriggerRecorder>("/Mover")->DestroyComponent();
    RunFrames();
    mover->SetPosition({0, 1, 0});
    RunFrames(3);
    EXPECT_TRUE(lines.empty());

    int stays = 0;
    Get<BoxCollider>("/Volume")->OnTriggerStay.Subscribe(&listener, [&] { ++stays; });
    // Two frames must bring exactly two stays, so this relies on one physics step per frame.
    RunFrames(2);
    EXPECT_EQ(stays, 2) << "a subscription made during the overlap hears each step of it";
    // The overlap is older than this recorder, so its first line is a stay with no enter before
    // it.
    At("/Volume")->Add<TriggerRecorder>();
    const Ref<SceneObject> rider = SceneObject::Create("Rider", mover);
    rider->Add<TriggerRecorder>();
    RunFrames(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"Volume stay Mover"}))
        << "a listener added while the overlap lasts hears it; one below the body's object hears nothing";
    // With a body and a collider of its own the rider no longer counts as part of the mover, and
    // meets the volume as a separate visitor. It is kinematic so that it does not fall away.
    rider->Add<Rigidbody>()->SetKinematic(true);
    rider->Add<SphereCollider>()->SetRadius(0.3f);
    RunFrames(2);
    // The rider's enter clears the volume's flag, so "Volume stay Mover" is written a second time.
    // That sets the flag again, and the volume's stays for the rider go unwritten.
    EXPECT_EQ(lines, (std::vector<std::string>{"Volume stay Mover", "Volume enter Rider", "Rider enter Volume",
                                               "Volume stay Mover", "Rider stay Volume"}));
}

TEST_F(TriggersTest, AColliderFollowsTheBodyAboveItAsBodiesComeGoAndAreSwitched) {
    Load(R"(
- name: Cart
  components: [{Rigidbody: {isKinematic: true}}]
  children: [{name: Wheel, components: [SphereCollider]}]
- {name: Loose, components: [SphereCollider]}
)");
    const Ref<Collider> wheel = Get<Collider>("/Cart/Wheel");
    const Ref<Rigidbody> cart = Get<Rigidbody>("/Cart");
    EXPECT_EQ(wheel->AttachedRigidbody(), cart);
    cart->EnableComponent(false);
    EXPECT_FALSE(wheel->AttachedRigidbody());
    cart->EnableComponent(true);
    EXPECT_EQ(wheel->AttachedRigidbody(), cart);
    const Ref<Rigidbody> own = wheel->Owner().Add<Rigidbody>();
    own->EnableComponent(false);
    EXPECT_FALSE(wheel->AttachedRigidbody()) << "a body switched off still hides those above it";
    own->DestroyComponent();
    // A frame passes between the removal and the check, so the cart's body need only be found
    // again by then.
    RunFrames();
    EXPECT_EQ(wheel->AttachedRigidbody(), cart);
    // Loose has no body yet, so the wheel has none either until one is added above it.
    wheel->Owner().SetParent(At("/Loose"));
    EXPECT_FALSE(wheel->AttachedRigidbody());
    const Ref<Rigidbody> loose = At("/Loose")->Add<Rigidbody>();
    EXPECT_EQ(wheel->AttachedRigidbody(), loose);
    EXPECT_EQ(Get<Collider>("/Loose")->AttachedRigidbody(), loose);
}

} // namespace
} // namespace Testing
