/*
 * Runs power-ups whose own work is nothing, so that each effect seen comes from the consequence
 * components placed beside them. Each test loads a small level with a CheaterManager, asks it for
 * a power-up by name through the fixture's Cheat, lets the scene run and then reads events, doors,
 * the hand or a recording double. The doubles for weapons and vessels only write down what they
 * are given. Several tests run the same power-up more than once, and the later runs depend on the
 * state that the earlier ones left behind.
 */
#include "power_ups_world.h"

#include "hints/cheats/cheats.h"
#include "interaction/api/doors.h"
#include "interaction/api/interactable_component.h"
#include "interaction/api/items.h"
#include "interaction/api/weapons.h"
#include "interaction/core/progressables.h"
#include "puzzles/swapping/player_swapper.h"

namespace Testing {

using ::Tolbarrows::Data::Progression::Cheat::CheatElement;
using ::Tolbarrows::Data::Progression::Cheat::CheaterManager;
using ::Tolbarrows::Game::Interaction::Interactable;
using ::Tolbarrows::Game::Interaction::IOpenClose;

/// A power-up whose whole work is its consequences.
class ConsequencesOnly final : public CheatElement {
    std::string name;

public:
    COMPONENT(ConsequencesOnly, CheatElement, FIELD(name));
    // This is the name that Cheat asks the manager for, so it must be unique among the active
    // elements of a level.
    std::string Name() const override { return name; }
    std::optional<Vector3> ElementPosition() const override { return Owner().Position(); }
    // Awaits the consequences and does nothing else, so the power-up's task lasts as long as they
    // do.
    Task<> DoCheat(CancellationToken token) override { co_await DoOnCheatConsequences(token); }
};

/// A weapon that writes down the charges it is given and of what.
class CountedCharges final : public Component, public virtual ::Tolbarrows::Game::Interaction::IRechargable {
public:
    COMPONENT(CountedCharges, Component);
    int charges = 0;
    Ref<SceneObject> projectile;
    void Empty() override {}
    // The overloads without a projectile leave `charges` alone, so the count shows only what
    // arrives together with a projectile template.
    void Recharge() override {}
    void Recharge(int) override {}
    void UnCharge(int) override {}
    void Recharge(Ref<SceneObject> projectileTemplate, int amount) override {
        projectile = projectileTemplate;
        // Added up rather than overwritten, so a weapon charged twice by mistake shows 6 instead
        // of 3.
        charges += amount;
    }
    void AddAmmo(int) override {}
};

/// A vessel that writes down what it is filled with.
class RecordedFills final : public Component, public virtual ::Tolbarrows::Game::Interaction::IFillable {
public:
    COMPONENT(RecordedFills, Component);
    std::vector<std::string> fills;
    // Fill events are neither kept nor reported; the names passed to Fill are the whole record.
    List<::Tolbarrows::Game::Interaction::FillItem> FillEvents() const override { return {}; }
    void SetFillEvents(List<::Tolbarrows::Game::Interaction::FillItem>) override {}
    // Repeats are kept in order, so a test can tell one filling from two.
    void Fill(std::string fillEventName) override { fills.push_back(std::move(fillEventName)); }
    void UnFill() override {}
    Color StartColor() const override { return Colors::white; }
    Color GetColor() const override { return Colors::white; }
};

namespace {

struct ConsequenceTest : PowerUpsTest {
    // Starts the power-up without awaiting its task, then runs the scene for `seconds`. A test
    // passes a short time to check what has happened by that moment.
    void Cheat(const std::string& name, float seconds = 1.5f) {
        Detach(Get<CheaterManager>("/PowerUps")->Cheat(name, {}));
        Run(seconds);
    }
    // Returns a live count: the reference keeps following the event after the call, so a test asks
    // once and reads it after each run.
    int& Achievements(const std::string& event) {
        // Static, so the counts outlive the fixture whose subscriptions write to them, and a
        // std::map keeps references to its values valid when other events are added.
        static std::map<std::string, int> counts;
        // The map is shared by all tests in the process, so a count left by an earlier test is
        // cleared here.
        counts[event] = 0;
        Resolve<ICheckableEventsProvider>()->GetCheckableEvent(event)->OnAchieve.Subscribe(
            &listener, [event] { ++counts[event]; });
        return counts[event];
    }
    void Hold(const Ref<SceneObject>& item) {
        Await(grabber->GrabItem(item->Require<IGrabbable>(), {}));
        // A failed ASSERT leaves only this helper, which is also why it returns void; the calling
        // test carries on.
        ASSERT_EQ(Held(), item->Name());
    }
};

// Once and Always carry the same pair of consequences and differ only in the just-once flags,
// which Once leaves at their defaults. Link is separate from the power-ups: it turns the
// achievement of GateOpen into a failure of GateShut.
const std::string events = R"(
- name: PowerUps
  components: [CheaterManager]
  children:
    - name: Once
      components:
        - ConsequencesOnly: {name: once}
        - AchieveCheckableEventOnCheat: {eventToAchieveOnCheatName: GateOpen}
        - FailCheckableEventOnCheat: {eventToAchieveOnCheatName: AlarmOn}
    - name: Always
      components:
        - ConsequencesOnly: {name: always}
        - AchieveCheckableEventOnCheat: {eventToAchieveOnCheatName: GateOpen, achieveEventJustOnce: false}
        - FailCheckableEventOnCheat: {eventToAchieveOnCheatName: AlarmOn, failEventJustOnce: false}
- name: Link
  components: [{FailCheckableEventOnAchieveCheckableEvent: {eventToCheck: GateOpen, eventToFail: GateShut}}]
)";

TEST_F(ConsequenceTest, OnceOnlyEventConsequencesReadTheEventsCurrentState) {
    LoadPowerUps(events);
    // Subscribed before the first run, so that run's achievement is counted too.
    int& opened = Achievements("GateOpen");
    int failed = 0;
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("AlarmOn")->OnFail.Subscribe(&listener,
                                                                                        [&failed] { ++failed; });
    // Achieved beforehand, otherwise the later check that the link failed it would hold without
    // the link.
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("GateShut")->Achieve();

    Cheat("once");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(failed, 0) << "the alarm was never on: nothing to fail";
    EXPECT_FALSE(Achieved("GateShut")) << "the link fails one event on the other's achievement";
    Cheat("once");
    EXPECT_EQ(opened, 1) << "achieved already";
    // Always ignores the current state: it achieves GateOpen a second time and fails AlarmOn
    // although that was never achieved, which takes the counts to 2 and 1.
    Cheat("always");
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(failed, 1);
    AchieveEvent("AlarmOn");
    // Once failed nothing on its first two runs, yet it does now that AlarmOn is achieved. It goes
    // by the event's state at each run and not by whether it has run before.
    Cheat("once");
    EXPECT_EQ(failed, 2);
    EXPECT_FALSE(Achieved("AlarmOn"));
}

TEST_F(ConsequenceTest, ObjectsAndItemsLeaveTheHandBeforeTheyAreTakenAway) {
    // The Fuse power-up names this asset, so it is provided before the level is loaded.
    Content::Provide("data/consequences.yaml", "Fuse: {type: ItemDataAsset, itemName: item_fuse}\n");
    LoadPowerUps(R"(
- {name: Lamp, template: interaction/key, with: {item: item_lamp, event: LampInHand}, position: [0.5, 0.8, 1.5]}
- {name: item_fuse, template: interaction/key, with: {item: item_fuse, event: FuseInHand}, position: [-0.5, 0.8, 1.5]}
- {name: Lantern, active: false}
- {name: Crate, active: false}
- name: PowerUps
  components: [CheaterManager]
  children:
    - name: Lamp
      components:
        - ConsequencesOnly: {name: lamp}
        - InactiveObjectOnCheat: {objectToInactive: /Lamp}
        - ActiveObjectOnCheat: {objectToActive: /Lantern}
    - name: Fuse
      components: [{ConsequencesOnly: {name: fuse}}, {DeleteGrabbableOnCheat: {itemAsset: data/consequences#Fuse}}]
    - name: Crate
      components: [{ConsequencesOnly: {name: crate}}, {InactiveObjectOnCheat: {objectToInactive: /Crate}}]
)");
    // Both references are taken while the objects are active and are used after they have been put
    // out of play.
    const Ref<SceneObject> lamp = At("/Lamp");
    const Ref<SceneObject> fuse = At("/item_fuse");
    Hold(lamp);
    // Run for 0.1 s instead of the usual 1.5 s, so a drop that took its time would fail the check
    // below.
    Cheat("lamp", 0.1f);
    EXPECT_EQ(Held(), "") << "dropped at once";
    EXPECT_FALSE(lamp->ActiveSelf());
    EXPECT_TRUE(At("/Lantern")->ActiveSelf());

    Hold(fuse);
    Cheat("fuse");
    EXPECT_EQ(Held(), "");
    EXPECT_FALSE(fuse->ActiveSelf());
    // The fuse is inactive when this second run starts, unlike the first time, when it was in the
    // hand.
    Cheat("fuse");
    EXPECT_FALSE(fuse->ActiveSelf()) << "a copy out of play is put in play, then taken away";

    // The crate was inactive from the start and never in the hand, so this run has nothing to
    // drop.
    Cheat("crate");
    EXPECT_FALSE(At("/Crate")->ActiveSelf()) << "an inactive object is left alone";
}

TEST_F(ConsequenceTest, DoorsAndInteractablesChangeOnlyWhenTheyAreThereToChange) {
    LoadPowerUps(R"(
- {name: Barred, template: interaction/locked_door, with: {keyInHand: NeverAchieved, withoutKey: door_barred, wrongKey: door_barred}, position: [3, 0, 3]}
- {name: Open, template: interaction/door, position: [-3, 0, 3]}
- name: Lever
  components: [Interactable, {AchieveCheckableEventOnInteract: {eventToAchieveOnInteractName: LeverPulled}}]
- name: Swapper
  components: [PlayerSwapper]
- name: Swap
  components: [Interactable, {AchieveCheckableEventOnInteract: {eventToAchieveOnInteractName: Swapped}}]
- name: PowerUps
  components: [CheaterManager]
  children:
    - name: Doors
      components:
        - ConsequencesOnly: {name: doors}
        - OpenDoorOnCheat: {doorObject: /Barred}
        - CloseDoorOnCheat: {doorObject: /Open}
    - name: Lever
      components: [{ConsequencesOnly: {name: lever}}, {InteractInteractableOnCheat: {interactable: /Lever}}]
    - name: Off
      components: [{ConsequencesOnly: {name: off}}, {DisableInteractableOnCheat: {interactable: /Lever}}]
    - name: On
      components: [{ConsequencesOnly: {name: on}}, {EnableInteractableOnCheat: {interactable: /Lever}}]
    - name: Swap
      components:
        - ConsequencesOnly: {name: swap}
        - SwapPlayerOnCheat: {swapToPlayerID: 1, playerSwapper: /Swapper, swapInteractable: /Swap}
        - InteractInteractableOnCheatSwap: {interactable: /Lever}
)");
    // Opened first, since a door that was already shut would pass the check without being closed.
    Await(At("/Open")->Require<IOpenClose>()->SetOpen(true, false));
    // One power-up carries both door consequences, and the refused opening does not keep the other
    // door from closing.
    Cheat("doors");
    EXPECT_FALSE(At("/Open")->Require<IOpenClose>()->IsOpen()) << "snapped shut";
    // The door asks for the event NeverAchieved, which nothing here achieves, so the opening is
    // refused and the door shows its `door_barred` text.
    EXPECT_FALSE(At("/Barred")->Require<IOpenClose>()->IsOpen()) << "its own conditions still hold it";
    EXPECT_EQ(Message(), "English:door_barred");

    Cheat("off");
    // The same request is made before and after the lever is enabled, so the enabled state alone
    // accounts for the different outcome.
    Cheat("lever");
    EXPECT_FALSE(Achieved("LeverPulled")) << "a disabled interactable is not used";
    Cheat("on");
    Cheat("lever");
    EXPECT_TRUE(Achieved("LeverPulled"));

    Cheat("swap");
    EXPECT_FALSE(Achieved("Swapped")) << "character 1 is the current one already";
    // The consequence swaps to character 1, so making 2 the current one gives it something to
    // change.
    Get<::Tolbarrows::Game::Puzzles::PlayerSwapper>("/Swapper")->SetCurrentPlayerID(2);
    // LeverPulled is still achieved from the run after "on". Without failing it here, the last
    // check would pass whether or not the swap used the lever.
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("LeverPulled")->Fail();
    Cheat("swap");
    EXPECT_TRUE(Achieved("Swapped"));
    EXPECT_TRUE(Achieved("LeverPulled")) << "the swap's link uses its interactable too";
}

TEST_F(ConsequenceTest, ChargesFillsAndCancelledPlacesGoOnlyToWhatIsThere) {
    Content::Provide("data/consequences.yaml", "Gun: {type: ItemDataAsset, itemName: item_gun}\n"
                                               "Spare: {type: ItemDataAsset, itemName: item_spare_gun}\n"
                                               "Jug: {type: ItemDataAsset, itemName: item_jug}\n");
    LoadPowerUps(R"(
- {name: item_gun, components: [CountedCharges]}
- {name: item_spare_gun, active: false, components: [CountedCharges]}
- {name: item_jug, components: [RecordedFills]}
- {name: Dart, active: false}
- name: Spots
  components:
    - InteractablesProgressableSourceOnSpawnItem:
        interactableProgressableOnAppearItems:
          - {interactables: [/Spot0], source: /Spot0, mesh: models/crate.glb#crate}
          - {interactables: [/Spot1, /Spot2], source: /Spot1, mesh: models/crate.glb#crate}
- {name: Spot0, components: [Interactable, AppearItemAssetSource]}
- {name: Spot1, components: [Interactable, AppearItemAssetSource]}
- {name: Spot2, components: [Interactable, AppearItemAssetSource]}
- name: PowerUps
  components: [CheaterManager]
  children:
    - name: Gun
      components: [{ConsequencesOnly: {name: gun}}, {RechargeWeaponOnCheat: {weaponDataAsset: data/consequences#Gun, bulletPrefab: /Dart}}]
    - name: Spare
      components: [{ConsequencesOnly: {name: spare}}, {RechargeWeaponOnCheat: {weaponDataAsset: data/consequences#Spare, bulletPrefab: /Dart}}]
    - name: Jug
      components: [{ConsequencesOnly: {name: jug}}, {FillOnCheat: {fillableAsset: data/consequences#Jug, fillEventName: Water}}]
    - name: Spots
      components: [{ConsequencesOnly: {name: spots}}, {CancelProgressableInteractablesOnCheat: {progressable: /Spots}}]
)");
    // The level text gives no amount, so the 3 charges are the consequence's own number.
    Cheat("gun");
    EXPECT_EQ(Get<CountedCharges>("/item_gun")->charges, 3);
    EXPECT_EQ(Get<CountedCharges>("/item_gun")->projectile, At("/Dart"));
    Cheat("spare");
    EXPECT_EQ(Get<CountedCharges>("/item_spare_gun")->charges, 0) << "an inactive copy is not charged";
    EXPECT_FALSE(At("/item_spare_gun")->ActiveSelf()) << "nor put in play";

    // Run twice to show that filling is not a once-only consequence: each run adds another
    // "Water".
    Cheat("jug");
    Cheat("jug");
    EXPECT_EQ(Get<RecordedFills>("/item_jug")->fills, (std::vector<std::string>{"Water", "Water"}));

    // Before the set has drawn there are no groups to cancel; afterwards every group's places go, drawn or not.
    Cheat("spots");
    EXPECT_TRUE(Get<IInteractable>("/Spot0")->Enabled());
    Get<::Tolbarrows::Game::Interaction::InteractablesProgressableSourceOnSpawnItem>("/Spots")->Initialize();
    Cheat("spots");
    // Spot0 is one group, Spot1 and Spot2 the other. Checking all three catches a cancel that
    // reaches only the drawn group or only a group's first place.
    for (const char* spot : {"/Spot0", "/Spot1", "/Spot2"})
        EXPECT_FALSE(Get<IInteractable>(spot)->Enabled()) << spot;
}

} // namespace
} // namespace Testing
