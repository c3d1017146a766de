/*
 * Puts groups of objects out of their starting state and checks that one Reset call on the group's
 * Resetable sets them back, in hierarchy order. A noting step placed among the real ones writes
 * its object's name to a shared list, so both the order and an early stop can be read from one
 * sequence. The later tests also cover parts that work without a group: an event that resets a
 * counter, counts that use interactables, and a progress bar.
 */
#include "environment/api/counters.h"
#include "interaction/api/door_component.h"
#include "interaction/api/interactable_component.h"
#include "interaction/resets/resets.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween.h"
#include "player/support/doubles.h"
#include "state/events/checkable_events.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;

/// The order in which reset steps ran, across all of them.
std::vector<std::string> stepsRun;

/// A step that notes its object's name.
class NotingStep final : public OnReset {
public:
    COMPONENT(NotingStep, OnReset);
    void DOReset() override { stepsRun.push_back(Owner().Name()); }
};

/// A counter that the test drives.
class TestCounter final : public Component, public virtual ICounter {
public:
    COMPONENT(TestCounter, Component);
    // Setting this raises no event. Tests that need one call OnCount themselves with a value of
    // their own, which leaves this field as it was.
    int count = 0;
    int CurrentCount() const override { return count; }
    void ResetCounter() override { count = 0; }
};

} // namespace

// Sound and noise are bound to recording doubles, so a test can read back what a door did. The
// hierarchy test loads no such object, so its steps run without these services.
class ResetTestBindings final : public Installer {
public:
    COMPONENT(ResetTestBindings, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<ICancellationTokenProvider>().To<TokenProvider>();
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>();
        container.Bind<IAudioProvider>().To<RecordingAudio>();
        container.Bind<INoiseManager>().To<RecordingNoise>();
        container.Bind<ITimeAdapter>().To<GameTime>();
    }
};

namespace {

class ResetsTest : public EngineTest {
protected:
    // The list belongs to the file and outlives each test, so names from an earlier test in the
    // same run would otherwise come first.
    void SetUp() override { stepsRun.clear(); }
};

TEST_F(ResetsTest, EveryStepOfTheGroupRunsInHierarchyOrderAndAFailingOneStopsTheRest) {
    Load(R"(
- name: Puzzle
  components: [Resetable, NotingStep]
  children:
    - name: Lid
      position: [0, 1, 0]
      components: [NotingStep, SetPositionAndRotationOnReset]
      children:
        - {name: Hinge, components: [{NotingStep: {enabled: false}}]}
    - name: Hidden
      active: false
      components: [NotingStep, {EnableOrDisableObjectOnReset: {enableObject: true, objectToEnableOrDisable: .}}]
    - name: Shelf
      position: [5, 0, 0]
    - name: Book
      position: [2, 2, 2]
      rotation: [0, 45, 0]
      components: [NotingStep, {SetParentOnReset: {objToSetParent: ., parent: ../Shelf}}, InteractWithTimeOnReset]
    - {name: Last, components: [NotingStep]}
)");
    const Ref<SceneObject> lid = At("/Puzzle/Lid");
    lid->SetEulerAngles({30, 0, 0});
    // The tween still has 1.5 s to go when the reset comes. If the reset only set the position,
    // the next 0.5 s would carry the lid away from y 1 again.
    Tweens::Move(lid, {0, 5, 0}, 2);
    Run(0.5f);
    ASSERT_GT(lid->Position().y, 1.2f);

    // Book's own step moves it under Shelf in the middle of this pass, yet Last, the sibling after
    // it, still gets its turn. The walk over the steps must not be upset by objects that change
    // parent on the way.
    Get<Resetable>("/Puzzle")->Reset();
    EXPECT_EQ(stepsRun, (std::vector<std::string>{"Puzzle", "Lid", "Hinge", "Hidden", "Book", "Last"}))
        << "inactive objects and switched-off steps too; a missing timed hold is no failure";
    Run(0.5f);
    EXPECT_THAT(lid->Position(), IsNear(Vector3(0, 1, 0), 1e-4f)) << "the tween no longer drives it";
    EXPECT_NEAR(lid->EulerAngles().x, 0, 0.01f);
    EXPECT_TRUE(At("/Puzzle/Hidden")->ActiveSelf());
    EXPECT_THAT(At("/Puzzle/Shelf/Book")->Position(), IsNear(Vector3(5, 0, 0), 1e-4f)) << "at its new parent's origin";
    EXPECT_NEAR(At("/Puzzle/Shelf/Book")->EulerAngles().y, 0, 0.01f);

    // A step whose target is missing stops the steps after it.
    stepsRun.clear();
    // Book has no collider, so this step throws, and the exception leaves Reset. It was added
    // after Book's noting step, which is why Book is still in the list while Last is not.
    At("/Puzzle/Shelf/Book")->Add<EnableColliderOnReset>();
    EXPECT_THROW(Get<Resetable>("/Puzzle")->Reset(), MissingReference);
    EXPECT_EQ(stepsRun, (std::vector<std::string>{"Puzzle", "Lid", "Hinge", "Hidden", "Book"}));
}

TEST_F(ResetsTest, InteractablesAndTheDoorAreSetBack) {
    Load(R"(
- {name: Bindings, components: [ResetTestBindings]}
- {name: Audio, active: false, components: [MixerAudioProvider]}
- name: Group
  components:
    - Resetable
    - Interactable: {enabledItem: false}
    - {EnableInteractableOnReset: {enabledInteractableOnReset: true}}
    - {EnableOtherInteractableOnReset: {interactableToEnable: /Lever}}
    - BoxCollider: {enabled: false}
    - EnableColliderOnReset
- {name: Lever, components: [Interactable]}
)");
    Get<Resetable>("/Group")->Reset();
    EXPECT_TRUE(Get<Interactable>("/Group")->Enabled());
    // The step was given only its target, and with its other settings at their defaults it leaves
    // the lever disabled, whatever its name suggests.
    EXPECT_FALSE(Get<Interactable>("/Lever")->Enabled());
    EXPECT_TRUE(Get<BoxCollider>("/Group")->IsEnabled());
}

TEST_F(ResetsTest, TheDoorOpensWithItsSoundTheMaterialComesBackAndAnEventResetsTheCounter) {
    Load(R"(
- {name: Bindings, components: [ResetTestBindings]}
- name: Group
  components: [Resetable, {OpenDoorOnReset: {door: /Door}}]
  children:
    - {name: Panel, components: [{MeshRenderer: {materials: [data/materials#Brick]}}, SetDefaultMaterialOnReset]}
- {name: Door, template: interaction/door}
- {name: Counter, components: [TestCounter, {ResetCounterOnAchieveCheckableEvent: {checkableEventToCheck: Retry}}]}
)");
    const Ref<MeshRenderer> panel = Get<MeshRenderer>("/Group/Panel");
    const Ref<Material> brick = panel->SharedMaterial();
    // The scene text tells the step nothing about Brick, so it can bring the material back only if
    // it took note of it before this line.
    panel->SetSharedMaterial({});
    Get<Resetable>("/Group")->Reset();
    EXPECT_EQ(panel->SharedMaterial(), brick);
    const Ref<InteractableOpenClose> door = Get<InteractableOpenClose>("/Door");
    // The state changes when the opening begins, not when the leaf has arrived: the angle is still
    // under 5 here and passes 89 only later.
    EXPECT_TRUE(door->IsOpen());
    EXPECT_LT(At("/Door")->LocalEulerAngles().y, 5) << "animated: the reset does not wait for it";
    EXPECT_TRUE(RunUntil([&] { return At("/Door")->LocalEulerAngles().y > 89; }, 2));
    EXPECT_EQ(Resolve<IAudioProvider>().As<RecordingAudio>()->played, std::vector<std::string>{"DoorWoodOpen"});
    EXPECT_EQ(Resolve<INoiseManager>().As<RecordingNoise>()->noises,
              std::vector<NoiseIntensity>{NoiseIntensity::Medium});

    const Ref<TestCounter> counter = Get<TestCounter>("/Counter");
    // The counter stands outside the group, so it is the event below, and not the Reset above,
    // that takes it from 4 to 0.
    counter->count = 4;
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("Retry")->Achieve();
    EXPECT_EQ(counter->count, 0);
}

TEST_F(ResetsTest, ACountOfNUsesTheNthInteractableAndTheBarFollowsItsProgress) {
    Load(R"(
- {name: Bindings, components: [ResetTestBindings]}
- name: Counter
  components: [TestCounter, {InteractInteractableSetOnCounterCounts: {interactablesToInteract: [/First, /Second]}}]
- {name: First, components: [Interactable]}
- {name: Second, components: [Interactable]}
- name: Bar
  components: [{ProgressBarOnHoldTimeInteraction: {progressBarTransform: Fill, endProgressBarTransform: End}}]
  children:
    - {name: Fill, position: [0, 0, 0]}
    - {name: End, position: [2, 0, 0]}
)");
    int first = 0;
    int second = 0;
    Get<Interactable>("/First")->OnInteract.Subscribe(&listener, [&] { ++first; });
    Get<Interactable>("/Second")->OnInteract.Subscribe(&listener, [&] { ++second; });
    const Ref<ICounter> counter = Get<ICounter>("/Counter");
    // Counts start at one: 2 picks the second entry, /Second. 0 and -1 lie before the first entry
    // and 3 lies past the last, so they use nothing and must not fail. 1 is not sent, so /First
    // stays unused.
    for (const int count : {0, 3, -1, 2})
        counter->OnCount(count);
    RunFrames(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    const Ref<ProgressBarOnHoldTimeInteraction> bar = Get<ProgressBarOnHoldTimeInteraction>("/Bar");
    // Progress is held between 0 and 1 and then mixed between the start at x 0 and the end at x 2:
    // 0.25 gives 0.5, while 1.5 stops at 2 and -1 at 0. The last value leaves the bar off its
    // start, so the OnReset below has something to undo.
    for (const auto& [progress, x] : std::vector<std::pair<float, float>>{{1.5f, 2}, {-1, 0}, {0.25f, 0.5f}}) {
        bar->UpdateProgress(progress);
        EXPECT_NEAR(At("/Bar/Fill")->Position().x, x, 1e-4f) << progress;
    }
    bar->OnReset();
    EXPECT_NEAR(At("/Bar/Fill")->Position().x, 0, 1e-4f);
    bar->OnFinish();
    EXPECT_FALSE(At("/Bar/Fill")->ActiveSelf());
}

} // namespace
} // namespace Testing
