/*
 * Plays the reactions that show text, reveal hints, turn pages or open the on-screen keyboard, and
 * checks what reaches the player. A test loads a small level through LoadWith, which puts the hint
 * and HUD bindings and the message line in front of it, then calls DoOnInteract on a component or
 * Interact on an Interactable. It runs frames so that the label can change and reads it back
 * through Line. The message line is shared by the steps of a test, so ClearLine stands between
 * steps that could otherwise read an earlier text. The keyboard tests use the same level and
 * follow one keyboard from opening through typing to closing.
 */
#include "interaction/api/interactable_component.h"
#include "interaction/reactions/text_reactions.h"
#include "interaction/support/hud_world.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "platform/input/input.h"
#include "player/api/hands.h"

#include <map>

namespace Testing {

using namespace Tolbarrows::Game::Interaction;
using namespace Tolbarrows::Game::Hints;

/// The saved hint data of items, kept in memory; every unlock counts as a save.
class MemoryHints final : public Service, public virtual IHintsMediator, public virtual IHintDataSaveLoad {
public:
    // Keyed by the item's name, so two assets that carry the same name share one entry and one
    // unlocked state.
    std::map<std::string, Shared<HintSaveItemData>> items;
    HintSaveData data;
    int saves = 0;

    // The object serves as its own save-and-load service, so calls through the returned reference
    // act on this same data. The cast is needed because the method is const while the reference is
    // not.
    Ref<IHintDataSaveLoad> SaveLoad() const override { return Ref<IHintDataSaveLoad>(const_cast<MemoryHints*>(this)); }
    Ref<IHintsData> Source() const override { return {}; }
    void Save() override { ++saves; }
    void Load() override {}
    void Init(Ref<IHintsData>) override {}
    Ref<IHintSaveBaseData> GetPuzle(Ref<IPuzleData>) override { return {}; }
    Ref<IHintSaveBaseData> GetItem(Ref<IItemData> item) override {
        // Indexing inserts an empty pointer for a new name, and the reference lets the assignment
        // below fill that very slot of the map.
        Shared<HintSaveItemData>& entry = items[item->Name()];
        if (!entry)
            entry = MakeShared<HintSaveItemData>();
        return entry;
    }
    HintSaveData& CurrentData() override { return data; }
    bool IsCompleted(Ref<ISelectableHintView>) override { return false; }
    void UnlockItemDescription(Ref<IItemData> item) override {
        // GetItem creates a missing entry, so an item can be unlocked before anything has asked
        // for it. The save that follows is counted even if the flag was already set, which makes a
        // count of 1 proof that a second unlock was not requested.
        GetItem(item).As<HintSaveItemData>()->info.dscUnlocked = true;
        Save();
    }
    void UnlockPuzleDescription(Ref<IPuzleData>) override {}
};

/// A book that counts its turns.
class TestBook final : public Component, public virtual Tolbarrows::Game::Environment::IBook {
public:
    // Counted in single pages: one turn moves it by two, and backward turns may take it below 0.
    int page = 0;
    COMPONENT(TestBook, Component);
    void NextPage() override { page += 2; }
    void PreviousPage() override { page -= 2; }
};

class TextTestBindings final : public Installer {
public:
    COMPONENT(TextTestBindings, Installer);
    // Tests that read the save count resolve the mediator and cast it to MemoryHints, so the
    // binding has to stay with this class.
    void InstallBindings(Container& container) override { container.Bind<IHintsMediator>().To<MemoryHints>(); }
};

namespace {

class TextReactionsTest : public PlayerTest {
protected:
    // The level text is joined behind the shared objects as further entries of the same list, so
    // its entries must start in the first column. The message line gets a time of 1, which
    // ClearLine has to outlast.
    void LoadWith(const std::string& level) {
        LoadLevel(R"(
- name: TextBindings
  components: [TextTestBindings, HudTestBindings: {gameViews: [/HUD/Message, /HUD/DeviceKeyboard], centre: /UI/Centre, canvas: /HUD}]
- name: HUD
  components: [RectTransform, Canvas]
  children:
    - {template: ui/message_line, with: {name: Message, time: 1}}
    - {template: ui/device_keyboard}
)" + level);
        StartLife();
        events = Resolve<ICheckableEventsProvider>();
    }
    // The expected values contain the "English:" prefix because this returns the label's finished
    // text, not the key from the level.
    std::string Line() { return Get<Text>("/HUD/Message/Label")->GetText(); }
    /// Waits for the message line to hide again, so that the next line is a new one.
    void ClearLine() {
        Get<Tolbarrows::Views::IGameMessageView>("/HUD/Message")->SetMessage("");
        // Half a second more than the line's time of 1.
        Run(1.5f);
    }

    // Empty until LoadWith has run, and fetched again with each load.
    Ref<ICheckableEventsProvider> events;
};

TEST_F(TextReactionsTest, CountsShowHowManyEventsAreAchieved) {
    LoadWith(R"(
- name: Board
  components:
    - ShowModifiableTextByCheckableEventCountOnInteract: {notCompletedCountText: "{0} / {1}", completedCountText: all, showMaxCount: true, checkableEventsToCount: [A, B, C]}
    - +ShowModifiableTextByCheckableEventCountOnInteract: {notCompletedCountText: "{0} / {1}", checkableEventsToCount: [A, B, C]}
    - ShowModifiableTextByCheckableEventCountAmountOnInteract: {notCompletedCountText: "{x}/{y}", checkableEventsToCount: [D, E]}
)");
    // The order matters: the first component has showMaxCount and a completion text, the second
    // has neither.
    const auto counts = At("/Board")->FindAll<ShowModifiableTextByCheckableEventCountOnInteract>();
    // Achieving A and C but not B gives 2 of 3 with a gap in the list, so the number shown is a
    // count and not the position of the last event.
    events->GetCheckableEvent("A")->Achieve();
    events->GetCheckableEvent("C")->Achieve();
    // The use lasts as long as its line, so it is detached and not awaited; the label has to be
    // read while the line is still up.
    Detach(counts[0]->DoOnInteract({}));
    RunFrames(1);
    EXPECT_EQ(Line(), "English:2 / 3");
    ClearLine();
    Detach(counts[1]->DoOnInteract({}));
    RunFrames(1);
    EXPECT_EQ(Line(), "English:2 / {1}") << "without showMaxCount the total stays a placeholder";
    ClearLine();
    Detach(Get<ShowModifiableTextByCheckableEventCountAmountOnInteract>("/Board")->DoOnInteract({}));
    RunFrames(1);
    EXPECT_EQ(Line(), "English:0/2");
    ClearLine();

    events->GetCheckableEvent("B")->Achieve();
    // This time the task is kept, to see that it is still running while the line shows.
    const Task<> complete = counts[0]->DoOnInteract({});
    RunFrames(1);
    EXPECT_EQ(Line(), "English:all");
    EXPECT_FALSE(complete.IsCompleted()) << "the use lasts as long as the line";
    ClearLine();
    EXPECT_TRUE(counts[1]->DoOnInteract({}).IsCompleted()) << "an empty completion text shows nothing";
}

// The same event is achieved again and again. With an amount of 3, the first two show 1/3 and 2/3,
// the third shows the completion text and achieves AllTallies, and a fourth adds nothing.
TEST_F(TextReactionsTest, ARepeatedCountShowsProgressThenCompletesExactlyOnce) {
    LoadWith(R"(
- name: Tallies
  components:
    - ShowModifiableTextByCheckableEventRepeatedCountOnInteract: {onAchieveEventMessage: "Tallies {x}/{y}", onCompleteEventsMessage: done, checkableEventAmount: 3, checkableEventName: TallyFound, onAchieveEventCountEventName: AllTallies}
- name: Never
  components:
    - ShowModifiableTextByCheckableEventRepeatedCountOnInteract: {onAchieveEventMessage: never, checkableEventAmount: 0, checkableEventName: Bell, onAchieveEventCountEventName: Rung}
)");
    int completions = 0;
    // Subscribed before the first tally, so that no completion can go uncounted.
    events->GetCheckableEvent("AllTallies")->OnAchieve.Subscribe(&listener, [&] { ++completions; });
    std::vector<std::string> lines;
    // Four rounds, one more than the amount. The line is not cleared between them, so the last
    // "done" may simply be the earlier one still showing; the completion counter is what rules out
    // a second completion.
    for (int found = 0; found < 4; ++found) {
        events->GetCheckableEvent("TallyFound")->Achieve();
        RunFrames(1);
        lines.push_back(Line());
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{"English:Tallies 1/3", "English:Tallies 2/3", "English:done", "English:done"}));
    EXPECT_EQ(completions, 1);

    // Without this the "done" of the tallies would still be there when the bell's silence is
    // checked.
    ClearLine();
    // Two rings make the counts 1 and 2, and neither equals the target of 0.
    events->GetCheckableEvent("Bell")->Achieve();
    events->GetCheckableEvent("Bell")->Achieve();
    RunFrames(1);
    EXPECT_EQ(Line(), "");
    EXPECT_FALSE(events->GetCheckableEvent("Rung")->Achieved()) << "a target of 0 is passed at the first count";
}

TEST_F(TextReactionsTest, LinesAnswerWhatIsHeldAndSoundWithTheirCompanion) {
    LoadWith(R"(
- name: Gate
  components:
    - ShowTextOnInteractByItemCondition: {responseTextWithoutItem: empty, responseTextWithWrongItem: wrong}
- name: Bell
  components:
    - ShowTextOnInteract: {text: warden_out}
    - PlaySoundOnShowText: {audioName: Ding, noiseIntensity: Weak}
- name: Sign
  components:
    - ShowTextModifiableOnInteract: {text: "sign {0}", replaceText: here, checkEventToShowOrNot: ""}
)" + Item("Cutters", {0, 1, 3}));
    Detach(Get<ShowTextOnInteractByItemCondition>("/Gate")->DoOnInteract({}));
    RunFrames(1);
    EXPECT_EQ(Line(), "English:empty");
    ClearLine();
    // The item is put straight into the hand, without walking up to it and grabbing it.
    player->ItemsGrabber()->SetCurrentItem(Get<TestGrabbable>("/Cutters"));
    Detach(Get<ShowTextOnInteractByItemCondition>("/Gate")->DoOnInteract({}));
    RunFrames(1);
    EXPECT_EQ(Line(), "English:wrong") << "any held item is the wrong one";
    ClearLine();

    // The placeholder {0} receives replaceText. Both parts carry the prefix in the result, so the
    // sentence and its insert are each translated.
    Detach(Get<ShowTextModifiableOnInteract>("/Sign")->DoOnInteract({}));
    RunFrames(1);
    EXPECT_EQ(Line(), "English:sign English:here") << "an empty event name never hides the line";
    ClearLine();

    // The sound component on the same object is not called here; it follows the text component,
    // and its noise is checked below.
    const Task<> bell = Get<ShowTextOnInteract>("/Bell")->DoOnInteract({});
    RunFrames(1);
    EXPECT_EQ(Line(), "English:warden_out");
    // Comparing the whole list also shows that the noise was made once.
    EXPECT_EQ(Resolve<INoiseManager>().As<RecordingNoise>()->noises,
              (std::vector<NoiseIntensity>{NoiseIntensity::Weak}));
    Run(1.5f);
    EXPECT_TRUE(bell.IsCompleted());
}

TEST_F(TextReactionsTest, TheSpyglassSaysWhetherTheWatchedOneIsInItsArea) {
    // The area is a trigger of size 4 centred on x 10, so it reaches from 8 to 12. The warden
    // starts at its centre.
    LoadWith(R"(
- {name: Yard, position: [10, 1, 0], components: [BoxCollider: {size: 4, isTrigger: true}]}
- {name: Warden, position: [10, 1, 0]}
- {name: Spyglass, template: interaction/spyglass, with: {watched: /Warden, area: /Yard, seenSound: Ding}}
)");
    // Goes through the Interactable of the template's Look child, and so also checks how the
    // template wires it to the reaction.
    EXPECT_TRUE(Await(Get<Interactable>("/Spyglass/Look")->Interact({})));
    RunFrames(1);
    EXPECT_EQ(Line(), "English:spyglass_seen");
    EXPECT_EQ(Resolve<IAudioProvider>().As<RecordingAudio>()->played.size(), 1u);
    ClearLine();
    // At x 0 and z 20 the warden is far outside the area, while the spyglass and the area stay as
    // they were.
    At("/Warden")->SetPosition({0, 1, 20});
    EXPECT_TRUE(Await(Get<Interactable>("/Spyglass/Look")->Interact({})));
    RunFrames(1);
    EXPECT_EQ(Line(), "English:spyglass_unseen");
}

// Diary and Copy have separate assets that both name Detector. Using the first unlocks the
// description and saves once; the second finds it unlocked, shows no line and does not save again.
TEST_F(TextReactionsTest, ADescriptionIsRevealedOnceForEveryObjectOfTheItem) {
    LoadWith(R"(
- name: Diary
  components: [ShowDescriptionHintOnInteract: {duration: 2, itemAsset: {type: ItemDataAsset, itemName: Detector, itemDescription: detector_hint}, hintTextColor: "#e3c27a"}]
- name: Copy
  components: [ShowDescriptionHintOnInteract: {duration: 2, itemAsset: {type: ItemDataAsset, itemName: Detector, itemDescription: detector_hint}}]
)");
    // Unlike the plain text reactions, this use is complete at once although its line is showing.
    EXPECT_TRUE(Get<ShowDescriptionHintOnInteract>("/Diary")->DoOnInteract({}).IsCompleted());
    RunFrames(1);
    EXPECT_EQ(Line(), "English:detector_hint");
    EXPECT_EQ(Resolve<IHintsMediator>().As<MemoryHints>()->saves, 1);
    ClearLine();
    Await(Get<ShowDescriptionHintOnInteract>("/Copy")->DoOnInteract({}));
    RunFrames(1);
    EXPECT_EQ(Line(), "");
    EXPECT_EQ(Resolve<IHintsMediator>().As<MemoryHints>()->saves, 1);
}

TEST_F(TextReactionsTest, ABookTurnsHalfThePageMovementInDoublePages) {
    // The movement set in the level and the page expected after one use, starting from 0.
    struct Case {
        int pageMovement;
        int page;
    };
    // Half the movement, cut towards zero, is the number of turns, and a turn is two pages. So 4
    // gives two turns and page 4, 1 gives none, and -3 gives one turn back to page -2.
    for (const Case& test : {Case{2, 2}, Case{4, 4}, Case{-4, -4}, Case{1, 0}, Case{-3, -2}, Case{0, 0}}) {
        SCOPED_TRACE(test.pageMovement);
        // Format reads single braces as placeholders, so the braces meant for the level text are
        // doubled.
        LoadWith(Format(R"(
- name: Ledger
  components: [TestBook, ChangeBookPageOnInteract: {{book: ., pageMovement: {0}}}]
)",
                        test.pageMovement));
        Await(Get<ChangeBookPageOnInteract>("/Ledger")->DoOnInteract({}));
        EXPECT_EQ(Get<TestBook>("/Ledger")->page, test.page);
        // Ends the round, so that the next movement is tried on a newly loaded book at page 0.
        Restart();
    }
}

class KeyboardTest : public TextReactionsTest {
protected:
    void SetUp() override {
        LoadWith(R"(
- name: Visitors
  components: [ShowDeviceKeyboardOnInteract]
)");
        book = Get<ShowDeviceKeyboardOnInteract>("/Visitors");
        keyboard = Get<Tolbarrows::Views::IDeviceKeyboard>("/HUD/DeviceKeyboard");
        // The subscription lasts through the test, so signed_ grows by one text with each closing
        // of this book's keyboard.
        book->OnIntroduceTextInKeyboard.Subscribe(&listener,
                                                  [this](const std::string& text) { signed_.push_back(text); });
    }
    /// Opens the keyboard and types into it as a device would.
    Task<> Sign(const std::string& typed) {
        // Returned unfinished, because the use ends only when the keyboard closes. The caller has
        // to close it and then await the task.
        Task<> use = book->DoOnInteract({});
        // The frames before the text let the keyboard come up, and those after it let the field
        // take the text in.
        RunFrames(2);
        UserInput::PushText(typed);
        RunFrames(2);
        return use;
    }

    Ref<ShowDeviceKeyboardOnInteract> book;
    Ref<Tolbarrows::Views::IDeviceKeyboard> keyboard;
    std::vector<std::string> signed_;
};

TEST_F(KeyboardTest, EnterEscapeAndAPressOutsideCloseTheKeyboardWithWhatWasTyped) {
    using Tolbarrows::Views::KeyboardStatus;
    Task<> use = Sign("ada");
    EXPECT_EQ(keyboard->Status(), KeyboardStatus::Visible);
    EXPECT_FALSE(use.IsCompleted()) << "the use lasts while the keyboard is up";
    EXPECT_EQ(keyboard->Text(), "ada");
    UserInput::PushKey(Key::Return, true);
    UserInput::PushKey(Key::Return, false);
    // The task is moved into Await, which leaves the variable free for the next signing.
    Await(std::move(use));
    EXPECT_EQ(keyboard->Status(), KeyboardStatus::Done);

    EXPECT_EQ(signed_.size(), 1u);
    use = Sign("bo");
    UserInput::PushKey(Key::Escape, true);
    UserInput::PushKey(Key::Escape, false);
    Await(std::move(use));
    EXPECT_EQ(keyboard->Status(), KeyboardStatus::Canceled);

    EXPECT_EQ(signed_.size(), 2u);
    use = Sign("cy");
    // Only the new text is there: the field does not keep "bo" from the canceled signing.
    EXPECT_EQ(keyboard->Text(), "cy");
    // A point near the corner of the screen, outside the keyboard's panel. The frame between press
    // and release lets the press be seen by itself.
    UserInput::PushMouseButton(0, true, {5, 5});
    RunFrames(1);
    UserInput::PushMouseButton(0, false, {5, 5});
    Await(std::move(use));
    EXPECT_EQ(keyboard->Status(), KeyboardStatus::LostFocus);
    EXPECT_EQ(signed_, (std::vector<std::string>{"ada", "bo", "cy"})) << "every closing hands over its text";
}

TEST_F(KeyboardTest, TheKeyGridTypesAndAcceptsAndAnUnloadCancels) {
    using Tolbarrows::Views::KeyboardStatus;
    // Typing nothing just opens the keyboard, so the text below comes from the pressed buttons
    // alone.
    Task<> use = Sign("");
    Get<Button>("/HUD/DeviceKeyboard/Panel/Keys/N")->Press();
    Get<Button>("/HUD/DeviceKeyboard/Panel/Keys/E")->Press();
    Get<Button>("/HUD/DeviceKeyboard/Panel/Space")->Press();
    Get<Button>("/HUD/DeviceKeyboard/Panel/Keys/D")->Press();
    // Removes the D and leaves the space before it, and that trailing space is handed over
    // untrimmed.
    Get<Button>("/HUD/DeviceKeyboard/Panel/Backspace")->Press();
    EXPECT_EQ(keyboard->Text(), "NE ");
    Get<Button>("/HUD/DeviceKeyboard/Panel/Done")->Press();
    Await(std::move(use));
    EXPECT_EQ(signed_, (std::vector<std::string>{"NE "}));

    // The keyboard outlives the level that opened it, but is closed with it.
    Load("- {name: Lobby, components: [ShowDeviceKeyboardOnInteract]}\n", "Office");
    // This opener belongs to the second scene, while the keyboard hangs under the HUD of the
    // first. The task is not awaited, since its opener goes away with the scene.
    Task<> lobby = Get<ShowDeviceKeyboardOnInteract>("/Lobby")->DoOnInteract({});
    RunFrames(2);
    EXPECT_EQ(keyboard->Status(), KeyboardStatus::Visible);
    Await(Scenes::Unload("Office"));
    RunFrames(2);
    EXPECT_EQ(keyboard->Status(), KeyboardStatus::Canceled);
}

} // namespace
} // namespace Testing
