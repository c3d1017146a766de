#include "power_ups_world.h"

#include "hints/cheats/cheats.h"
#include "interaction/api/doors.h"
#include "interaction/api/interactable_component.h"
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
    std::string Name() const override { return name; }
    std::optional<Vector3> ElementPosition() const override { return Owner().Position(); }
    Task<> DoCheat(CancellationToken token) override { co_await DoOnCheatConsequences(token); }
};

namespace {

struct ConsequenceTest : PowerUpsTest {
    void Cheat(const std::string& name, float seconds = 1.5f) {
        Detach(Get<CheaterManager>("/PowerUps")->Cheat(name, {}));
        Run(seconds);
    }
    int& Achievements(const std::string& event) {
        static std::map<std::string, int> counts;
        counts[event] = 0;
        Resolve<ICheckableEventsProvider>()->GetCheckableEvent(event)->OnAchieve.Subscribe(
            &listener, [event] { ++counts[event]; });
        return counts[event];
    }
    void Hold(const Ref<SceneObject>& item) {
        Await(grabber->GrabItem(item->Require<IGrabbable>(), {}));
        ASSERT_EQ(Held(), item->Name());
    }
};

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
    int& opened = Achievements("GateOpen");
    int failed = 0;
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("AlarmOn")->OnFail.Subscribe(&listener, [&failed] { ++failed; });
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("GateShut")->Achieve();

    Cheat("once");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(failed, 0) << "the alarm was never on: nothing to fail";
    EXPECT_FALSE(Achieved("GateShut")) << "the link fails one event on the other's achievement";
    Cheat("once");
    EXPECT_EQ(opened, 1) << "achieved already";
    Cheat("always");
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(failed, 1);
    AchieveEvent("AlarmOn");
    Cheat("once");
    EXPECT_EQ(failed, 2);
    EXPECT_FALSE(Achieved("AlarmOn"));
}

TEST_F(ConsequenceTest, ObjectsAndItemsLeaveTheHandBeforeTheyAreTakenAway) {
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
    const Ref<SceneObject> lamp = At("/Lamp");
    const Ref<SceneObject> fuse = At("/item_fuse");
    Hold(lamp);
    Cheat("lamp", 0.1f);
    EXPECT_EQ(Held(), "") << "dropped at once";
    EXPECT_FALSE(lamp->ActiveSelf());
    EXPECT_TRUE(At("/Lantern")->ActiveSelf());

    Hold(fuse);
    Cheat("fuse");
    EXPECT_EQ(Held(), "");
    EXPECT_FALSE(fuse->ActiveSelf());
    Cheat("fuse");
    EXPECT_FALSE(fuse->ActiveSelf()) << "a copy out of play is put in play, then taken away";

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
    Await(At("/Open")->Require<IOpenClose>()->SetOpen(true, false));
    Cheat("doors");
    EXPECT_FALSE(At("/Open")->Require<IOpenClose>()->IsOpen()) << "snapped shut";
    EXPECT_FALSE(At("/Barred")->Require<IOpenClose>()->IsOpen()) << "its own conditions still hold it";
    EXPECT_EQ(Message(), "English:door_barred");

    Cheat("off");
    Cheat("lever");
    EXPECT_FALSE(Achieved("LeverPulled")) << "a disabled interactable is not used";
    Cheat("on");
    Cheat("lever");
    EXPECT_TRUE(Achieved("LeverPulled"));

    Cheat("swap");
    EXPECT_FALSE(Achieved("Swapped")) << "character 1 is the current one already";
    Get<::Tolbarrows::Game::Puzzles::PlayerSwapper>("/Swapper")->SetCurrentPlayerID(2);
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("LeverPulled")->Fail();
    Cheat("swap");
    EXPECT_TRUE(Achieved("Swapped"));
    EXPECT_TRUE(Achieved("LeverPulled")) << "the swap's link uses its interactable too";
}

} // namespace
} // namespace Testing
