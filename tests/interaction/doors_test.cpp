/*
 * Uses single and double doors in small loaded scenes and follows their angle, open state,
 * navigation obstacle, events and noises. LoadDoor has to run before the tests touch its door; it
 * also subscribes to four door events, which go into one list so that their order can be compared.
 * Noises land in a recorder bound by the installer in each scene. Some tests await a use to its
 * end, while others keep its task, act while the door is moving or held by a reaction, and look at
 * the result afterwards.
 */
#include "app/services/cancellation.h"
#include "app/services/time_adapter.h"
#include "interaction/api/door_component.h"
#include "interaction/doors/door_reactions.h"
#include "interaction/doors/double_door.h"
#include "platform/physics/collider.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;

/// The noises that enemies would hear, in the order reported.
class NoiseRecorder final : public Service, public virtual INoiseManager {
public:
    std::vector<NoiseIntensity> noises;
    bool SilentMode() const override { return false; }
    void SetSilentMode(bool) override {}
    // The shorter overload forwards here, so a noise is recorded once whichever of the two is
    // called; its position is dropped.
    void AddNoise(Vector3, NoiseIntensity intensity, float) override { noises.push_back(intensity); }
    void AddNoise(Vector3 position, NoiseIntensity intensity) override { AddNoise(position, intensity, 0); }
    void SetToSilence() override {}
};

/// A reaction that waits until the test ends it.
class HeldReaction final : public OnInteract {
public:
    COMPONENT(HeldReaction, OnInteract);
    CompletionSource<> run;
    Task<> DoOnInteract(CancellationToken) override {
        // Each use gets a fresh source, since a completed one cannot be completed again. The test
        // must therefore end run after the use has reached this reaction, or its result goes to
        // the source replaced here.
        run = {};
        return run.GetTask();
    }
};

} // namespace

/// Binds what a door needs; the noise manager of the environment stands in as a recorder.
class DoorTestInstaller final : public Installer {
    Ref<SceneObject> audioProvider;

public:
    COMPONENT(DoorTestInstaller, Installer, FIELD(audioProvider));
    void InstallBindings(Container& container) override {
        container.Bind<IAudioProvider>().FromTemplate(audioProvider);
        container.Bind<INoiseManager>().To<NoiseRecorder>();
        container.Bind<ICancellationTokenProvider>().To<MainCancellationTokenProvider>();
        container.Bind<ITimeAdapter>().To<BasicTimeAdapter>();
    }
};

namespace {

/// A door that turns 90 degrees and slides 1 m, with its obstacle, and a lever that opens it.
class DoorsTest : public EngineTest {
protected:
    Ref<InteractableOpenClose> door;
    std::vector<std::string> events;

    // The extra text lands inside the braces of InteractableOpenClose, so it has to begin with a
    // comma, as in ", applyPositionMotion: false".
    void LoadDoor(const std::string& extra = {}) {
        Load(R"(
- {name: Audio, active: false, components: [MixerAudioProvider]}
- {name: Installers, components: [DoorTestInstaller: {audioProvider: /Audio}]}
- name: Door
  components:
    - BoxCollider: {size: [1, 2, 0.1]}
    - NavMeshObstacle: {carving: false}
    - InteractableOpenClose: {rotationOpen: [0, 90, 0], positionOpen: [1, 0, 0])" +
             extra + R"(}
- name: Lever
  position: [3, 0, 0]
  components:
    - BoxCollider: {size: 0.3}
    - Interactable
    - OpenDoorOnInteract: {doorObject: /Door}
)");
        door = Get<InteractableOpenClose>("/Door");
        door->OnStartInteraction.Subscribe(&listener, [&] { events.push_back("start"); });
        door->OnEndInteraction.Subscribe(&listener, [&] { events.push_back("end"); });
        // IsOpen is read while the event is being raised, so "open(closed)" means the event came
        // before the state changed.
        door->OnOpen.Subscribe(&listener, [&] { events.push_back(door->IsOpen() ? "open(open)" : "open(closed)"); });
        door->OnClose.Subscribe(&listener, [&] { events.push_back(door->IsOpen() ? "close(open)" : "close(closed)"); });
    }
    std::vector<NoiseIntensity>& Noises() { return dynamic_cast<NoiseRecorder&>(*Resolve<INoiseManager>()).noises; }
    Ref<NavMeshObstacle> Obstacle() { return Get<NavMeshObstacle>("/Door"); }
    float Yaw() { return At("/Door")->LocalEulerAngles().y; }
};

TEST_F(DoorsTest, AUseOpensAndAnotherClosesWithNoiseAndCarving) {
    LoadDoor();
    // Kept instead of awaited, so the lines up to its Await see the door under way.
    const Task<bool> opening = door->Interact({});
    EXPECT_TRUE(door->IsOpen()) << "the target pose, from the start of the motion";
    EXPECT_FALSE(Obstacle()->IsEnabled());
    EXPECT_TRUE(Await(door->Interact({}), 0.1f)) << "a use while moving is ignored yet answered true";
    Run(0.25f);
    EXPECT_GT(Yaw(), 5);
    EXPECT_LT(Yaw(), 85);
    EXPECT_TRUE(Await(opening));
    EXPECT_NEAR(Yaw(), 90, 0.5f);
    EXPECT_THAT(At("/Door")->LocalPosition(), IsNear(Vector3(1, 0, 0), 1e-3f));
    // Both end poses have the obstacle enabled; it carves only in the open one, and is off while
    // the door moves.
    EXPECT_TRUE(Obstacle()->IsEnabled());
    EXPECT_TRUE(Obstacle()->Carving());

    EXPECT_TRUE(Await(door->Interact({})));
    EXPECT_FALSE(door->IsOpen());
    EXPECT_NEAR(Yaw(), 0, 0.5f);
    EXPECT_TRUE(Obstacle()->IsEnabled());
    EXPECT_FALSE(Obstacle()->Carving());
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end", "open(open)", "start", "end", "close(closed)"}));
    EXPECT_EQ(Noises(), (std::vector<NoiseIntensity>{NoiseIntensity::Medium, NoiseIntensity::Strong}));
}

TEST_F(DoorsTest, InstantPosesRaiseTheirEventBeforeTheStateChanges) {
    LoadDoor();
    Await(door->SetOpen(true, false));
    EXPECT_NEAR(Yaw(), 90, 0.01f);
    EXPECT_TRUE(door->IsOpen());
    EXPECT_TRUE(Obstacle()->Carving());
    Await(door->SetClosed(true, false));
    EXPECT_NEAR(Yaw(), 0, 0.01f);
    EXPECT_FALSE(door->IsOpen());
    EXPECT_FALSE(Obstacle()->Carving());
    Await(door->SetOpen(true, false));
    // Changes the state alone: the door counts as closed while still standing at 90. This call
    // raises no event either, so four calls give three entries below.
    Await(door->SetClosed(false, false));
    EXPECT_FALSE(door->IsOpen());
    EXPECT_NEAR(Yaw(), 90, 0.01f) << "without updateMotion nothing moves";
    EXPECT_FALSE(Obstacle()->Carving());
    EXPECT_EQ(events, (std::vector<std::string>{"open(closed)", "close(open)", "open(closed)"}));
    EXPECT_TRUE(Noises().empty());
}

TEST_F(DoorsTest, AnAnimatedOpenByAnotherObjectSoundsButRaisesNoEvent) {
    LoadDoor();
    // The lever's use may end before the door has finished moving, so the angle is read only after
    // the wait for carving.
    EXPECT_TRUE(Await(Get<Interactable>("/Lever")->Interact({})));
    EXPECT_TRUE(door->IsOpen());
    EXPECT_TRUE(RunUntil([&] { return Obstacle()->Carving(); }, 2)) << "carving once the motion has ended";
    EXPECT_NEAR(Yaw(), 90, 0.5f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Noises(), (std::vector<NoiseIntensity>{NoiseIntensity::Medium}));
    Await(Get<Interactable>("/Lever")->Interact({}));
    RunFrames(2);
    EXPECT_EQ(Noises().size(), 1u) << "an open door is left alone";
}

TEST_F(DoorsTest, AnInstantPoseDuringAMotionStopsItAndTheUseWritesNothingMore) {
    LoadDoor();
    const Task<bool> opening = door->Interact({});
    Run(0.1f);
    Await(door->SetClosed(true, false));
    // The interrupted use must still finish with true. It announces its end but no open event,
    // because the door was closed in the meantime.
    EXPECT_TRUE(Await(opening));
    RunFrames(5);
    EXPECT_FALSE(door->IsOpen());
    EXPECT_NEAR(Yaw(), 0, 0.01f) << "the old motion no longer drives the door";
    EXPECT_FALSE(Obstacle()->Carving());
    EXPECT_EQ(events, (std::vector<std::string>{"start", "close(open)", "end"}));
    // The door is usable again.
    EXPECT_TRUE(Await(door->Interact({})));
    EXPECT_TRUE(door->IsOpen());
}

TEST_F(DoorsTest, AFailedReactionLeavesTheDoorUsableAndOnTheMesh) {
    LoadDoor({});
    At("/Door")->Add<HeldReaction>();
    const Task<bool> opening = door->Interact({});
    Get<HeldReaction>("/Door")->run.TrySetError(std::make_exception_ptr(std::runtime_error("jammed")));
    // Waits for completion alone, so the stored exception is first thrown by Result() in the line
    // below, where it is expected.
    ASSERT_TRUE(RunUntil([&] { return opening.IsCompleted(); }));
    EXPECT_ANY_THROW(opening.Result());
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"})) << "the end is still announced, no pose event";
    EXPECT_TRUE(Obstacle()->IsEnabled());
    // The state was already open when the reaction failed, so the obstacle comes back in its open
    // form.
    EXPECT_TRUE(Obstacle()->Carving());
    const Task<bool> closing = door->Interact({});
    EXPECT_FALSE(door->IsOpen()) << "the next use is not ignored";
    // This is the source made by the second use; the one that took the error was replaced when
    // that use began.
    Get<HeldReaction>("/Door")->run.TrySetResult();
    EXPECT_TRUE(Await(closing));
}

TEST_F(DoorsTest, WithoutMotionFlagsOnlyTheStateSoundNoiseAndEventsChange) {
    LoadDoor(", applyPositionMotion: false, applyRotationMotion: false");
    EXPECT_TRUE(Await(door->Interact({})));
    EXPECT_TRUE(door->IsOpen());
    // The state does not come from the transform: the door counts as open with its angle still 0.
    EXPECT_NEAR(Yaw(), 0, 0.01f);
    EXPECT_EQ(Noises(), (std::vector<NoiseIntensity>{NoiseIntensity::Medium}));
}

TEST_F(DoorsTest, TheDoorTemplateSwingsOnItsHingeAndCarvesWhenOpen) {
    Load(R"(
- {name: Audio, active: false, components: [MixerAudioProvider]}
- {name: Installers, components: [DoorTestInstaller: {audioProvider: /Audio}]}
- {name: Hall, rotation: [0, 30, 0], children: [{name: Gate, template: interaction/door, position: [2, 0, 0]}]}
)");
    const Ref<InteractableOpenClose> gate = Get<InteractableOpenClose>("/Hall/Gate");
    EXPECT_TRUE(Await(gate->Interact({})));
    // The hall is turned by 30, so this holds only if the motion works in local angles; a world
    // angle of 90 would read as 90 - 30 = 60 here.
    EXPECT_NEAR(At("/Hall/Gate")->LocalEulerAngles().y, 90, 0.5f);
    EXPECT_THAT(At("/Hall/Gate")->LocalPosition(), IsNear(Vector3(2, 0, 0), 1e-4f)) << "the hinge stays in place";
    EXPECT_TRUE(Get<NavMeshObstacle>("/Hall/Gate")->Carving());
    EXPECT_TRUE(Await(gate->Interact({})));
    EXPECT_FALSE(Get<NavMeshObstacle>("/Hall/Gate")->Carving());
    EXPECT_TRUE(Get<NavMeshObstacle>("/Hall/Gate")->IsEnabled());
}

TEST_F(DoorsTest, ADoubleDoorOpensBothLeavesAndClosesItselfOnceUsableAgain) {
    Load(R"(
- {name: Audio, active: false, components: [MixerAudioProvider]}
- {name: Installers, components: [DoorTestInstaller: {audioProvider: /Audio}]}
- {name: Left, components: [InteractableOpenClose: {rotationOpen: [0, 90, 0], applyPositionMotion: false}]}
- {name: Right, components: [InteractableOpenClose: {rotationOpen: [0, -90, 0], applyPositionMotion: false}]}
- name: Gate
  components:
    - InteractableDoubleDoorBasic: {doors: [/Left, /Right], openAndCloseAutomatic: true}
    - ActiveObjectOnOpen: {objectToActive: /Lamp}
- {name: Lamp, active: false}
)");
    const Ref<InteractableDoubleDoorBasic> gate = Get<InteractableDoubleDoorBasic>("/Gate");
    int closed = 0;
    gate->OnClose.Subscribe(&listener, [&] { ++closed; });
    EXPECT_TRUE(Await(gate->Interact({})));
    EXPECT_TRUE(gate->IsOpen());
    EXPECT_TRUE(Get<InteractableOpenClose>("/Right")->IsOpen());
    EXPECT_TRUE(At("/Lamp")->ActiveSelf());
    Await(gate->Interact({}));
    EXPECT_TRUE(gate->IsOpen()) << "ignored while it waits to close";
    // A leaf's IsOpen changes when its motion starts, so a further second is run before the gate
    // itself is judged.
    EXPECT_TRUE(RunUntil([&] { return !Get<InteractableOpenClose>("/Right")->IsOpen(); }, 3));
    Run(1);
    EXPECT_FALSE(gate->IsOpen());
    EXPECT_EQ(closed, 0) << "the automatic close raises no event";
    // Each leaf makes its own noise, two on opening and two on closing, and the gate adds none.
    EXPECT_EQ(Noises(), (std::vector<NoiseIntensity>{NoiseIntensity::Medium, NoiseIntensity::Medium,
                                                     NoiseIntensity::Strong, NoiseIntensity::Strong}));

    // A cancelled automatic close no longer leaves the door ignoring its uses.
    CancellationSource cancel;
    EXPECT_TRUE(Await(gate->Interact(cancel.Token())));
    // The opening has already been awaited, so the cancel strikes the pending automatic close and
    // the gate stays open.
    cancel.Cancel();
    RunFrames(2);
    EXPECT_TRUE(gate->IsOpen());
    EXPECT_TRUE(Await(gate->Interact({})));
    EXPECT_FALSE(gate->IsOpen());
    // This close came from a use and raised the event, unlike the automatic one that left the
    // count at 0.
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace Testing
