/*
 * Plays a small room in which looking at or using a thing offers a skip, and a press of the shared
 * skip button pays for it with an advert. The level text wires each skip to a condition that holds
 * until its event is achieved, to an advert placement and to what the reward does. SetUp loads the
 * assets and the level; the tests then aim the player, press, and let time run before they check.
 * Since the skips share one button, much of the checking is about whose offer it carries.
 */
#include "power_ups_world.h"

#include "interaction/api/doors.h"
#include "platform/canvas/text.h"
#include "ui/api/view.h"

namespace Testing {
namespace {

// The level refers to these by file and key, as in data/skips#Jaws. The jaws and the handles have
// no power-up in the level; the chain's skip just removes them.
const std::string assets = R"(
IronKey: {type: ItemDataAsset, itemName: item_iron_key}
Cutters: {type: ItemDataAsset, itemName: item_bolt_cutters}
Jaws: {type: ItemDataAsset, itemName: item_cutter_jaws}
Handles: {type: ItemDataAsset, itemName: item_cutter_handles}
)";

// Builds one entry of the level's list, where doubled braces stand for literal ones. For
// item_iron_key the object and the item take that name and the event becomes
// item_iron_key_in_hand, which is the name the store door waits for.
std::string Key(const std::string& item, Vector3 position) {
    return Format("- {{name: {0}, template: interaction/key, with: {{item: {0}, event: {0}_in_hand}}, position: [{1}, "
                  "{2}, {3}]}}\n",
                  item, position.x, position.y, position.z);
}

// The store door ahead, locked until its key is in the hand; the chain behind, which wants the cutters; a note on
// the left that tells the code of a loft keypad on the right, whose skip also uses up the cutters.
const std::string level = Key("item_iron_key", {4, 0.8f, 4}) + Key("item_bolt_cutters", {-4, 0.8f, 4}) +
                          Key("item_cutter_jaws", {4, 0.8f, -4}) + Key("item_cutter_handles", {-4, 0.8f, -4}) + R"(
- name: Store
  template: interaction/locked_door
  with: {keyInHand: item_iron_key_in_hand}
  position: [0.58, 0, 0.85]
  components:
    - +AchieveCheckableEventOnInteract: {eventToAchieveOnInteractName: StoreOpened}
    - +DoCheatInteractableButtonOnSelect: {objectConditionsToCheat: [/Conditions/StoreShut], adPlacementName: StoreDoor}
    - +DoCheatInteractionUseItem: {cheatItem: /PowerUps/IronKey, useInteractable: /Store}
- name: Chain
  position: [0, 1.2, -0.8]
  components:
    - BoxCollider: {size: [0.4, 0.4, 0.1]}
    - Selectable: {itemName: item_chain}
    - Interactable
    - AchieveCheckableEventOnInteract: {eventToAchieveOnInteractName: ChainCut}
    - DoCheatInteractableButtonWithCounterOnSelect: {objectConditionsToCheat: [/Conditions/ChainWhole], adPlacementName: YardGate}
    - DoCheatInteractionUseItem: {cheatItem: /PowerUps/Cutters, useInteractable: /Chain}
    - DoCheatInteractionDeleteItem: {itemAsset: data/skips#Jaws}
    - +DoCheatInteractionDeleteItem: {itemAsset: data/skips#Handles}
- name: Note
  position: [-0.8, 1.2, 0]
  components:
    - BoxCollider: {size: [0.1, 0.3, 0.3]}
    - Selectable: {itemName: item_code_note}
    - Interactable
    - DoCheatInteractableButtonOnInteract: {objectConditionsToCheat: [/Conditions/LoftShut], adPlacementName: LoftKeypad}
    - DoCheatInteractionInteract: {useInteractable: /LoftSkip}
    - DoCheatInteractionConsumeItem: {cheatItem: /PowerUps/Cutters}
- name: Keypad
  position: [0.8, 1.2, 0]
  components: [Interactable, DoCheatInteractableButtonHideOnInteract]
- name: LoftSkip
  components: [Interactable, {AchieveCheckableEventOnInteract: {eventToAchieveOnInteractName: LoftOpened}}]
- name: Conditions
  children:
    - {name: StoreShut, components: [{ConditionToInteract: {mandatoryPreviousEventName: StoreOpened, checkIfNotMet: true}}]}
    - {name: ChainWhole, components: [{ConditionToInteract: {mandatoryPreviousEventName: ChainCut, checkIfNotMet: true}}]}
    - {name: LoftShut, components: [{ConditionToInteract: {mandatoryPreviousEventName: LoftOpened, checkIfNotMet: true}}]}
- name: PowerUps
  components: [CheaterManager]
  children:
    - {name: IronKey, components: [{CheatItem: {grabbableItemDataAsset: data/skips#IronKey, positionProvider: .}}, CheatItemPositionProvider]}
    - {name: Cutters, components: [{CheatItem: {grabbableItemDataAsset: data/skips#Cutters, positionProvider: .}}, CheatItemPositionProvider]}
)";

struct SkipTest : PowerUpsTest {
    void SetUp() override {
        // Comes before the level, whose components refer to data/skips.
        Content::Provide("data/skips.yaml", assets);
        LoadPowerUps(level);
        store = At("/Store")->Require<IOpenClose>();
        // The items are looked up before any skip runs, so that a test can still ask about them
        // once they have been put away.
        key = At("/item_iron_key");
        jaws = At("/item_cutter_jaws");
        handles = At("/item_cutter_handles");
    }
    void LookAtDoor() {
        // The door stands at (0.58, 0, 0.85), so the offset gives (0, 1.08, 0.85), a point
        // straight ahead.
        LookAt(At("/Store")->Position() + Vector3(-0.58f, 1.08f, 0));
        Run(0.3f);
    }
    void LookAway() {
        // A diagonal between the chain behind and the keypad on the right, away from the things
        // that offer skips.
        LookAt(Vector3(5, 1.6f, -5));
        Run(0.3f);
    }
    // Tells that some skip is on offer, not which one; the tests learn that from the advert's info
    // or from the event achieved.
    bool Offered() { return Get<::Tolbarrows::Views::View>("/UI/Skip")->Visible(); }
    std::string Caption() { return Get<Text>("/UI/Skip/Caption")->GetText(); }
    /// A press of the skip button, and the advert to its end.
    void Press() {
        // Doesn't check that the button is visible, so a test that needs an offer has to make sure
        // of it first.
        Get<IGameInputView>("/UI/Skip")->ForceAction();
        Run(1.3f);
    }

    Ref<IOpenClose> store;
    Ref<SceneObject> key, jaws, handles;
};

TEST_F(SkipTest, TheStoreDoorsSkipAsksOnceForItsVideoThenPutsTheKeyInTheHandAndOpensTheDoor) {
    LookAtDoor();
    EXPECT_TRUE(Offered());
    EXPECT_TRUE(Achieved("CheaterButtonVisible")) << "the button tells that it is on screen";
    LookAway();
    EXPECT_FALSE(Offered());
    LookAtDoor();

    // The advert is still requested and recorded, it just brings no reward. That is why the count
    // after the second press is two.
    Adverts().rewards = false;
    Press();
    EXPECT_TRUE(Offered()) << "no reward: the offer stands";
    EXPECT_FALSE(store->IsOpen());

    Adverts().rewards = true;
    Press();
    // Two presses make two requests. If the second look had added a second listener to the button,
    // the presses would have made more.
    ASSERT_EQ(Adverts().requests.size(), 2u) << "each press asks once, though the door was looked at twice";
    EXPECT_EQ(Adverts().requests[1].placementName, "COMPLETE_INTERACTION");
    // The level's adPlacementName, StoreDoor, arrives in upper case.
    EXPECT_EQ(Adverts().requests[1].info, "STOREDOOR");
    // Gives the key and the door time to do their work after the reward.
    Run(1);
    EXPECT_TRUE(store->IsOpen());
    EXPECT_TRUE(Achieved("StoreOpened"));
    EXPECT_FALSE(Offered());
    EXPECT_FALSE(key->ActiveSelf()) << "the key went into the hand, and the lock used it up";

    LookAway();
    LookAtDoor();
    EXPECT_FALSE(Offered()) << "the door is open: nothing left to skip";
}

TEST_F(SkipTest, LookingAwayWithdrawsTheOfferEvenWhenItsConditionsNoLongerHold) {
    LookAtDoor();
    ASSERT_TRUE(Offered());
    // Achieves the event without the skip, so the StoreShut condition fails while the offer is
    // still on screen. Withdrawing must not depend on that condition.
    AchieveEvent("StoreOpened");
    LookAway();
    EXPECT_FALSE(Offered());
    // Pressed with nothing on offer, to show that hiding the button also took the door's skip off
    // it.
    Get<IGameInputView>("/UI/Skip")->ForceAction();
    Run(1.3f);
    EXPECT_TRUE(Adverts().requests.empty()) << "a press elsewhere no longer runs the door's skip";
}

TEST_F(SkipTest, TheChainCountsTwoVideosAcrossLooksAndThenCutsWithTheCuttersWhileTheHalvesGo) {
    LookAt(At("/Chain")->Position());
    Run(0.3f);
    EXPECT_EQ(Caption(), "0/2");
    Press();
    EXPECT_EQ(Caption(), "1/2");
    EXPECT_FALSE(Achieved("ChainCut"));
    LookAway();
    EXPECT_FALSE(Offered());
    // The count has to live longer than one look: if it began anew with each selection, the
    // caption would be back at 0/2.
    LookAt(At("/Chain")->Position());
    Run(0.3f);
    EXPECT_EQ(Caption(), "1/2") << "the first video still counts";
    Press();
    EXPECT_EQ(Caption(), "2/2");
    Run(1);
    EXPECT_TRUE(Achieved("ChainCut"));
    EXPECT_EQ(Held(), "item_bolt_cutters");
    // The chain carries two delete components, one for each half, and both have to run.
    EXPECT_FALSE(jaws->ActiveSelf());
    EXPECT_FALSE(handles->ActiveSelf());
    EXPECT_EQ(Adverts().requests[0].info, "YARDGATE");
}

TEST_F(SkipTest, ANoteOffersItsSkipUntilTheKeypadIsUsedAndTheOfferDiesWithTheButton) {
    LookAt(At("/Note")->Position());
    Use();
    Run(0.3f);
    EXPECT_TRUE(Offered());
    LookAway();
    EXPECT_TRUE(Offered()) << "an offer made on use outlasts the look";
    // Used directly, with the player still looking away, so the offer can't have been withdrawn by
    // a change of look.
    Await(Get<IInteractable>("/Keypad")->Interact({}));
    Run(0.3f);
    EXPECT_FALSE(Offered());

    // The door now takes over the same button. Had the note's skip stayed on it, this press would
    // ask for a second advert and open the loft.
    LookAtDoor();
    Press();
    Run(1);
    EXPECT_EQ(Adverts().requests.size(), 1u);
    EXPECT_TRUE(store->IsOpen());
    EXPECT_FALSE(Achieved("LoftOpened")) << "the note's offer ended when the keypad hid the button";
    const Ref<IConsumable> cutters = At("/item_bolt_cutters")->Require<IConsumable>();
    EXPECT_FALSE(cutters->Consumed());

    // Hiding the button ended one offer, not the skip itself: the loft is still shut, so using the
    // note offers it again.
    LookAt(At("/Note")->Position());
    Use();
    Run(0.3f);
    Press();
    EXPECT_TRUE(Achieved("LoftOpened"));
    EXPECT_EQ(Adverts().requests.back().info, "LOFTKEYPAD");
    // The note's reward consumes the cutters without using them on anything, unlike the chain's,
    // which cuts with them.
    EXPECT_TRUE(cutters->Consumed()) << "the note's skip uses them up";
}

} // namespace
} // namespace Testing
