/*
 * Tests the item, container, button and hiding components in small levels written as text,
 * checking which reactions they cause, how often and in what order. A test loads its level,
 * subscribes to a component's events, then calls the component directly or plays the player, and
 * compares counters or a log. Probe and Counted sit on the level's objects as components. Probe
 * writes through the file-wide journal pointer into the fixture's log, where tests also push
 * entries from event handlers, so events and reactions form one sequence whose order can be
 * compared.
 */
#include "environment/api/counters.h"
#include "interaction/hiding/hiding.h"
#include "interaction/items/collisions.h"
#include "interaction/items/consumables.h"
#include "interaction/items/containers.h"
#include "interaction/items/grabbable.h"
#include "interaction/selection/selectable.h"
#include "interaction/support/items_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;

// Points at the log of the running ItemComponentsTest, set in its constructor and cleared in its
// destructor. Probe writes through it without a null check, so an object with a Probe belongs in
// tests of that fixture.
std::vector<std::string>* journal = nullptr;

/// Writes every select, unselect, grab and drop of its object, and every interaction it gets.
class Probe final : public Component,
                    public virtual IOnSelect,
                    public virtual IOnGrab,
                    public virtual IOnDrop,
                    public virtual IInteractable {
public:
    COMPONENT(Probe, Component);
    int interactions = 0;

    Task<> DoOnSelect(CancellationToken) override {
        journal->push_back("react select");
        co_return;
    }
    Task<> DoOnUnselect(CancellationToken) override {
        // Reads the state while the reaction runs. The "selected yes" in the expected logs means
        // that the object still counts as selected while its unselect reactions are called.
        journal->push_back(std::string("react unselect, selected ") +
                           (Owner().Require<Selectable>()->Selected() ? "yes" : "no"));
        co_return;
    }
    void DoOnGrab() override { journal->push_back("react grab"); }
    // Writes nothing, so updates of a held object cannot disturb the expected sequences.
    void DoOnUpdate() override {}
    void DoOnHide() override { journal->push_back("react hide"); }
    void DoOnShow() override { journal->push_back("react show"); }
    void DoOnDrop() override { journal->push_back("react drop"); }

    // Enabled with its conditions met at all times, and SetEnabled changes nothing, so a Probe
    // does not refuse an interaction.
    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}
    bool MetConditions() override { return true; }
    Task<bool> Interact(CancellationToken) override {
        ++interactions;
        co_return true;
    }
    Task<bool> InteractWithoutCondition(CancellationToken token) override { return Interact(token); }
    // Comes at the end of an unselect: where the Probe is the object's interactable, "stop" closes
    // the unselection in the expected logs.
    void StopInteraction() override { journal->push_back("stop"); }
};

/// Counts the responses of the interactable on its object.
class Counted final : public OnInteract {
public:
    COMPONENT(Counted, OnInteract);
    // Read by path through Interactions(). The levels put a Counted next to an Interactable and a
    // trigger component, so it tells how often the trigger got through.
    int interactions = 0;
    Task<> DoOnInteract(CancellationToken) override {
        ++interactions;
        co_return;
    }
};

// Adds the shared log and by-name shortcuts for checkable events to ItemsTest. The test framework
// builds a new fixture for each test, so the log starts empty.
class ItemComponentsTest : public ItemsTest {
protected:
    ItemComponentsTest() { journal = &log; }
    ~ItemComponentsTest() override { journal = nullptr; }

    void Achieve(const std::string& name) { Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name)->Achieve(); }
    void Fail(const std::string& name) { Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name)->Fail(); }
    int Interactions(const std::string& path) { return Get<Counted>(path)->interactions; }

    std::vector<std::string> log;
};

// The first five calls are unselect, select, select, unselect, unselect, yet the log holds one
// selection and one unselection: a call that would not change the state runs nothing. The order is
// mirrored, with the event before the reactions at a select and after them at an unselect.
TEST_F(ItemComponentsTest, SelectionRunsItsReactionsOncePerSelectionInItsOrder) {
    LoadLevel(R"(
- name: Crate
  position: [3, 0, 3]
  components:
    - BoxCollider: {size: 0.4}
    - Selectable: {itemName: item_crate}
    - Probe
    - AchieveCheckableEventOnSelect: {eventToAchieveOnSelectName: Seen}
  children:
    - {name: Lid, components: [BoxCollider: {size: 0.1}]}
    - {name: Hidden, active: false, components: [BoxCollider: {size: 0.1}]}
)");
    const Ref<Selectable> crate = Get<Selectable>("/Crate");
    EXPECT_EQ(crate->Collider().Count(), 2) << "its own and its active children's";
    // The Probe is an IInteractable on the same object, and the Selectable finds it there without
    // the level text naming it.
    EXPECT_EQ(crate->Interactable(), Get<Probe>("/Crate").As<IInteractable>());
    int seen = 0;
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("Seen")->OnAchieve.Subscribe(&listener, [&] { ++seen; });
    crate->OnSelect.Subscribe(&listener, [&] { log.push_back("event select"); });
    crate->OnUnselect.Subscribe(&listener, [&] { log.push_back("event unselect"); });

    // Nothing is selected yet, so this call must leave no trace; the expected log begins with the
    // select that follows.
    crate->Unselect();
    crate->Select();
    crate->Select();
    crate->Unselect();
    crate->Unselect();
    EXPECT_EQ(log, (std::vector<std::string>{"event select", "react select", "react unselect, selected yes",
                                             "event unselect", "stop"}));
    crate->Select();
    EXPECT_EQ(seen, 1) << "achieved once while it stays achieved";
    // Seen has to fail before a selection can achieve it anew. The next select then takes the
    // count from 1 to 2.
    Fail("Seen");
    crate->Unselect();
    crate->Select();
    EXPECT_EQ(seen, 2);
}

// Covers both ways into the hand, ItemToHand over time and ItemToHandFast at once, and two drops.
// Their bool argument decides whether the item is put away, that is deactivated, once it is held.
TEST_F(ItemComponentsTest, AnItemMovesIntoTheHandRunsItsReactionsAndFallsFromTheReleasePoint) {
    // Off to the player's side, out of his aim: only the grab and the drop select it here.
    LoadLevel(R"(
- name: Cup
  layer: Items
  position: [3, 1, 0.5]
  components:
    - Rigidbody: {isKinematic: true, useGravity: false}
    - BoxCollider: {size: 0.1}
    - Selectable
    - Grabbable
    - Probe
  children: [{name: GrabTransform, position: [0, 0.1, 0]}]
- {name: Hand, position: [3, 1, 0]}
- name: Release
  position: [3, 1, 1]
  rotation: [0, 0, 90]
)");
    const Ref<Grabbable> cup = Get<Grabbable>("/Cup");
    // The level gives this Grabbable no itemAsset, and the identifier falls back to a fixed name.
    EXPECT_EQ(cup->ItemIdentifier(), "unnamed");
    cup->OnGrab.Subscribe(&listener, [&] { log.push_back("event grab"); });
    cup->OnDrop.Subscribe(&listener, [&] { log.push_back("event drop"); });
    const Ref<SceneObject> item = At("/Cup");

    // The task is kept and awaited further down, so the cup can be looked at on its way.
    // Grabbing() and the trigger collider already hold when the call returns.
    const Task<> toHand = cup->ItemToHand(At("/Hand"), false, {});
    EXPECT_TRUE(cup->Grabbing());
    EXPECT_TRUE(item->Require<Collider>()->IsTrigger());
    // The cup starts level with the hand, at local height 0, and ends at 0.1, the height of its
    // GrabTransform. After 0.12 of 0.25 seconds it must be strictly between the two.
    Run(0.12f);
    EXPECT_GT(item->LocalPosition().y, 0.01f);
    EXPECT_LT(item->LocalPosition().y, 0.09f) << "on its way over a quarter of a second";
    // Neither the event nor the reaction has come yet: the grab is not announced when the movement
    // starts.
    EXPECT_TRUE(log.empty());
    Await(toHand, 1);
    EXPECT_FALSE(cup->Grabbing());
    EXPECT_THAT(item->LocalPosition(), IsNear(Vector3(0, 0.1f, 0), 1e-3f));
    EXPECT_TRUE(item->ActiveSelf());

    cup->Drop(At("/Release"), Vector3(0, 0, 1));
    EXPECT_EQ(item->Parent(), nullptr);
    EXPECT_FALSE(item->Require<Collider>()->IsTrigger());
    EXPECT_FALSE(item->Require<Rigidbody>()->IsKinematic());
    // The release point is turned 90 degrees about z, so its up direction lies along the x axis.
    // The cup therefore starts 0.05 to the side of the point and not below it, which tells the
    // point's own down from the world's.
    EXPECT_THAT(item->Position(), IsNear(At("/Release")->Position() - At("/Release")->Up() * 0.05f, 1e-3f));
    RunFrames(2);
    EXPECT_NEAR(item->Require<Rigidbody>()->Velocity().z, 2, 0.1f) << "an impulse of 2 on a body of 1 kg";

    cup->ItemToHandFast(At("/Hand"), false, {});
    EXPECT_TRUE(item->ActiveSelf()) << "put away only when asked";
    // Hide and Show reach the reactions of the held item without a grab or drop event around them,
    // as the log below shows.
    cup->Hide();
    cup->Show();
    cup->ItemToHandFast(At("/Hand"), true, {});
    EXPECT_FALSE(item->ActiveSelf());
    cup->Drop(At("/Release"), Vector3(0));
    EXPECT_TRUE(item->ActiveSelf()) << "a drop brings a put-away item back";
    // Three grabs and two drops. The second ItemToHandFast follows the first with no drop in
    // between and still announces a grab.
    EXPECT_EQ(log, (std::vector<std::string>{"event grab", "react grab", "event drop", "react drop", "event grab",
                                             "react grab", "react hide", "react show", "event grab", "react grab",
                                             "event drop", "react drop"}));
}

TEST_F(ItemComponentsTest, AnItemWithoutAGrabPoseLogsItAndSitsAtTheHand) {
    LoadLevel(R"(
- name: Stone
  position: [0, 1, 0.5]
  components: [BoxCollider: {size: 0.1}, Grabbable, Probe]
- {name: Hand, position: [0, 1, 0]}
)");
    // The stone has no GrabTransform child, and clearing the offset makes sure that no pose is
    // left. The grab must still complete: it logs one error, puts the stone at the hand's origin
    // and runs the reaction.
    Get<Grabbable>("/Stone")->SetOffsetOnGrab(nullptr);
    Await(Get<Grabbable>("/Stone")->ItemToHand(At("/Hand"), false, {}), 1);
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"Grab Transform no existe..."}));
    EXPECT_THAT(At("/Hand")->Children()[0]->LocalPosition(), IsNear(Vector3(0), 1e-4f));
    EXPECT_EQ(log, (std::vector<std::string>{"react grab"}));
}

// The argument of Consume decides whether the object is deactivated: false leaves the pill active,
// true puts it away. Either way the use achieves Taken, and the first one is seen to fail Sick and
// disable the Interactable.
TEST_F(ItemComponentsTest, AConsumableIsUsedUpOnceUntilItIsMadeConsumableAgain) {
    LoadLevel(R"(
- name: Pill
  position: [3, 0, 3]
  components:
    - Consumable
    - Interactable
    - AchieveEventOnConsume: {achieveEventName: Taken}
    - FailCheckableEventOnConsume: {failEventName: Sick}
)");
    const Ref<Consumable> pill = Get<Consumable>("/Pill");
    int taken = 0;
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("Taken")->OnAchieve.Subscribe(&listener, [&] { ++taken; });
    // Sick has to be achieved first, or its failure through the pill could not be told from its
    // initial state.
    Achieve("Sick");
    pill->Consume(false);
    EXPECT_EQ(taken, 1);
    EXPECT_FALSE(Resolve<ICheckableEventsProvider>()->GetCheckableEvent("Sick")->Achieved());
    EXPECT_FALSE(Get<Interactable>("/Pill")->Enabled());
    EXPECT_TRUE(At("/Pill")->ActiveSelf());
    // Passing true here makes an ignored call visible: had it been carried out, the pill would be
    // inactive.
    pill->Consume(true);
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(At("/Pill")->ActiveSelf()) << "a consumed item ignores another use";
    pill->SetConsumed(false);
    pill->Consume(true);
    // The test does not fail Taken between the two uses, and OnAchieve still comes a second time,
    // unlike in the selection test, where a Fail has to come first.
    EXPECT_EQ(taken, 2);
    EXPECT_FALSE(At("/Pill")->ActiveSelf());
}

TEST_F(ItemComponentsTest, AFillableCountsItsContentsInOrderAndEmptiesWithASound) {
    LoadLevel(R"(
- name: Flask
  position: [3, 0, 3]
  components:
    - MeshRenderer: {materials: [{color: "#ffffff"}]}
    - Fillable:
        liquidRenderer: .
        startColor: "#000000"
        fillEvents:
          - {item: red, color: "#ff0000", fillEventName: Red}
          - {item: blue, color: "#0000ff", fillEventName: Blue}
          - {item: green, color: "#00ff00", fillEventName: Green}
          - {item: unnamed, fillEventName: ""}
    - AddColorToMaterialOnFill: {addColorRenderer: .}
)");
    const Ref<Fillable> flask = Get<Fillable>("/Flask");
    std::vector<std::string> fills;
    flask->OnFill.Subscribe(&listener, [&](const std::string& name) { fills.push_back(name); });
    for (const char* name : {"Red", "Green", "Red", ""})
        flask->Fill(name);
    // Joins the counts in the order of the level's list, not in the order of filling. Two Red, no
    // Blue, one Green and an uncounted empty name give "2010".
    std::string counts;
    for (const FillItem& item : flask->FillEvents())
        counts += std::to_string(item.count);
    EXPECT_EQ(counts, "2010");
    EXPECT_EQ(fills, (std::vector<std::string>{"Red", "Green", "Red", ""}))
        << "the empty name is announced, not counted";
    // Red is both the last named fill and the most frequent one. A blend with the green fill would
    // not pass, and the entry without a color leaves the liquid red.
    EXPECT_EQ(flask->GetColor(), (Color{1, 0, 0, 1}));
    // An unknown name throws before OnFill is raised, so the list of fills stays at four.
    EXPECT_THROW(flask->Fill("Milk"), std::exception);
    EXPECT_EQ(fills.size(), 4u);

    // Emptying sets the counts back to zero and the color back to the startColor of the level,
    // black.
    flask->UnFill();
    for (const FillItem& item : flask->FillEvents())
        EXPECT_EQ(item.count, 0);
    EXPECT_EQ(flask->GetColor(), (Color{0, 0, 0, 1}));
    EXPECT_THAT(Played(), testing::Contains("EmptyLiquid"));
}

// The level sets no heights, so the limits are the component's own. Judging by the cases, nothing
// happens at 1.8, a fall of 3 or 3.8 is a failure and one of 4.5 a success.
TEST_F(ItemComponentsTest, AFallFromTheDropHeightDecidesBetweenSuccessAndFailure) {
    LoadLevel(R"(
- name: Vase
  position: [5, 8, 5]
  components:
    - Rigidbody
    - BoxCollider: {size: 0.2}
    - Grabbable
    - Collisionable: {fireEventsEnabled: true}
    - AchieveCheckableEventOnFallFromHeight: {eventToAchieveOnCollisionName: Smashed, eventToAchieveOnCollisionFailedName: Cracked}
  children: [{name: GrabTransform}]
- {name: Release, position: [5, 8, 5]}
)");
    struct Case {
        float fall;
        int smashed;
        int cracked;
    };
    int smashed = 0;
    int cracked = 0;
    const Ref<ICheckableEventsProvider> events = Resolve<ICheckableEventsProvider>();
    events->GetCheckableEvent("Smashed")->OnAchieve.Subscribe(&listener, [&] { ++smashed; });
    events->GetCheckableEvent("Cracked")->OnAchieve.Subscribe(&listener, [&] { ++cracked; });
    const Ref<SceneObject> vase = At("/Vase");
    const Ref<Grabbable> grabbable = Get<Grabbable>("/Vase");
    const Ref<SceneObject> release = At("/Release");
    // The successful fall has to stay the last case, since the component reacts to nothing after a
    // success.
    for (const Case test : {Case{1.8f, 0, 0}, Case{3, 0, 1}, Case{3.8f, 0, 1}, Case{4.5f, 1, 0}}) {
        smashed = cracked = 0;
        // Makes the fall exact: 0.1 is half the vase's box and 0.05 the distance a drop starts
        // below the release point. For a fall of 3 the point is at 3.15, the vase's centre at 3.05
        // less the rest of that offset, 3.1, and its underside at 3.
        release->SetPosition({5, 0.1f + test.fall + 0.05f, 5});
        Await(grabbable->ItemToHand(release, true, {}), 1);
        grabbable->Drop(release, Vector3(0));
        // The vase rests with its centre at 0.1, so a height below 0.2 means it has all but
        // landed. The extra run after it leaves time for the contact to be reported.
        ASSERT_TRUE(RunUntil([&] { return vase->Position().y < 0.2f; }, 3));
        Run(0.2f);
        EXPECT_EQ(smashed, test.smashed) << test.fall;
        EXPECT_EQ(cracked, test.cracked) << test.fall;
    }
    // Clears Cracked first, so that a state left over from the earlier falls cannot be what keeps
    // the counters at zero.
    events->GetCheckableEvent("Cracked")->Fail();
    // The same fall of 4.5 that succeeded in the loop: 0.1 + 4.5 + 0.05. It takes about one
    // second, well within the run below.
    release->SetPosition({5, 4.65f, 5});
    smashed = cracked = 0;
    grabbable->Drop(release, Vector3(0));
    Run(1.5f);
    EXPECT_EQ(smashed + cracked, 0) << "after a success nothing more, not even the failure";
}

// Goes through the gate's conditions in turn: switched off, switched on but too slow, then
// switched on and fast enough.
TEST_F(ItemComponentsTest, TheContactGateIsSilentUntilSwitchedOnAndBelowItsSpeed) {
    LoadLevel(R"(
- name: Ball
  position: [5, 3, 5]
  components:
    - Rigidbody
    - SphereCollider: {radius: 0.1}
    - Collisionable: {kinematicOnStart: false, minVelocityForEvent: 1}
    - PlaySoundOnCollision: {audioName: Bounce, noiseIntensity: Medium}
)");
    const Ref<Collisionable> ball = Get<Collisionable>("/Ball");
    // With kinematicOnStart false the ball falls by itself after loading. Its radius is 0.1, so a
    // centre below 0.15 means it has reached the floor.
    ASSERT_TRUE(RunUntil([&] { return At("/Ball")->Position().y < 0.15f; }, 3));
    Run(0.5f);
    EXPECT_TRUE(Noises().empty()) << "contacts before the switch are ignored";

    ball->SetFireEventsEnabled(true);
    const Ref<Rigidbody> body = Get<Rigidbody>("/Ball");
    // Without gravity the ball keeps its 0.6, below the minimum of 1. It has 0.2 to go before it
    // touches the floor, about a third of a second, so the contact falls within the run.
    body->SetUseGravity(false);
    At("/Ball")->SetPosition({5, 0.3f, 5});
    body->SetVelocity({0, -0.6f, 0});
    Run(0.6f);
    EXPECT_LT(At("/Ball")->Position().y, 0.15f);
    EXPECT_TRUE(Noises().empty()) << "too slow";

    body->SetUseGravity(true);
    // From this height the ball falls 1.9 and arrives at about 6 per second, far above the
    // minimum.
    At("/Ball")->SetPosition({5, 2, 5});
    ASSERT_TRUE(RunUntil([&] { return !Noises().empty(); }, 3));
    EXPECT_EQ(Noises()[0].intensity, NoiseIntensity::Medium);
    EXPECT_THAT(Noises()[0].position, IsNear(Vector3(5, 0.1f, 5), 0.15f));
    EXPECT_THAT(Played(), testing::Contains("Bounce"));
}

// Five objects each pair an Interactable and a Counted with a different trigger component, so the
// count at a path shows how often that trigger fired.
TEST_F(ItemComponentsTest, EventTriggersInteractOnceForEachHappening) {
    LoadLevel(R"(
- name: Zero
  position: [5, 0, 5]
  components: [Interactable, Counted, {BeginEachSecondsInteractionSequenceFromAchieveCheckableEvent: {eventToCheckName: Go}}]
- name: Later
  position: [5, 0, 6]
  active: false
  components: [Interactable, Counted, {InteractInteractableAfterSecondsOnEnable: {interactable: ., waitTime: 0.5}}]
- name: Started
  position: [5, 0, 7]
  components: [Interactable, Counted, {InteractInteractableOnAchieveCheckableEventByStartGame: {eventToCheckName: Bell}}]
- name: All
  position: [5, 0, 8]
  components: [Interactable, Counted, {InteractOnAchieveMultipleCheckableEvents: {eventsToCheckName: [A, B]}}]
- name: Failing
  position: [5, 0, 9]
  components: [Interactable, Counted, {InteractOnFailMultipleCheckableEvents: {eventsToCheckName: [C, D], achieveEventNameOnFailedAllEvents: AllFailed}}]
)");
    Achieve("Go");
    RunFrames(10);
    // The upper limit allows for one round at the achieve itself and one in each of the ten
    // frames.
    const int rounds = Interactions("/Zero");
    EXPECT_GE(rounds, 5) << "a zero wait still lets frames pass between rounds";
    EXPECT_LE(rounds, 11);
    At("/Zero")->Require<::Tolbarrows::Game::Environment::ICancellableSequence>()->CancelSequence();
    // Lets a round that was under way end before the count is taken; after that it must not move.
    RunFrames(3);
    const int stopped = Interactions("/Zero");
    RunFrames(5);
    EXPECT_EQ(Interactions("/Zero"), stopped);

    // The first enabling would be due after 0.5 seconds and the second after 0.7. The runs add up
    // to 1.2, so both times have passed and a count of 1 means that one of the waits was dropped.
    At("/Later")->SetActive(true);
    Run(0.2f);
    At("/Later")->SetActive(false);
    At("/Later")->SetActive(true);
    Run(1);
    EXPECT_EQ(Interactions("/Later"), 1) << "two enablings within the wait interact once";

    Resolve<IGameRestarter>()->StartGame();
    Resolve<IGameRestarter>()->StartGame();
    Achieve("Bell");
    EXPECT_EQ(Interactions("/Started"), 1) << "one subscription however many game starts";
    // Ending the game drops the subscription, so the second Bell finds no listener.
    Resolve<IGameRestarter>()->EndGame();
    Achieve("Bell");
    EXPECT_EQ(Interactions("/Started"), 1);

    Achieve("A");
    EXPECT_EQ(Interactions("/All"), 0);
    // The first B completes the pair and gives one interaction. The second B changes no state, but
    // it is notified again and gives another.
    Achieve("B");
    Achieve("B");
    EXPECT_EQ(Interactions("/All"), 2) << "at every notification with both achieved";

    Fail("C");
    EXPECT_EQ(Interactions("/Failing"), 0);
    // Two names are listed, so two failures are needed. C failing twice makes up that number
    // although D has not failed, and AllFailed is achieved.
    Fail("C");
    EXPECT_EQ(Interactions("/Failing"), 1) << "a balance of notifications, not of states";
    EXPECT_TRUE(Resolve<ICheckableEventsProvider>()->GetCheckableEvent("AllFailed")->Achieved());
}

TEST_F(ItemComponentsTest, AContainerKnowsTheItemsInItsVolumeAndLosesOneTakenByHand) {
    LoadLevel(R"(
- name: Table
  position: [0, 0.4, 0.6]
  components: [BoxCollider: {size: [0.4, 0.8, 0.4]}]
- name: Basket
  position: [0, 0.95, 0.6]
  components:
    - BoxCollider: {isTrigger: true, size: [0.4, 0.3, 0.4]}
    - GrabbablesDetector
    - GrabbablesContainer: {detector: .}
- name: Apple
  layer: Items
  position: [0, 1, 0.6]
  components:
    - Rigidbody
    - BoxCollider: {size: 0.1}
    - Selectable
    - Interactable
    - Grabbable: {itemAsset: {type: ItemDataAsset, itemName: Apple}}
  children: [{name: GrabTransform}]
- name: Source
  components: [{AppearItemAssetSource: {appearItemAsset: {type: ItemDataAsset, itemName: Nothing}}}]
)");
    const Ref<GrabbablesContainer> basket = Get<GrabbablesContainer>("/Basket");
    int added = 0;
    int removed = 0;
    basket->OnAddedItem.Subscribe(&listener, [&] { ++added; });
    basket->OnRemovedItem.Subscribe(&listener, [&] { ++removed; });
    const Ref<SceneObject> apple = At("/Apple");
    // The table's top is at 0.8 and the basket's volume reaches from 0.8 to 1.1. The apple starts
    // inside it and comes to rest at 0.85, still inside.
    Run(0.5f);
    ASSERT_EQ(basket->Objects().Count(), 1) << "detected while it settles, and listed once";
    // Being detected in the volume puts the apple on the list but does not raise OnAddedItem.
    EXPECT_EQ(added, 0);

    LookAt(apple->Position());
    Use();
    // Waits for both: the item is in the hand, and the interactor has finished the grab.
    ASSERT_TRUE(RunUntil([&] { return grabber->CarryingItem() && !interactor->Grabbing(); }, 2));
    EXPECT_EQ(removed, 1) << "at the grab";
    EXPECT_EQ(basket->Objects().Count(), 0);
    Run(0.5f);
    EXPECT_EQ(removed, 1) << "the trigger exit after it changes nothing";

    int spawned = 0;
    Get<AppearItemAssetSource>("/Source")->OnSpawnItem.Subscribe(&listener, [&] { ++spawned; });
    // No object in the level carries the item Nothing, so the source has nothing to give.
    EXPECT_FALSE(Get<AppearItemAssetSource>("/Source")->GetItem());
    EXPECT_EQ(spawned, 0) << "no item, nothing announced";
}

// The stick is taken along to show that hiding and showing the player also reach the item in his
// hand.
TEST_F(ItemComponentsTest, WalkingOutOfAPlaceWhereThePlayerMayMoveGivesEverythingBack) {
    LoadLevel(R"(
- name: Alcove
  position: [0, 1, 1]
  components:
    - BoxCollider: {isTrigger: true, size: [1, 2, 1]}
    - HideOnEnterPlace: {hiddenTransforms: [Spot], playerCanMoveHidden: true, reverbEffect: true}
  children: [{name: Spot, position: [0, -1, 0]}]
- name: Stick
  layer: Items
  position: [0.3, 1, 0.5]
  components:
    - Rigidbody: {isKinematic: true}
    - BoxCollider: {size: 0.1}
    - Selectable
    - Interactable
    - Grabbable
    - Probe
  children: [{name: GrabTransform}]
)");
    LookAt("/Stick");
    Use();
    ASSERT_TRUE(RunUntil([&] { return grabber->CarryingItem() && !interactor->Grabbing(); }, 2));
    // Drops the entries of the selection and the grab, so that only what the place causes is
    // compared.
    log.clear();
    const Ref<HideOnEnterPlace> alcove = Get<HideOnEnterPlace>("/Alcove");
    Walk(1, 1);
    ASSERT_TRUE(RunUntil([&] { return alcove->Hidden(); }, 3));
    Run(1);
    EXPECT_FALSE(player->TargetBehaviour()->IsVisible());
    EXPECT_TRUE(player->CanMove()) << "this place lets the player walk";
    EXPECT_EQ(log, (std::vector<std::string>{"react hide"}));

    Walk(-1, 2);
    EXPECT_TRUE(player->TargetBehaviour()->IsVisible());
    EXPECT_TRUE(alcove->Hidden()) << "walking out does not open the place";
    EXPECT_EQ(log, (std::vector<std::string>{"react hide", "react show"}));
    // The audio effect is switched once on the way in and once back on the way out, although the
    // place itself still counts as hidden.
    EXPECT_THAT(Resolve<IAudioProvider>().As<RecordingAudio>()->postEffects, testing::ElementsAre("Hidden", "Normal"));
}

TEST_F(ItemComponentsTest, SelectButtonsShowWhileSelectedAndAnswerTheirClicks) {
    LoadLevel(R"(
- name: Lever
  position: [3, 0, 3]
  components:
    - Selectable
    - Probe
    - ShowActionButtonOnSelect: {actionName: controls_action}
- name: Gate
  position: [4, 0, 3]
  components:
    - Selectable
    - ShowActionButtonOnSelect: {conditions: ~}
- name: Crate
  position: [5, 0, 3]
  components:
    - Selectable
    - ShowRewardedVideoButtonOnSelect: {actionName: controls_video}
)");
    const Ref<Selectable> lever = Get<Selectable>("/Lever");
    const Ref<IShowUIButton> button = At("/Lever")->Require<IShowUIButton>();
    button->OnShowView.Subscribe(&listener, [&] { log.push_back("show"); });
    // Notes whether the button is still up when the hide is announced. The plain "hide" in the log
    // means that the view is gone before its event comes.
    button->OnHideView.Subscribe(&listener, [&] { log.push_back(Buttons().action->shown ? "hide(up)" : "hide"); });
    button->OnClickView.Subscribe(&listener, [&] { log.push_back("click"); });
    HudButton& action = *Buttons().action;

    lever->Select();
    EXPECT_TRUE(action.shown);
    EXPECT_EQ(action.text, "English:controls_action");
    action.ForceAction();
    EXPECT_FALSE(action.shown) << "a click puts the button away";
    EXPECT_TRUE(lever->Selected());
    // With the button put away a further click must do nothing: the log holds a single "click".
    // The unselect after it still reports a hide, the second one of this selection.
    action.ForceAction();
    lever->Unselect();
    lever->Select();
    EXPECT_TRUE(action.shown) << "shown again on the next selection";
    lever->Unselect();
    EXPECT_EQ(log, (std::vector<std::string>{"react select", "show", "click", "hide", "react unselect, selected yes",
                                             "hide", "stop", "react select", "show", "react unselect, selected yes",
                                             "hide", "stop"}));

    Get<Selectable>("/Gate")->Select();
    EXPECT_FALSE(action.shown) << "no list of conditions, never met";
    // Put up by hand, because the Gate did not show it. All these components work on the same
    // action button of the HUD, so the Gate's unselect must clear it.
    action.shown = true;
    Get<Selectable>("/Gate")->Unselect();
    EXPECT_FALSE(action.shown) << "the shared view is put away all the same";

    const Ref<IShowRewardedVideoButton> video = At("/Crate")->Require<IShowRewardedVideoButton>();
    int rewarded = 0;
    video->OnRewardedVideoShown.Subscribe(&listener, [&] { ++rewarded; });
    Resolve<Monetization::Ads::IAdsRVDisplayer>().As<RewardedAds>()->available = false;
    Get<Selectable>("/Crate")->Select();
    EXPECT_TRUE(Buttons().video->shown);
    EXPECT_FALSE(Buttons().video->interactable) << "greyed out while no video can play";
    Buttons().video->ForceAction();
    RunFrames(2);
    EXPECT_EQ(rewarded, 1);
}

TEST_F(ItemComponentsTest, AHeldItemsActionButtonKeepsOneClickHandlerAcrossUpdates) {
    LoadLevel(R"(
- name: Torch
  position: [3, 1, 3]
  components:
    - BoxCollider: {size: 0.1}
    - Grabbable
    - ShowActionButtonOnGrabDrop: {actionName: controls_action}
  children: [{name: GrabTransform}]
- {name: Hand, position: [3, 1, 2]}
)");
    const Ref<Grabbable> torch = Get<Grabbable>("/Torch");
    const Ref<SceneObject> item = At("/Torch");
    int clicks = 0;
    int hides = 0;
    const Ref<IShowUIButton> button = item->Require<IShowUIButton>();
    button->OnHideView.Subscribe(&listener, [&] { ++hides; });
    button->OnClickView.Subscribe(&listener, [&] { ++clicks; });
    HudButton& action = *Buttons().action;

    torch->ItemToHandFast(At("/Hand"), false, {});
    EXPECT_TRUE(action.shown);
    // Updates every grab reaction twice. If an update added its click handler again, the one click
    // below would be counted more than once.
    for (const Ref<IOnGrab>& reaction : item->FindAll<IOnGrab>()) {
        reaction->DoOnUpdate();
        reaction->DoOnUpdate();
    }
    // Taken after the updates, so that hides reported by them do not count towards the click.
    const int before = hides;
    action.ForceAction();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(hides, before + 1) << "a click reports a hide";
    EXPECT_TRUE(action.shown) << "yet the button stays";

    torch->Drop(At("/Hand"), Vector3(0));
    EXPECT_FALSE(action.shown);
    action.ForceAction();
    EXPECT_EQ(clicks, 1) << "a dropped item no longer listens";
}

} // namespace
} // namespace Testing
