/*
 * Checks reactions that are put together from other parts: steps run in order, uses passed on to
 * other objects, conditions swapped on an interactable, events tied to counts, and the effects of
 * a hold that is broken off. Each test loads a small level through LoadWith, which adds the
 * password registry and empties the shared step log, then drives the objects and compares notes,
 * use counters or event states. The probe reactions make it visible whether, and in which order,
 * something ran.
 */
#include "interaction/codes/passwords.h"
#include "interaction/reactions/composition_reactions.h"
#include "interaction/support/items_world.h"

namespace Testing {

using namespace Tolbarrows::Game::Interaction;

/// The registry of codes, beside the player's services.
class ReactionPasswordBindings final : public Installer {
public:
    COMPONENT(ReactionPasswordBindings, Installer);
    void InstallBindings(Container& container) override {
        container.Bind<IPasswordsProvider>().To<PasswordsProvider>();
    }
};

/// A step that notes its label when it starts and when it ends, after `seconds` of game time; with `fails` it throws
/// at its end instead.
class SequenceStepProbe final : public OnInteract {
public:
    std::string label;
    float seconds = 0;
    bool fails = false;
    // Shared by all steps, so one list shows the order across several components. Being static it
    // outlives a level, which is why LoadWith clears it.
    static inline std::vector<std::string> notes;
    COMPONENT(SequenceStepProbe, OnInteract, FIELD(label), FIELD(seconds), FIELD(fails));

    Task<> DoOnInteract(CancellationToken) override {
        notes.push_back(label);
        // With seconds at 0 nothing suspends the step between its two notes.
        if (seconds > 0)
            co_await Wait::Seconds(seconds);
        // The label is already noted by now, so a failing step leaves "2" in the log without "2
        // done".
        if (fails)
            throw std::runtime_error("step " + label + " broke");
        notes.push_back(label + " done");
    }
};

/// Counts the uses of its object.
class UseCountProbe final : public OnInteract {
public:
    int uses = 0;
    COMPONENT(UseCountProbe, OnInteract);
    Task<> DoOnInteract(CancellationToken) override {
        ++uses;
        // Makes the body a coroutine; without it the function would have to return a Task itself.
        co_return;
    }
};

namespace {

class CompositionReactionsTest : public ItemsTest {
protected:
    void LoadWith(const std::string& level) {
        SequenceStepProbe::notes.clear();
        // The level text is appended to a YAML list, so it has to consist of list items that start
        // at the left margin.
        LoadLevel("- {name: Passwords, components: [ReactionPasswordBindings]}\n" + level);
    }
    int Uses(const std::string& path) const { return Get<UseCountProbe>(path)->uses; }
    // Hands back the running use, so a test can await it at once or act while it is under way. The
    // result is false when a condition refuses the use.
    Task<bool> Use(const std::string& path) const { return Get<Interactable>(path)->Interact({}); }
    std::vector<std::string>& Notes() const { return SequenceStepProbe::notes; }
};

// Second is the one step without repeatConsequenceEachTime, so it drops out once it has run to its
// end. First lasts half a second, which gives a test time to step in while it runs.
const std::string sequence = R"(
- name: Valve
  components:
    - Interactable
    - OnInteractSequence:
        onInteractConsequences:
          - {interactionConsequence: Steps/First, repeatConsequenceEachTime: true}
          - {interactionConsequence: Steps/Second}
          - {interactionConsequence: Steps/Third, repeatConsequenceEachTime: true}
  children:
    - name: Steps
      children:
        - {name: First, components: [SequenceStepProbe: {label: 1, seconds: 0.5}]}
        - {name: Second, components: [SequenceStepProbe: {label: 2}]}
        - {name: Third, components: [SequenceStepProbe: {label: 3}]}
)";

TEST_F(CompositionReactionsTest, ASequenceRunsItsStepsInTurnAndAOneTimeStepOnlyUntilItHasEnded) {
    LoadWith(sequence);
    EXPECT_TRUE(Await(Use("/Valve")));
    EXPECT_EQ(Notes(), (std::vector<std::string>{"1", "1 done", "2", "2 done", "3", "3 done"}));
    Notes().clear();
    EXPECT_TRUE(Await(Use("/Valve")));
    EXPECT_EQ(Notes(), (std::vector<std::string>{"1", "1 done", "3", "3 done"}));
}

TEST_F(CompositionReactionsTest, ACancelledSequenceEndsAfterItsStepAndStartsAgainFromTheFirst) {
    LoadWith(sequence);
    Task<bool> use = Use("/Valve");
    // These frames must take less than First's 0.5 s, or the cancel would come after the step it
    // is meant to interrupt.
    RunFrames(5);
    Get<OnInteractSequence>("/Valve")->CancelSequence();
    // The cancelled use still counts as a use, and the step that was running is allowed to finish,
    // hence "1 done" below.
    EXPECT_TRUE(Await(std::move(use)));
    EXPECT_EQ(Notes(), (std::vector<std::string>{"1", "1 done"}));
    Notes().clear();
    EXPECT_TRUE(Await(Use("/Valve")));
    // Step 2 did not run in the cancelled pass, so its single run is still to come, and the cancel
    // does not carry over to this use.
    EXPECT_EQ(Notes(), (std::vector<std::string>{"1", "1 done", "2", "2 done", "3", "3 done"}));
}

TEST_F(CompositionReactionsTest, AFailingStepEndsTheSequenceAndRunsAgainNextTime) {
    // The indented text continues the last item of the sequence, which is Valve. An item added
    // after Valve in that string would receive these overrides instead.
    LoadWith(sequence + R"(
  overrides:
    Steps/Second: {components: [{SequenceStepProbe: {fails: true}}]}
)");
    EXPECT_THROW(Await(Use("/Valve")), std::runtime_error) << "the use ends with the step's fault";
    EXPECT_EQ(Notes(), (std::vector<std::string>{"1", "1 done", "2"}));
    Notes().clear();
    EXPECT_THROW(Await(Use("/Valve")), std::runtime_error);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"1", "1 done", "2"})) << "the broken step was not marked done";
    TakeErrors();
}

// Hidden is not switched off itself; it is inactive through its parent, Shelf.
const std::string targets = R"(
- {name: Whistle, components: [Interactable, UseCountProbe]}
- {name: Vent, components: [Interactable, UseCountProbe]}
- name: Shelf
  active: false
  children: [{name: Hidden, components: [Interactable, UseCountProbe]}]
)";

TEST_F(CompositionReactionsTest, TheEventsCountWhatWasHeardSinceTheStartAndChooseTheInteractable) {
    LoadWith(targets + R"(
- name: Cock
  components:
    - Interactable
    - InteractIfMultipleCheckableEventsAchievedOrFailed:
        eventsToCheckName: [A, B, C]
        achievedInteractable: /Whistle
        failedInteractable: /Vent
)");
    const Ref<ICheckableEventsProvider> events = Resolve<ICheckableEventsProvider>();
    // The events are achieved after the level has loaded, so the reaction is there to hear them.
    // With A, B and C achieved the use goes to Whistle; one failure among them sends the next use
    // to Vent.
    for (const char* name : {"A", "B", "C"})
        events->GetCheckableEvent(name)->Achieve();
    Await(Use("/Cock"));
    RunFrames(2);
    EXPECT_EQ(Uses("/Whistle"), 1);
    events->GetCheckableEvent("B")->Fail();
    Await(Use("/Cock"));
    RunFrames(2);
    EXPECT_EQ(Uses("/Whistle"), 1);
    EXPECT_EQ(Uses("/Vent"), 1);
}

TEST_F(CompositionReactionsTest, OtherInteractablesAreUsedOnlyWhenActiveAfterTheDelayOrAtRandom) {
    LoadWith(targets + R"(
- name: Lever
  components:
    - Interactable
    - InteractActiveFromListOnInteract: {interactables: [/Whistle, /Shelf/Hidden]}
    - InteractRandomInteractableOnInteract: {interactables: [/Vent]}
    - InteractInteractableWithDelayOnInteract: {interactable: /Vent, delay: 2}
)");
    // One use starts all three reactions. Vent is used twice: at once by the random choice, whose
    // list has a single entry and so a fixed outcome, and again when the 2 s delay is over. The
    // check after a further 1.5 s falls before that.
    Task<bool> use = Use("/Lever");
    RunFrames(2);
    EXPECT_EQ(Uses("/Whistle"), 1);
    EXPECT_EQ(Uses("/Shelf/Hidden"), 0) << "its object is not active";
    EXPECT_EQ(Uses("/Vent"), 1) << "the only one to choose from";
    Run(1.5f);
    EXPECT_FALSE(use.IsCompleted()) << "the use lasts as long as its delay";
    EXPECT_TRUE(Await(std::move(use)));
    RunFrames(2);
    EXPECT_EQ(Uses("/Vent"), 2);
}

TEST_F(CompositionReactionsTest, ConditionsAreChangedOnceOrAtEveryUse) {
    LoadWith(R"(
- {name: Keypad, components: [Interactable, UseCountProbe]}
- {name: PowerRule, components: [ConditionToInteract: {mandatoryPreviousEventName: PowerOn}]}
- {name: Swapper, components: [SetNewConditionsToInteractable: {newConditions: [/PowerRule], interactable: /Keypad}]}
- {name: Once, components: [Interactable, ChangeConditionsOnInteract: {interactable: /Swapper, meetOnce: true}]}
- {name: Always, components: [Interactable, ChangeConditionsOnInteract: {interactable: /Swapper}]}
)");
    const Ref<Interactable> keypad = Get<Interactable>("/Keypad");
    // PowerOn is not achieved in this test, so the keypad refuses as soon as it holds PowerRule.
    // Its conditions are emptied before each changer is used, so a refusal must come from that
    // changer and not from the one before.
    for (const char* changer : {"/Always", "/Always", "/Once"}) {
        keypad->SetNewConditions({});
        EXPECT_TRUE(Await(Use(changer)));
        EXPECT_FALSE(Await(Use("/Keypad"))) << changer << " gave the keypad its condition";
    }
    keypad->SetNewConditions({});
    // Once has spent its change in the loop. Its own use still succeeds, but the keypad keeps its
    // empty conditions and accepts.
    EXPECT_TRUE(Await(Use("/Once")));
    EXPECT_TRUE(Await(Use("/Keypad"))) << "a change made once is not made again";
}

TEST_F(CompositionReactionsTest, TheFillCountsMakeTheCodeThatAchievesTheEvent) {
    LoadWith(R"(
- name: Vat
  components:
    - Fillable: {fillEvents: [{fillEventName: Red}, {fillEventName: Blue}, {fillEventName: Green}]}
    - AchieveOrFailCheckableEventOnCompleteCheckableEventsAmount: {eventToAchieveOrFailName: Mixed, passwordID: Vat}
)");
    // The code has one digit for each fill event, in the order of the list: 1 Red, 0 Blue, 2
    // Green. Red and Green make 101, which does not match; the second Green makes 102 and achieves
    // the event. The later Blue makes 112, and the event stays achieved.
    Resolve<IPasswordsProvider>()->RegisterPassword("Vat", "102");
    const Ref<IFillable> vat = Get<IFillable>("/Vat");
    const Ref<ICheckableSimpleEvent> mixed = Resolve<ICheckableEventsProvider>()->GetCheckableEvent("Mixed");
    vat->Fill("Red");
    vat->Fill("Green");
    EXPECT_FALSE(mixed->Achieved());
    vat->Fill("Green");
    EXPECT_TRUE(mixed->Achieved());
    EXPECT_EQ(Logged("Result = 102"), 1);
    vat->Fill("Blue");
    EXPECT_TRUE(mixed->Achieved()) << "the watcher never fails its event";
}

TEST_F(CompositionReactionsTest, TheEventFollowsWhetherTheContainerHoldsTheCountsOfTheCode) {
    std::string fruit;
    // The fruit lies at (9, 0, 9), well outside the small trigger box of the basket at the origin,
    // so only the Add calls below put it in. The two apples differ in object name but share the
    // item name, which is what gets counted.
    for (const auto& [name, item] : {std::pair{"AppleA", "Apple"}, {"AppleB", "Apple"}, {"Pear", "Pear"}})
        fruit += std::string("- {name: ") + name + ", position: [9, 0, 9], components: [Selectable, Interactable, " +
                 "Grabbable: {itemAsset: {type: ItemDataAsset, itemName: " + item + "}}], children: [{name: Grab}]}\n";
    LoadWith(fruit + R"(
- name: Basket
  components:
    - BoxCollider: {isTrigger: true, size: 0.4}
    - GrabbablesDetector
    - GrabbablesContainer: {detector: .}
    - AchieveOrFailCheckableEventOnFulfillGrabbables:
        eventToAchieveOrFailName: Sorted
        passwordID: Fruit
        grabbableItemIdentifiers: [Apple, Pear]
        container: .
)");
    Resolve<IPasswordsProvider>()->RegisterPassword("Fruit", "21");
    const Ref<GrabbablesContainer> basket = Get<GrabbablesContainer>("/Basket");
    const Ref<ICheckableSimpleEvent> sorted = Resolve<ICheckableEventsProvider>()->GetCheckableEvent("Sorted");
    // Digits follow grabbableItemIdentifiers, apples first and pears second, so the counts go 10,
    // 20, 21. Taking one apple out leaves 11, and unlike the vat's watcher this one fails its
    // event again.
    for (const char* name : {"/AppleA", "/AppleB", "/Pear"})
        basket->Add(Get<IGrabbable>(name));
    EXPECT_TRUE(sorted->Achieved());
    EXPECT_EQ(Logged("Result = 21"), 1);
    basket->Remove(Get<IGrabbable>("/AppleB"));
    EXPECT_FALSE(sorted->Achieved()) << "11 no longer matches";
}

TEST_F(CompositionReactionsTest, ACancelledHoldSoundsMakesANoiseAndShowsItsLine) {
    LoadWith(R"(
- name: Wheel
  position: [2, 1, 0]
  components:
    - BoxCollider
    - Selectable: {itemName: wheel}
    - InteractableHoldTime: {holdingTime: 3}
    - PlaySoundOnCancelHoldInteraction: {audioName: Knock, noiseIntensity: Medium}
    - ShowTextOnCancelHoldInteraction: {text: wheel_stuck, duration: 1}
)");
    // Begin and cancel are called directly on both reactions, so no player has to hold the wheel
    // and its 3 s holding time plays no part.
    for (const Ref<OnCancelHoldInteractionConsequence>& reaction :
         At("/Wheel")->FindAll<OnCancelHoldInteractionConsequence>()) {
        reaction->DoOnInteractionBegin();
        reaction->CancelHoldInteractionConsequence();
    }
    RunFrames(2);
    EXPECT_EQ(Resolve<IAudioProvider>().As<RecordingAudio>()->played, std::vector<std::string>{"Knock"});
    const std::vector<PlacedNoise::Heard>& heard = Resolve<INoiseManager>().As<PlacedNoise>()->heard;
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].intensity, NoiseIntensity::Medium);
    // The noise is expected where the wheel stands, not at the player.
    EXPECT_THAT(heard[0].position, IsNear(Vector3(2, 1, 0), 0.01));
    // The text field is a key: the line shows it with the language in front, so a key passed
    // straight to the HUD would fail here.
    EXPECT_EQ(Get<Text>("/UI/Line/Label")->GetText(), "English:wheel_stuck");
}

} // namespace
} // namespace Testing
