/*
 * Follows power-ups from a request by name to their result: an item in the hand, a code on screen
 * or the player moved to a puzzle. Each test loads a level whose PowerUps object carries the
 * CheaterManager, asks for an element through the fixture's Cheat and reads the hand, the diary,
 * the message or the shared PowerUpLog. That log holds the hiding and showing of the pause button
 * along with the entries of SlowConsequence, so it shows in what order things ran. Element
 * positions, which the radar uses, are asked for separately and without running anything.
 */
#include "power_ups_world.h"

#include "ai/api/targets.h"
#include "hints/cheats/cheats.h"
#include "interaction/api/doors.h"
#include "interaction/api/interactable.h"
#include "interaction/api/interactable_component.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "ui/api/canvas_root.h"

namespace Testing {

using ::Tolbarrows::Data::Progression::Cheat::CheaterManager;
using ::Tolbarrows::Game::Hints::CheatElementSelector;
using ::Tolbarrows::Game::Hints::ICheatElement;
using ::Tolbarrows::Game::Hints::IOnCheat;

/// A consequence that takes a moment, writing down when it starts and ends.
class SlowConsequence final : public Component, public virtual IOnCheat {
public:
    COMPONENT(SlowConsequence, Component);
    // The two entries lie half a second apart, so a caller that did not wait for consequences
    // would show up in the log's order.
    Task<> DoOnCheat(CancellationToken) override {
        PowerUpLog().push_back("consequence begins");
        co_await Wait::Seconds(0.5f);
        PowerUpLog().push_back("consequence ends");
    }
};

/// A consequence that replaces a code, as a new code drawn mid-power-up would.
class NewCodeConsequence final : public Component, public virtual IOnCheat {
    Ref<IPasswordsProvider> passwords;

public:
    COMPONENT(NewCodeConsequence, Component, SERVICE(passwords));
    Task<> DoOnCheat(CancellationToken) override {
        // Overwrites the code under the same ID that the test registers, so reading it after the
        // consequences would give "0000".
        passwords->RegisterPassword("Keypad", "0000");
        // Nothing is awaited here, and this statement is what makes the function a coroutine that
        // yields a Task.
        co_return;
    }
};

/// A power-up that breaks.
class BrokenPowerUp final : public Component, public virtual ICheatElement {
public:
    COMPONENT(BrokenPowerUp, Component);
    std::string Name() const override { return "puzzle_broken"; }
    std::string TextToDisplay() const override { return ""; }
    std::optional<Vector3> ElementPosition() const override { return std::nullopt; }
    Task<> DoCheat(CancellationToken) override {
        // The wait makes the power-up break midway, after the pause button has been hidden, and
        // not at its very start.
        co_await Wait::Seconds(0.1f);
        throw std::runtime_error("the lock is jammed");
    }
};

/// Picks the element of the object it names.
class PickedElement final : public CheatElementSelector {
public:
    Ref<SceneObject> picked;
    COMPONENT(PickedElement, CheatElementSelector, FIELD(picked));
    // Null is a valid pick: the multiple element then has an empty name and no position.
    Ref<ICheatElement> CheatElementSelected() override { return picked ? picked->Find<ICheatElement>() : nullptr; }
};

/// Answers the interactable it is given, as a level's pick of one would.
class GivenInteractable final : public ::Tolbarrows::Game::Interaction::InteractableProviderBase {
public:
    Ref<::Tolbarrows::Game::Interaction::Interactable> given;
    COMPONENT(GivenInteractable, InteractableProviderBase, FIELD(given));

protected:
    // The field is read at each call, so a test can clear the interactable while the level is
    // running.
    Ref<IInteractable> GetInteractable() override { return given; }
};

namespace {

// Writes one root entry for a key whose object name and item are both `item`. For example,
// KeyAt("item_fuse", {0.5f, 0.8f, 1.5f}, false) gives an inactive /item_fuse at [0.5, 0.8, 1.5]
// with the event item_fuse_in_hand.
std::string KeyAt(const std::string& item, Vector3 position, bool active = true) {
    // Doubled braces come out as single ones, which keeps `with` a YAML mapping. The text begins
    // and ends with a line break, so several entries can be joined with + ahead of the rest of a
    // level.
    return Format(R"(
- name: {0}
  template: interaction/key
  with: {{item: {0}, event: {0}_in_hand}}
  position: [{1}, {2}, {3}]
  active: {4}
)",
                  item, position.x, position.y, position.z, active ? "true" : "false");
}

// Power-ups are requested by the `itemName` or `puzleName` given here, not by their object's name:
// an element with data/power_ups#Fuse answers to item_fuse whatever it is called in the level.
const std::string assets = R"(
IronKey: {type: ItemDataAsset, itemName: item_iron_key}
Fuse: {type: ItemDataAsset, itemName: item_fuse}
CodeNote: {type: ItemDataAsset, itemName: item_code_note}
Gate: {type: PuzleDataAsset, puzleName: puzzle_gate}
)";

struct PowerUpTest : PowerUpsTest {
    void LoadWith(const std::string& level) {
        // The elements refer to these assets by path, so they are provided before the level is
        // loaded.
        Content::Provide("data/power_ups.yaml", assets);
        LoadPowerUps(level);
    }
    Ref<CheaterManager> Manager() { return Get<CheaterManager>("/PowerUps"); }
    // The task is detached, so the run time decides how much is seen. The default 1.5 s covers
    // SlowConsequence's 0.5 s with a second to spare.
    void Cheat(const std::string& name, float seconds = 1.5f) {
        Detach(Manager()->Cheat(name, {}));
        Run(seconds);
    }
    // Asks the element and not the item, so the answer comes from its position provider. No value
    // means that there is nothing to point at.
    std::optional<Vector3> PositionOf(const std::string& path) { return Get<ICheatElement>(path)->ElementPosition(); }
};

TEST_F(PowerUpTest, AnItemPowerUpPutsTheFirstCopyInPlayAndInTheHandAfterItsConsequences) {
    // The two elements start from opposite states: the key is out of play and read by its own
    // place, while the fuse is in play but hidden behind Hook until FuseBoxOpen is achieved.
    LoadWith(KeyAt("item_iron_key", {0.5f, 0.8f, 1.5f}, false) + KeyAt("item_fuse", {-0.5f, 0.8f, 1.5f}) + R"(
- name: Hook
  position: [3, 1, 3]
- name: PowerUps
  components: [CheaterManager]
  children:
    - name: IronKey
      components:
        - CheatItem: {text: hint_iron_key, grabbableItemDataAsset: data/power_ups#IronKey, positionProvider: Provider}
        - AddHintOnCheat
      children: [{name: Provider, components: [CheatItemPositionProvider]}]
    - name: Fuse
      components:
        - CheatItem: {text: hint_fuse, grabbableItemDataAsset: data/power_ups#Fuse, positionProvider: .}
        - {CheatItemPositionAltTransformIfCheckableEventProvider: {elementTransformIfEventNotAchieved: /Hook, checkableEventName: FuseBoxOpen}}
        - AddHintOnCheat
)");
    EXPECT_EQ(PositionOf("/PowerUps/IronKey"), At("/item_iron_key")->Position()) << "out of play, yet in the level";
    EXPECT_FALSE(At("/item_iron_key")->ActiveSelf()) << "asking where it is does not put it in play";
    EXPECT_EQ(PositionOf("/PowerUps/Fuse"), At("/Hook")->Position()) << "until the fuse box opens";
    AchieveEvent("FuseBoxOpen");
    EXPECT_EQ(PositionOf("/PowerUps/Fuse"), At("/item_fuse")->Position());

    // The key was inactive until now, so holding it shows that it was put in play as well as
    // grabbed.
    Cheat("item_iron_key");
    EXPECT_EQ(Held(), "item_iron_key");
    // Asserted, since the next line reads the first entry.
    ASSERT_EQ(Diary().lines.size(), 1u);
    EXPECT_EQ(Diary().lines[0], std::make_pair(std::string("hint_iron_key"), std::string("English:hint_iron_key")));

    // A used-up copy is no item: nothing is handed over, no consequence runs, and the radar has nowhere to point.
    At("/item_fuse")->Require<IConsumable>()->Consume(true);
    // FuseBoxOpen is achieved by now, so the provider no longer falls back on Hook and the missing
    // item shows.
    EXPECT_EQ(PositionOf("/PowerUps/Fuse"), std::nullopt);
    Cheat("item_fuse");
    EXPECT_EQ(Held(), "item_iron_key");
    EXPECT_EQ(Diary().lines.size(), 1u);
    EXPECT_FALSE(At("/item_fuse")->ActiveSelf());
}

TEST_F(PowerUpTest, ASceneItemIsActivatedOnlyWhenItsElementMaySoAndAnInstancedOneIsFollowed) {
    // Lantern may put its item in play, Bottle leaves `getIfNotActive` out, and Spare has no item
    // until the crate has made a copy. Both keys start inactive, so only that flag separates the
    // first two.
    LoadWith(KeyAt("Lantern", {0.5f, 0.8f, 1.5f}, false) + KeyAt("Bottle", {-0.5f, 0.8f, 1.5f}, false) + R"(
- name: Crate
  position: [2, 0.5, 2]
  components:
    - Interactable
    - InstantiateOnInteract: {gameObjectToInstantiate: /Spare, transformWhereInstantiate: /Crate}
    - GetInstantiatedSceneObjectByInstantiator
- {name: Spare, template: interaction/key, with: {item: item_spare, event: SpareInHand}, position: [0, -5, 0]}
- name: PowerUps
  components: [CheaterManager]
  children:
    - name: Lantern
      components:
        - CheatItemInScene: {grabbableItemDataAsset: data/power_ups#IronKey, grabbableItem: /Lantern, getIfNotActive: true, positionProvider: .}
        - {CheatItemPositionAltTransformProvider: {elementTransformIfNotActive: /PowerUps}}
    - name: Bottle
      components:
        - CheatItemInScene: {grabbableItemDataAsset: data/power_ups#Fuse, grabbableItem: /Bottle, positionProvider: .}
        - CheatItemPositionProvider
        - SlowConsequence
    - name: Spare
      components:
        - CheatInstantiatedItem: {radarName: item_spare, getInstantiatedGameobject: /Crate, positionProvider: .}
        - CheatItemPositionProvider
)");
    EXPECT_EQ(PositionOf("/PowerUps/Lantern"), At("/PowerUps")->Position()) << "inactive: the alternative place";
    // This name belongs to the Bottle element, through its Fuse asset.
    Cheat("item_fuse");
    EXPECT_EQ(Held(), "");
    // The pause button is still hidden and shown again, so the request was accepted and it was the
    // element that declined.
    EXPECT_EQ(PowerUpLog(), (std::vector<std::string>{"pause hidden", "pause shown"}))
        << "without getIfNotActive nothing happens, consequences included";
    EXPECT_FALSE(At("/Bottle")->ActiveSelf());

    Cheat("item_iron_key");
    EXPECT_EQ(Held(), "Lantern");

    EXPECT_EQ(PositionOf("/PowerUps/Spare"), std::nullopt) << "no copy made yet";
    // Runs without a copy to hand over, and the Lantern stays in the hand.
    Cheat("item_spare", 0.2f);
    EXPECT_EQ(Held(), "Lantern");
    // Using the crate is what makes the copy of /Spare that the element follows from then on.
    Await(Get<IInteractable>("/Crate")->InteractWithoutCondition({}));
    // The copy is looked for as the last root. PowerUps is the last root in the level text, so
    // finding it here would mean that no copy was added, and the assert stops the test.
    const Ref<SceneObject> copy = Scenes::AllRoots().Last();
    ASSERT_NE(copy->Name(), "PowerUps");
    EXPECT_EQ(PositionOf("/PowerUps/Spare"), copy->Position());
    Cheat("item_spare");
    // Lantern was in the hand until this run, so the power-up also replaces an item that is
    // already held.
    EXPECT_EQ(grabber->CurrentItem().As<Component>()->Owner().Name(), copy->Name());
}

TEST_F(PowerUpTest, ANameMustMatchExactlyOneActiveElementAndThePauseButtonComesBackHoweverAPowerUpEnds) {
    LoadWith(KeyAt("item_fuse", {0.5f, 0.8f, 1.5f}) + R"(
- name: PowerUps
  components: [CheaterManager]
  children:
    - name: Fuse
      components: [{CheatItem: {grabbableItemDataAsset: data/power_ups#Fuse, positionProvider: .}}, CheatItemPositionProvider, SlowConsequence]
    - name: Twins
      children:
        - {name: A, components: [{CheatCode: {grabbableItemDataAsset: data/power_ups#CodeNote, codeTransform: .}}]}
        - {name: B, components: [{CheatCode: {grabbableItemDataAsset: data/power_ups#CodeNote, codeTransform: .}}]}
    - name: Asleep
      active: false
      components: [{CheatPuzzle: {puzzleDataAsset: data/power_ups#Gate, transformToTeleportPlayer: .}}]
    - {name: Broken, components: [BrokenPowerUp]}
)");
    // Each name fails in its own way: item_code_note matches both Twins, puzzle_gate belongs only
    // to an inactive element, and item_nothing matches none.
    for (const std::string name : {"item_code_note", "puzzle_gate", "item_nothing"}) {
        EXPECT_FALSE(Manager()->GetCheatElement(name)) << name;
        // Taken inside the loop, so each name is checked for exactly one error of its own.
        const std::vector<std::string> errors = TakeErrors();
        EXPECT_EQ(errors.size(), 1u) << name << ": " << (errors.empty() ? "" : errors[0]);
    }
    Cheat("item_code_note");
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_TRUE(PowerUpLog().empty()) << "a failed request leaves the pause button alone";

    Cheat("item_fuse");
    // The button comes back only after "consequence ends", which shows that the manager waits for
    // the consequences before it finishes.
    EXPECT_EQ(PowerUpLog(),
              (std::vector<std::string>{"pause hidden", "consequence begins", "consequence ends", "pause shown"}));
    EXPECT_EQ(Held(), "item_fuse");

    // The four entries of the fuse run are still in the log, and the next comparison is with the
    // whole log.
    PowerUpLog().clear();
    Cheat("puzzle_broken");
    EXPECT_EQ(PowerUpLog(), (std::vector<std::string>{"pause hidden", "pause shown"}));
    const std::vector<std::string> errors = TakeErrors();
    // Asserted, because the next line reads errors[0] and an empty list would make that invalid.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the lock is jammed"), std::string::npos);
    EXPECT_TRUE(Pause().shown);
}

TEST_F(PowerUpTest, ACodeIsShownAsItStoodAtTheRequestAndAPuzzleCarriesThePlayerBehindAFade) {
    LoadWith(R"(
- name: Screen
  components: [{MeshRenderer: {materials: [{color: "#20202000"}]}}]
- name: PowerUps
  components: [CheaterManager]
  children:
    - name: Note
      position: [4, 1, 4]
      components:
        - CheatCode: {grabbableItemDataAsset: data/power_ups#CodeNote, codePasswordID: Keypad, codeTransform: .}
        - NewCodeConsequence
        - AddColorToMaterialOnCheat: {addColorRenderer: /Screen, addColor: "#40000000"}
    - name: Gate
      position: [10, 0.1, -6]
      rotation: [0, -90, 0]
      components: [{CheatPuzzle: {puzzleDataAsset: data/power_ups#Gate, transformToTeleportPlayer: .}}]
)");
    // Registered before the request, which reads it; the consequence then replaces it with "0000"
    // in the same run.
    Resolve<IPasswordsProvider>()->RegisterPassword("Keypad", "4711");
    EXPECT_EQ(PositionOf("/PowerUps/Note"), Vector3(4, 1, 4));
    Cheat("item_code_note", 0.2f);
    EXPECT_EQ(Message(), "4711") << "read before the consequence drew a new code";
    // Repeated for the sake of the screen's colour, which is checked next; the message is not read
    // again.
    Cheat("item_code_note", 0.2f);
    const Color screen = Get<MeshRenderer>("/Screen")->GetMaterial()->color;
    // The screen starts at 0x20 and each run adds 0x40, so two runs give 32 + 2 * 64 = 160, about
    // 0.63 of 255. A single run would give 96, about 0.38, far outside the tolerance.
    EXPECT_NEAR(screen.r, (0x20 + 2 * 0x40) / 255.0f, 0.01f) << "each run adds the colour again";

    // Hidden first, so the visibility checked after the move must have been restored by the
    // power-up.
    player->TargetBehaviour()->SetIsVisible(false);
    // 0.3 s falls inside the 500 ms of the fade, and the further 0.5 s below takes the clock to
    // 0.8 s, past its end.
    Cheat("puzzle_gate", 0.3f);
    EXPECT_TRUE(Fade().covering) << "the player is moved behind the fade, which stays for 500 ms";
    Run(0.5f);
    EXPECT_FALSE(Fade().covering);
    const Vector3 standing = player->PlayerTransform()->Position();
    // Compared on the ground plane only, as x and z, so the player's standing height does not
    // matter.
    EXPECT_LT(glm::distance(Vector2(standing.x, standing.z), Vector2(10, -6)), 0.05f);
    // The gate's yaw of -90 degrees reads as 270 on the camera, since -90 + 360 = 270.
    EXPECT_NEAR(player->PlayerCamera()->GetCameraRotation().y, 270, 1);
    EXPECT_TRUE(player->TargetBehaviour()->IsVisible());

    Resolve<ISettings>()->SetDifficultyMode(DifficultyMode::Ghost);
    // The previous run left the player visible, so this is set again; otherwise the check would
    // start from the wrong state.
    player->TargetBehaviour()->SetIsVisible(false);
    Cheat("puzzle_gate");
    EXPECT_FALSE(player->TargetBehaviour()->IsVisible()) << "on Ghost the enemies still do not see the player";
}

TEST_F(PowerUpTest, AMultipleElementStandsForItsPickAndRunsOnlyThePicksConsequences) {
    // Left stands under Lockers and not under PowerUps. Had the manager counted it as well as
    // Locker, item_fuse would have matched two elements and the request would have failed.
    LoadWith(KeyAt("item_fuse", {0.5f, 0.8f, 1.5f}) + R"(
- name: Lockers
  children:
    - name: Left
      position: [1, 0, 5]
      components: [{CheatItem: {grabbableItemDataAsset: data/power_ups#Fuse, positionProvider: .}}, CheatItemPositionProvider, SlowConsequence]
- name: PowerUps
  components: [CheaterManager]
  children:
    - name: Locker
      components: [{MultipleCheatElement: {cheatElementSelector: .}}, {PickedElement: {picked: /Lockers/Left}}, {AchieveCheckableEventOnCheat: {eventToAchieveOnCheatName: LockerCheat}}]
)");
    EXPECT_EQ(Get<ICheatElement>("/PowerUps/Locker")->Name(), "item_fuse");
    EXPECT_EQ(PositionOf("/PowerUps/Locker"), At("/item_fuse")->Position());
    Cheat("item_fuse");
    EXPECT_EQ(Held(), "item_fuse");
    // The four entries are the pause button hidden, the consequence's beginning and end, and the
    // button shown again.
    EXPECT_EQ(PowerUpLog().size(), 4u) << "the pick's own consequence ran";
    EXPECT_FALSE(Achieved("LockerCheat")) << "the multiple element's consequences do not";

    // The selector is asked anew each time, so clearing the pick takes effect without reloading
    // the level.
    Get<PickedElement>("/PowerUps/Locker")->picked = nullptr;
    EXPECT_EQ(Get<ICheatElement>("/PowerUps/Locker")->Name(), "");
    EXPECT_EQ(PositionOf("/PowerUps/Locker"), std::nullopt);
}

TEST_F(PowerUpTest, WhileAnItemIsOutOfPlayItsRadarPointsAtAStandInAndADuplicateHandsTheOtherItemOver) {
    // ByTheKey and ByTheBox stand for the same fuse, which starts inactive, and differ only in
    // what their radar shows until it is in play.
    LoadWith(KeyAt("item_fuse", {0.5f, 0.8f, 1.5f}, false) + KeyAt("item_iron_key", {-0.5f, 0.8f, 1.5f}) + R"(
- name: Box
  position: [2, 0.5, 2]
  components: [Interactable]
- {name: Picker, components: [{GivenInteractable: {given: /Box}}]}
- name: PowerUps
  components: [CheaterManager]
  children:
    - name: ByTheKey
      components:
        - CheatItem: {grabbableItemDataAsset: data/power_ups#Fuse, positionProvider: .}
        - CheatItemPositionAltAssetProvider: {altItemDataAsset: data/power_ups#IronKey}
    - name: ByTheBox
      components:
        - CheatItem: {grabbableItemDataAsset: data/power_ups#Fuse, positionProvider: .}
        - CheatItemPositionAltTransformProviderFromInteractableProvider: {interactableProvider: /Picker}
    - name: Again
      components:
        - CheatItemDuplicate: {grabbableItemDataAsset: data/power_ups#CodeNote, previousCheatItem: ../ByTheKey, positionProvider: .}
        - CheatItemPositionProvider
)");
    const Ref<SceneObject> fuse = At("/item_fuse");
    EXPECT_EQ(PositionOf("/PowerUps/ByTheKey"), At("/item_iron_key")->Position()) << "the other item stands in";
    EXPECT_EQ(PositionOf("/PowerUps/ByTheBox"), At("/Box")->Position()) << "the provider's interactable stands in";
    Get<GivenInteractable>("/Picker")->given = nullptr;
    EXPECT_EQ(PositionOf("/PowerUps/ByTheBox"), std::nullopt) << "no interactable: no reading";
    fuse->SetActive(true);
    for (const char* element : {"/PowerUps/ByTheKey", "/PowerUps/ByTheBox"})
        EXPECT_EQ(PositionOf(element), fuse->Position()) << element;

    // The duplicate goes by its own name, and makes the other element's item usable before handing it over.
    fuse->Require<IInteractable>()->SetEnabled(false);
    EXPECT_EQ(Get<ICheatElement>("/PowerUps/Again")->Name(), "item_code_note");
    // Requested by the duplicate's own name, since item_fuse would match both ByTheKey and
    // ByTheBox and so be refused.
    Cheat("item_code_note");
    EXPECT_EQ(Held(), "item_fuse");
    EXPECT_TRUE(fuse->Require<IInteractable>()->Enabled());
    // The duplicate has no item of its own: it goes by the one behind `previousCheatItem`, so
    // using that up leaves it without a position.
    fuse->Require<IConsumable>()->Consume(true);
    EXPECT_EQ(PositionOf("/PowerUps/Again"), std::nullopt) << "a used-up item is none";
}

TEST_F(PowerUpTest, LinksSwapASceneItemOnAnEventAndMakeAnItemUsableOnAUse) {
    // Bottle and Shard are both in play from the start, so a change of position shows that the
    // element switched items. The fuse starts inactive for the lever's part of the test.
    LoadWith(KeyAt("Bottle", {0.5f, 0.8f, 1.5f}) + KeyAt("Shard", {-0.5f, 0.8f, 1.5f}) +
             KeyAt("item_fuse", {1.5f, 0.8f, 1.5f}, false) + R"(
- name: Swap
  components: [{ChangeCheatItemGrabbableOnAchieveCheckableEvent: {checkableEventToCheck: BottleBroken, cheatItemInScene: /PowerUps/Bottle, grabbableItemToChange: /Shard}}]
- name: Lever
  components: [Interactable, {EnableGrabbableInteractionOnInteract: {itemAsset: data/power_ups#Fuse}}]
- name: PowerUps
  components: [CheaterManager]
  children:
    - name: Bottle
      components:
        - CheatItemInScene: {grabbableItemDataAsset: data/power_ups#IronKey, grabbableItem: /Bottle, positionProvider: .}
        - CheatItemPositionProvider
)");
    EXPECT_EQ(PositionOf("/PowerUps/Bottle"), At("/Bottle")->Position());
    AchieveEvent("BottleBroken");
    EXPECT_EQ(PositionOf("/PowerUps/Bottle"), At("/Shard")->Position()) << "the radar follows the new item";
    // The element keeps the name from its asset after the switch, so the same request now hands
    // over the Shard.
    Cheat("item_iron_key");
    EXPECT_EQ(Held(), "Shard");

    // Disabled while it is also inactive, so the lever has two things to put right: the object's
    // activity and its usability.
    At("/item_fuse")->Require<IInteractable>()->SetEnabled(false);
    Await(Get<IInteractable>("/Lever")->Interact({}));
    EXPECT_TRUE(At("/item_fuse")->ActiveSelf()) << "the first copy, put in play";
    EXPECT_TRUE(At("/item_fuse")->Require<IInteractable>()->Enabled());
}

} // namespace
} // namespace Testing
