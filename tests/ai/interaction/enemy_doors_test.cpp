/*
 * Drives enemy doors with hand-placed bodies and checks what detectors, the doorway volume and the
 * noise board record. The first fixture loads one enemy door with two AI bodies and subscribes to
 * a ray detector and a closing detector, so its tests move something, run frames and then read
 * counters. The second loads a two-way door, a plain door and a cupboard with two doors, and its
 * tests fetch what they need by path. Time matters throughout: detector loops wake every half
 * second, and volume crossings are read only after some frames have run.
 */
#include "ai/brain/enemy_doubles.h"
#include "ai/interaction/enemy_doors.h"
#include "ai/support/house.h"

namespace Testing {
namespace {

/// A body that counts as an AI-driven character, moved by hand.
class CrossingAI final : public Component, public virtual IAI {
public:
    COMPONENT(CrossingAI, Component);

    Vector3 Position() const override { return Owner().Position(); }
    bool SeePlayer() const override { return false; }
    Ref<Enemy::Behaviour::IEnemyBehaviour> EnemyBehaviour() const override { return {}; }
    Task<> StartAI(CancellationToken) override { co_return; }
    Task<> StartAI(Ref<IEnemyStatePosition>, CancellationToken) override { co_return; }
    void StopAI() override {}
    void GoBlind() override {}
    void SetZone(Ref<ILocationTrigger>) override {}
};

/// The enemy door hangs at the origin, its closed leaf across x from -1.16 to 0 at z = 0, its volume reaching 1 m to
/// either side. Two AI bodies and the player wait outside; the eyes of a door ray face the leaf from the south.
const std::string doorYaml = R"(
- {name: Bindings, components: [{EnemyWorldBindings: {player: /Player, settings: /Settings}}]}
- {name: Settings, components: [Settings]}
- name: Floor
  position: [0, -0.5, 0]
  components: [{BoxCollider: {size: [10, 1, 10]}}]
- {name: Door, template: enemies/door}
- name: Eyes
  position: [-0.58, 1.5, -0.5]
  components: [{EnemyInteractableDetector: {layersToCheck: [Default], originTransform: .}}]
- name: BlindEyes
  position: [-0.58, 1.5, -0.5]
  components: [{EnemyInteractableDetector: {layersToCheck: [Default], originTransform: ., canInteract: false}}]
- name: AI1
  position: [-0.58, 0, -3]
  components:
    - {CapsuleCollider: {center: [0, 0.9, 0], radius: 0.3, height: 1.8}}
    - {Rigidbody: {isKinematic: true, useGravity: false}}
    - CrossingAI
    - EnemyInteractableDoorCloseDetector
- name: AI2
  position: [-0.58, 0, -4]
  components:
    - {CapsuleCollider: {center: [0, 0.9, 0], radius: 0.3, height: 1.8}}
    - {Rigidbody: {isKinematic: true, useGravity: false}}
    - CrossingAI
)";

// Keeps the door's parts and a record of what the two detectors have reported. Only /Eyes and the
// detector on /AI1 are listened to; /BlindEyes needs a subscription of its own, and /AI2 carries
// no closing detector.
class EnemyDoorsTest : public EngineTest {
protected:
    void SetUp() override {
        // The player starts at x = 3, z = -3, clear of the door's volume, so it takes part only
        // when a test moves it.
        Load(doorYaml + PlayerYaml({3, 0, -3}));
        door = Get<InteractableByEnemyOpenClose>("/Door/Leaf");
        trigger = Get<EnemyDoorTrigger>("/Door");
        box = Get<BoxCollider>("/Door");
        ray = Get<EnemyInteractableDetector>("/Eyes");
        closer = Get<EnemyInteractableDoorCloseDetector>("/AI1");
        noises = Resolve<INoiseManager>().As<NoiseBoard>();
        // Taken before any body has entered, because the trigger resizes this box while it is
        // being crossed. Later checks measure the widening, and its undoing, against this value.
        designed = box->Size();
        ray->OnInteractionDetected.Subscribe(&listener, [this](auto, Vector3, bool) { ++rayReports; });
        // Keeps the open flag of every closing report in order, so a test can check both how many
        // came and what they said. The door found is compared as an interface reference, which is
        // how the event hands it over.
        closer->OnInteractionDetected.Subscribe(&listener, [this](auto found, Vector3, bool open) {
            closeReports.push_back(open);
            EXPECT_EQ(found, Ref<IInteractableByEnemy>(door));
        });
    }

    // Moves an object at once, then runs three frames so that the volume can notice the entry or
    // exit before the caller checks anything. The position goes straight to the object: an AI body
    // has its origin at its feet, but the player's is at mid-body, so callers add 0.9 to y for it.
    void Place(const std::string& path, Vector3 feet) {
        At(path)->SetPosition(feet);
        RunFrames(3);
    }
    // Waits until the door has finished opening and gives the scene two more frames before a ray
    // or a body meets the moved leaf.
    void Open() {
        Await(door->SetOpen(true, false));
        RunFrames(2);
    }

    Ref<InteractableByEnemyOpenClose> door;
    Ref<EnemyDoorTrigger> trigger;
    Ref<BoxCollider> box;
    Ref<EnemyInteractableDetector> ray;
    Ref<EnemyInteractableDoorCloseDetector> closer;
    Ref<NoiseBoard> noises;
    Vector3 designed{};
    int rayReports = 0;
    std::vector<bool> closeReports;
};

// The eyes stand at the middle of the leaf (x = -0.58 of a span from -1.16 to 0) and only their
// distance changes, so 0.5 m and 0.7 m bracket the ray's reach.
TEST_F(EnemyDoorsTest, TheRayReportsAClosedDoorWithinReachButNotBeyondItNorAnOpenOne) {
    struct Case {
        float distance;
        bool open;
        int reports;
    };
    for (const Case& test : {Case{0.5f, false, 1}, Case{0.7f, false, 0}, Case{0.5f, true, 0}}) {
        SCOPED_TRACE(Format("{0} m, open {1}", test.distance, test.open));
        // Closing first makes the cases independent of their order, whatever state the previous
        // one left the door in.
        Await(door->SetClosed(true, false));
        if (test.open)
            Open();
        At("/Eyes")->SetPosition({-0.58f, 1.5f, -test.distance});
        rayReports = 0;
        ray->BeginAbility();
        // Shorter than the half-second interval, so only the immediate check fits in and a door
        // within reach is reported exactly once.
        Run(0.4f);
        ray->StopAbility();
        // Longer than one interval: a stopped loop ends only when it next wakes, so Loops() could
        // still be 1 if it were read straight after the stop.
        Run(0.6f);
        EXPECT_EQ(rayReports, test.reports) << "the first check is at once";
        EXPECT_EQ(ray->Loops(), 0);
    }
}

TEST_F(EnemyDoorsTest, EachBeginAddsALoopThatOneStopEnds) {
    At("/Eyes")->SetPosition({-0.58f, 1.5f, -0.5f});
    ray->BeginAbility();
    // Checks fall at 0, 0.5, 1, 1.5 and 2 s, which makes five; the extra 0.05 s lets the last one
    // land inside the run.
    Run(2.05f);
    const int single = rayReports;
    EXPECT_EQ(single, 5) << "every half second";
    rayReports = 0;
    ray->BeginAbility();
    Run(4);
    // With single = 5 this expects 16: two loops with eight checks each in 4 s. The tolerance of
    // one covers the second loop's immediate check, which can make its share nine.
    EXPECT_NEAR(rayReports, 4 * single - 4, 1) << "two checks every half second";
    EXPECT_EQ(ray->Loops(), 2);
    ray->StopAbility();
    Run(0.6f);
    EXPECT_EQ(ray->Loops(), 0) << "both end at their next wake-up";
}

// The refusal comes from canInteract: false in the scene; these eyes stand where /Eyes does,
// within reach of the closed leaf, so distance cannot explain the silence. One second would have
// held several checks.
TEST_F(EnemyDoorsTest, ARayThatMayNotInteractNeverStarts) {
    const auto blind = Get<EnemyInteractableDetector>("/BlindEyes");
    int reports = 0;
    blind->OnInteractionDetected.Subscribe(&listener, [&](auto, Vector3, bool) { ++reports; });
    blind->BeginAbility();
    Run(1);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(blind->Loops(), 0);
}

TEST_F(EnemyDoorsTest, AnEnemysUseIsSilentAndThePlayersNextUseMakesNoiseAgain) {
    // The normal names the south face of the leaf, the side on which the bodies wait.
    Await(door->InteractByEnemy({0, 0, -1}, {}));
    EXPECT_TRUE(door->IsOpen());
    EXPECT_TRUE(noises->added.empty());
    EXPECT_EQ(Resolve<IAudioProvider>().As<RecordingAudio>()->played, (std::vector<std::string>{"DoorWoodOpen"}))
        << "its sound still plays";
    // The same door is now used by the player, which closes it. Exactly one noise shows that the
    // muting covered the enemy's use alone and did not stick.
    Await(door->Interact({}));
    EXPECT_FALSE(door->IsOpen());
    EXPECT_EQ(noises->added.size(), 1u);
}

TEST_F(EnemyDoorsTest, TheVolumeCountsOnlyAIsWidensForEachAndNeverCountsBelowZero) {
    Place("/AI1", {-0.58f, 0, 0.5f});
    Place("/AI2", {-0.58f, 0, -0.5f});
    EXPECT_EQ(trigger->Crossing(), 2);
    // Two bodies inside make the box 1 m larger along x and z and leave its height alone.
    EXPECT_THAT(box->Size(), IsNear(designed + Vector3(1, 0, 1), 1e-4));
    Place("/Player", {-0.58f, 0.9f, 0.5f});
    EXPECT_EQ(trigger->Crossing(), 2) << "the player is not counted";

    // A new life starts with both inside: the count restarts, and so does the box.
    trigger->Init();
    // Both bodies are still standing in the doorway here, so the restart drops them from the count
    // without any exit having happened.
    EXPECT_FALSE(trigger->IsSomeoneCrossing());
    EXPECT_THAT(box->Size(), IsNear(designed, 1e-4));
    // These exits have no counted entry to match since Init. Plain subtraction would end at -2,
    // and the next body to enter would then not register as crossing.
    Place("/AI1", {-0.58f, 0, -3});
    Place("/AI2", {-0.58f, 0, -4});
    EXPECT_EQ(trigger->Crossing(), 0) << "their exits take nothing below zero";
    EXPECT_FALSE(trigger->IsSomeoneCrossing());
    EXPECT_THAT(box->Size(), IsNear(designed, 1e-4));
}

// Only AI1 carries the closing detector, so AI2 serves as the other body in the doorway and its
// own exit adds no report.
TEST_F(EnemyDoorsTest, TheLastAIOutOfAnOpenDoorReportsItAndAClosedDoorIsNeverReported) {
    // The detector reports only between BeginAbility and StopAbility. It is begun before the
    // closed-door pass so that the silence there is due to the door and not to an idle detector.
    closer->BeginAbility();
    Place("/AI1", {-0.58f, 0, 0.6f});
    Place("/AI1", {-0.58f, 0, 3});
    EXPECT_TRUE(closeReports.empty()) << "a closed door";

    Open();
    Place("/AI1", {-0.58f, 0, 0.6f});
    Place("/AI2", {-0.58f, 0, 0.5f});
    Place("/AI1", {-0.58f, 0, 3});
    EXPECT_TRUE(closeReports.empty()) << "someone else is still crossing";
    // AI2 leaves last this time without a report. AI1 then has to go in and out again alone to be
    // the last one out, which gives the single expected entry.
    Place("/AI2", {-0.58f, 0, 3});
    Place("/AI1", {-0.58f, 0, 0.6f});
    Place("/AI1", {-0.58f, 0, 3});
    EXPECT_EQ(closeReports, (std::vector<bool>{true})) << "the last one out, as an open door";
    closer->StopAbility();
    Place("/AI1", {-0.58f, 0, 0.6f});
    Place("/AI1", {-0.58f, 0, 3});
    EXPECT_EQ(closeReports.size(), 1u) << "a stopped detector reports nothing";
}

/// A two-way door, and a plain door that enemies use through an interactable of their own, muted for their use.
const std::string twoWayYaml = R"(
- {name: Bindings, components: [{HouseBindings: {player: /Player, settings: /Settings}}]}
- {name: Settings, components: [Settings]}
- name: TwoWay
  components:
    - BoxCollider: {center: [-0.5, 1, 0], size: [1, 2, 0.06]}
    - InteractableByEnemyOpenCloseBidirectional:
        openingTime: 0.2
        doorRotations: [{normal: [0, 0, -1], rotation: [0, 90, 0]}, {normal: [0, 0, 1], rotation: [0, -90, 0]}]
- name: Plain
  position: [5, 0, 0]
  components:
    - BoxCollider: {center: [-0.5, 1, 0], size: [1, 2, 0.06]}
    - {InteractableOpenClose: {rotationOpen: [0, 90, 0], openingTime: 0.2, closingTime: 0.2}}
    - {InteractableByEnemy: {interactable: .#InteractableOpenClose}}
    - DisableOpenCloseNoiseOnEnemyInteract
    - {OpenDoorFromAnimationEvent: {door: .#InteractableOpenClose, doAnimation: false}}
  children:
    - {name: Near, position: [0, 0, -1], components: [EnemyToInteractTransform]}
    - {name: Far, position: [0, 0, -3], components: [EnemyToInteractTransform]}
- name: Cupboard
  position: [-5, 0, 0]
  components: [DisableOpenCloseNoiseOnEnemyInteractWithChildren]
  children:
    - name: Left
      components: [{InteractableOpenClose: {rotationOpen: [0, 90, 0], openingTime: 0.2}}, {InteractableByEnemy: {interactable: .#InteractableOpenClose}}]
    - name: Right
      components: [{InteractableOpenClose: {rotationOpen: [0, -90, 0], openingTime: 0.5}}, {InteractableByEnemy: {interactable: .#InteractableOpenClose}}]
- name: Eyes
  components:
    - {EnemyInteractableDetector: {layersToCheck: [Default], originTransform: .}}
    - {BeginInteractableDetectorOnAchieveCheckableEvent: {eventToCheckName: LightsOut, enemyInteractableDetector: .}}
    - {StopInteractableDetectorOnAchieveCheckableEvent: {eventToCheckName: LightsOn, enemyInteractableDetector: .}}
- name: Walker
  position: [1, 0, -5]
  components: [NavMeshAgent, TestWalker]
)";

class EnemyDoorKindsTest : public EngineTest {
protected:
    void SetUp() override { Load(twoWayYaml + PlayerYaml({3, 0, -3})); }
};

// The scene lists a rotation for each of the two z normals. The third case meets the door along x,
// for which there is no entry, and the leaf must stay at 0.
TEST_F(EnemyDoorKindsTest, ATwoWayDoorOpensAwayFromTheFaceTheEnemyMet) {
    const auto twoWay = Get<InteractableByEnemyOpenCloseBidirectional>("/TwoWay");
    struct Case {
        Vector3 normal;
        float yaw;
    };
    for (const Case& test : {Case{{0, 0, -1}, 90}, Case{{0, 0, 1}, -90}, Case{{1, 0, 0}, 0}}) {
        SCOPED_TRACE(ToString(test.normal));
        // Without this the 90 degrees of the first case would carry over into the next one.
        Await(twoWay->SetClosed(true, false));
        Await(twoWay->InteractByEnemy(test.normal, {}));
        float yaw = At("/TwoWay")->LocalEulerAngles().y;
        // Brings the angle into the range from -180 to 180, since a turn of -90 can read as 270:
        // 270 - 360 = -90.
        yaw = yaw > 180 ? yaw - 360 : yaw;
        EXPECT_NEAR(yaw, test.yaw, 0.5f);
    }
}

TEST_F(EnemyDoorKindsTest, AnEnemyUsesAPlainDoorThroughItsInteractableMutedAndOnlyWhileThatIsEnabled) {
    const auto plain = Get<InteractableOpenClose>("/Plain");
    const auto forward = Get<InteractableByEnemy>("/Plain");
    const auto board = Resolve<INoiseManager>().As<NoiseBoard>();
    board->added.clear();
    Await(forward->InteractByEnemy({}, {}));
    EXPECT_TRUE(plain->IsOpen());
    EXPECT_TRUE(board->added.empty()) << "muted for the enemy's use";
    Await(plain->Interact({}));
    EXPECT_FALSE(plain->IsOpen());
    EXPECT_EQ(board->added.size(), 1u) << "and heard again after it";

    // The player's use has just closed the door, so a forwarded use would show up as an open one.
    forward->SetEnabled(false);
    Await(forward->InteractByEnemy({}, {}));
    EXPECT_FALSE(plain->IsOpen()) << "a disabled interactable ignores enemies";
}

TEST_F(EnemyDoorKindsTest, HooksBeginAndStopADetectorAndAnAnimationOpensADoor) {
    const auto eyes = Get<EnemyInteractableDetector>("/Eyes");
    const auto events = Resolve<ICheckableEventsProvider>();
    // The scene's hooks tie LightsOut to beginning the detector and LightsOn to stopping it. Two
    // achievements leave two loops, and a single stop ends both once their half-second wait is
    // over.
    events->GetCheckableEvent("LightsOut")->Achieve();
    events->GetCheckableEvent("LightsOut")->Achieve();
    EXPECT_EQ(eyes->Loops(), 2) << "each achievement begins it once more";
    events->GetCheckableEvent("LightsOn")->Achieve();
    Run(0.6f);
    EXPECT_EQ(eyes->Loops(), 0);

    // The door is set to open without animation, so it is already open when the call returns and
    // no frames need to run.
    SendOperation(*At("/Plain"), "OpenDoor");
    EXPECT_TRUE(Get<InteractableOpenClose>("/Plain")->IsOpen());
}

TEST_F(EnemyDoorKindsTest, AGroupIsMutedUntilTheFirstOfItsDoorsEndsAndTheNearestMarkerIsTheSpotToUseItFrom) {
    const auto board = Resolve<INoiseManager>().As<NoiseBoard>();
    board->added.clear();
    const auto left = Get<InteractableOpenClose>("/Cupboard/Left");
    const auto right = Get<InteractableOpenClose>("/Cupboard/Right");
    // Both uses start before either is awaited, so they overlap: the left door takes 0.2 s and the
    // right one 0.5 s. Awaiting the first before starting the second would not test a shared mute.
    const Task<> first = Get<InteractableByEnemy>("/Cupboard/Left")->InteractByEnemy({}, {});
    const Task<> second = Get<InteractableByEnemy>("/Cupboard/Right")->InteractByEnemy({}, {});
    Await(first);
    Await(second);
    EXPECT_TRUE(left->IsOpen());
    EXPECT_TRUE(right->IsOpen());
    EXPECT_TRUE(board->added.empty()) << "both were muted when the enemy began";
    Await(right->Interact({}));
    EXPECT_EQ(board->added.size(), 1u) << "the first door's end gave the whole group its noise back";

    const auto walker = Get<TestWalker>("/Walker");
    // From (1, 0, -5) the marker at (5, 0, -3) is about 4.5 m away and the one at (5, 0, -1) about
    // 5.7 m, so Far wins although Near is listed first. From (5, 0, 0.5) the distances are 3.5 m
    // and 1.5 m, and Near wins.
    EXPECT_THAT(Get<InteractableByEnemy>("/Plain")->GetClosestPositionToInteract(walker),
                IsNear(At("/Plain/Far")->Position(), 1e-4));
    At("/Walker")->SetPosition({5, 0, 0.5f});
    EXPECT_THAT(Get<InteractableByEnemy>("/Plain")->GetClosestPositionToInteract(walker),
                IsNear(At("/Plain/Near")->Position(), 1e-4));
    EXPECT_THAT(Get<InteractableByEnemy>("/Cupboard/Left")->GetClosestPositionToInteract(walker),
                IsNear(Vector3(5, 0, 0.5f), 1e-4))
        << "without markers, where the walker stands";
}

} // namespace
} // namespace Testing
