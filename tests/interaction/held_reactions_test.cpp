/*
 * Checks reactions that act on whatever the player holds: using it up, placing or moving it,
 * dropping it, and passing bullets or liquid between it and a station. LoadHeld builds the level
 * around one station and keeps handles to the grabber and two items. A test then alternates Hold,
 * which grabs an item, with Use, which interacts and returns the answer. The two items differ in
 * one respect the tests rely on: the key can be consumed, the stone cannot. Afterwards the hand,
 * the item's state and the events show what happened.
 */
#include "interaction/api/door_component.h"
#include "interaction/held/held_reactions.h"
#include "interaction/support/hud_world.h"
#include "platform/canvas/text.h"
#include "platform/physics/rigidbody.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;
using namespace Tolbarrows::Game::Interaction::Weapons;
using Tolbarrows::Game::Environment::IContainer;

/// The real player's hands beside a station whose reactions act on them.
class HeldReactionsTest : public PlayerTest {
protected:
    // The station text lands inside a bracketed list, so it must be one list entry on a single
    // line, either a bare name or a braced component. The level text is appended at the end and
    // starts its objects in the first column.
    void LoadHeld(const std::string& station, const std::string& level = "") {
        LoadLevel(R"(
- name: HudBindings
  components: [HudTestBindings: {gameViews: [/HUD/Message], centre: /UI/Centre, canvas: /UI}]
- name: HUD
  components: [RectTransform, Canvas]
  children: [{template: ui/message_line, with: {name: Message}}]
- name: Station
  position: [0, 1, 2]
  components: [Interactable, )" +
                  station + "]\n" + Item("Key", {0.3f, 1, 0.5f}, "    - Rigidbody: {isKinematic: true}") +
                  R"(
- name: Stone
  layer: Items
  position: [-0.3, 1, 0.5]
  components:
    - {BoxCollider: {size: 0.2}}
    - {TestSelectable: {itemName: item_Stone}}
    - TestInteractable
    - {TestGrabbable: {identifier: Stone}}
    - {Rigidbody: {isKinematic: true}}
- {name: Spot, position: [2, 0.5, 2], rotation: [0, -90, 0]}
- name: Box
  components: [{BulletsContainer: {startBulletsAmount: 3}}]
)" + level);
        grabber = At("/Player/Camera/Hands")->Require<IItemsGrabber>();
        key = At("/Key");
        stone = At("/Stone");
        StartLife();
    }
    // A failed ASSERT leaves just this helper, and the calling test would go on; the recorded
    // failure still marks the test as failed.
    void Hold(const Ref<SceneObject>& item) {
        Await(grabber->GrabItem(item->Require<IGrabbable>(), {}));
        ASSERT_EQ(grabber->CurrentItem(), item->Require<IGrabbable>());
    }
    // Passes on the answer of the interaction, where false is a refusal such as that of a locked
    // door. The answer may be ignored.
    bool Use(const std::string& path = "/Station") { return Await(Get<IInteractable>(path)->Interact({})); }

    Ref<IItemsGrabber> grabber;
    /// Held items move under the hand, so they are kept by handle.
    Ref<SceneObject> key;
    Ref<SceneObject> stone;
};

TEST_F(HeldReactionsTest, ALockedDoorRefusesWithItsMessageThenOpensForItsKeyAndUsesItUp) {
    // The station plays no part in this test, so it gets a harmless reaction; the door comes in
    // through the level text.
    LoadHeld("NoiseOnInteract", R"(
- name: Door
  template: interaction/locked_door
  with: {keyInHand: KeyHeld}
  position: [0, 0, 3]

)");
    const Ref<InteractableOpenClose> door = Get<InteractableOpenClose>("/Door");
    EXPECT_FALSE(Use("/Door"));
    EXPECT_EQ(Get<Text>("/HUD/Message/Label")->GetText(), "English:door_locked");
    EXPECT_FALSE(door->IsOpen());

    Hold(key);
    // The door template was told to look at the event KeyHeld, so the test achieves it by hand
    // alongside grabbing the key.
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("KeyHeld")->Achieve();
    EXPECT_TRUE(Use("/Door"));
    EXPECT_TRUE(door->IsOpen());
    EXPECT_FALSE(grabber->CurrentItem()) << "the key is used up";
    EXPECT_FALSE(key->ActiveSelf());
    // The reaction that used up the key removes itself, and two frames pass before the test looks
    // for it.
    RunFrames(2);
    EXPECT_FALSE(At("/Door")->Find<ConsumeCurrentGrabbableOnInteract>()) << "once only";
    // The hand is empty now, and the door still obeys: this use closes it, which a locked door
    // would have refused.
    EXPECT_TRUE(Use("/Door"));
    EXPECT_FALSE(door->IsOpen()) << "it stays unlocked";
}

TEST_F(HeldReactionsTest, ConsumingOnceGoesAfterTheFirstUseWithAnItemConsumableOrNot) {
    LoadHeld("{ConsumeCurrentGrabbableOnInteract: {consumeOnce: true}}");
    // With nothing in the hand the single use is not spent, so the component must still be there
    // two frames later.
    Use();
    RunFrames(2);
    EXPECT_TRUE(At("/Station")->Find<ConsumeCurrentGrabbableOnInteract>()) << "an empty hand leaves it";
    Hold(stone);
    Use();
    RunFrames(2);
    // The stone cannot be consumed and stays in the hand, but the attempt counts as the one use,
    // and the component goes.
    EXPECT_EQ(grabber->CurrentItem(), stone->Require<IGrabbable>()) << "not consumable, kept";
    EXPECT_FALSE(At("/Station")->Find<ConsumeCurrentGrabbableOnInteract>());
}

TEST_F(HeldReactionsTest, PlacingConsumesAndSetsDownOnTheItemsLayerAndAnEmptyHandDoesNothing) {
    LoadHeld("{PlaceGrabableItemAndDisableInteractionOnInteract: {placePosition: /Spot}}");
    EXPECT_TRUE(Use()) << "an empty hand is no failure";
    Hold(key);
    EXPECT_TRUE(Use());
    EXPECT_FALSE(grabber->CurrentItem());
    // Consuming deactivates an item, as the key in the door test shows, so placing has to make it
    // active again at the spot.
    EXPECT_TRUE(key->ActiveSelf());
    EXPECT_THAT(key->Position(), IsNear(Vector3(2, 0.5f, 2), 1e-4f));
    EXPECT_EQ(key->GetLayer(), Layer::Named("Items"));
    // The placed key lies there but can no longer be interacted with, which is the second half of
    // what the reaction does.
    EXPECT_FALSE(key->Require<IInteractable>()->Enabled());

    Hold(stone);
    EXPECT_TRUE(Use());
    EXPECT_FALSE(grabber->CurrentItem()) << "a non-consumable item is dropped first";
    EXPECT_THAT(stone->Position(), IsNear(Vector3(2, 0.5f, 2), 1e-4f));
}

TEST_F(HeldReactionsTest, MovingTheHeldItemSetsItOnThePlaceWithinHalfASecond) {
    LoadHeld("{MoveToPositionCurrentGrabbableOnInteract: {moveToTransform: /Spot}}");
    Hold(stone);
    const Task<bool> use = Get<IInteractable>("/Station")->Interact({});
    // Stops halfway through the move of half a second, where the use must still be running. The
    // await below adds up to 0.35 s, which makes 0.6 s in all and covers the rest.
    Run(0.25f);
    EXPECT_FALSE(use.IsCompleted());
    EXPECT_TRUE(Await(use, 0.35f));
    EXPECT_FALSE(grabber->CurrentItem());
    EXPECT_EQ(stone->Parent(), At("/Spot"));
    EXPECT_THAT(stone->Position(), IsNear(Vector3(2, 0.5f, 2), 1e-3f));
    // The spot is turned by -90 degrees, which reads back as 270.
    EXPECT_NEAR(stone->EulerAngles().y, 270, 0.5f);
    EXPECT_TRUE(stone->Require<Rigidbody>()->IsKinematic());
    EXPECT_FALSE(stone->Require<IInteractable>()->Enabled());
}

TEST_F(HeldReactionsTest, BulletsGoIntoTheBoxAndComeBackOnlyForAWeapon) {
    LoadHeld("{DepositCurrentWeaponBulletsOnInteract: {bulletsContainer: /Box}}", R"(
- name: Refill
  components: [Interactable, {RechargeWeaponFromBulletsContainerOnInteract: {bulletsContainer: /Box}}]
)");
    const Ref<BulletsContainer> box = Get<BulletsContainer>("/Box");
    const Ref<IWeaponsRecharger> recharger = player->WeaponsRecharger();
    // Before any weapon was held the box keeps its bullets and the recharger reports it.
    EXPECT_TRUE(Use("/Refill"));
    EXPECT_EQ(box->BulletAmount(), 3);
    // Takes out the one error that using the refill without a weapon is expected to report.
    EXPECT_EQ(TakeErrors().size(), 1u);

    // The key doubles as the weapon here: it can already be grabbed, and the added gun makes it
    // rechargeable. The two frames below let the gun start before its count is set to 2.
    const Ref<ProjectilGun> gun = key->Add<ProjectilGun>();
    RunFrames(2);
    gun->SetBullets(2);
    Hold(key);
    // Grabbing the item is what makes it the recharger's current weapon; both stations depend on
    // that.
    ASSERT_EQ(recharger->CurrentWeapon(), key->Require<IRechargable>());
    EXPECT_TRUE(Use());
    EXPECT_EQ(box->BulletAmount(), 2) << "the deposit replaces the 3 it held";
    EXPECT_EQ(gun->Bullets(), 0);
    // The way back: the box gives its 2 bullets to the held gun and ends at 0.
    EXPECT_TRUE(Use("/Refill"));
    EXPECT_EQ(box->BulletAmount(), 0);
    EXPECT_EQ(gun->Bullets(), 2);
}

TEST_F(HeldReactionsTest, TheHeldBucketIsFilledAtATapAndPouredIntoAFunnelThatTakesOnlyItsKind) {
    // Sink and Funnel keep the template's content, Water, while Butt hands out Slurry. That gives
    // one right and one wrong filling for the same funnel.
    LoadHeld("NoiseOnInteract", R"(
- {name: Sink, template: interaction/fill_spot, position: [1, 1, 2]}
- {name: Butt, template: interaction/fill_spot, position: [1.6, 1, 2], with: {content: Slurry}}
- {name: Funnel, template: interaction/pour_spot, position: [-1, 1, 2], with: {event: BoilerFilled, wrongEvent: BoilerChoked}}
)" + Item("Bucket", {0.6f, 1, 0.5f}, "    - Container\n"));
    const Ref<ICheckableEventsProvider> events = Resolve<ICheckableEventsProvider>();
    const Ref<SceneObject> bucket = At("/Bucket");
    const Ref<IContainer> container = bucket->Require<IContainer>();
    EXPECT_TRUE(Use("/Funnel")) << "an empty hand does nothing";
    Hold(stone);
    EXPECT_TRUE(Use("/Funnel")) << "nor an item that holds nothing";

    Hold(bucket);
    EXPECT_TRUE(Use("/Butt"));
    EXPECT_EQ(container->CurrentContainable()->Name(), "Slurry");
    EXPECT_TRUE(Use("/Funnel"));
    // The wrong content raises the event named as wrongEvent, and the bucket keeps its one unit.
    EXPECT_TRUE(events->GetCheckableEvent("BoilerChoked")->Achieved());
    EXPECT_FLOAT_EQ(container->CurrentContainableUnits(), 1) << "refused, and kept";

    // The bucket need not be emptied first: filling it at the sink replaces the slurry.
    EXPECT_TRUE(Use("/Sink"));
    EXPECT_EQ(container->CurrentContainable()->Name(), "Water") << "the slurry is poured away for the water";
    EXPECT_TRUE(Use("/Funnel"));
    EXPECT_TRUE(events->GetCheckableEvent("BoilerFilled")->Achieved());
    EXPECT_FALSE(container->CurrentContainable());
    EXPECT_EQ(grabber->CurrentItem(), bucket->Require<IGrabbable>()) << "the bucket stays in the hand";
    // Covers the whole sequence, so neither the empty hand nor the stone may have reported an
    // error along the way.
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(HeldReactionsTest, DroppingWithAnEmptyHandStillTellsOfADrop) {
    LoadHeld("DropAndDeactivateOnInteract");
    int drops = 0;
    grabber->OnItemDropped.Subscribe(&listener, [&] { ++drops; });
    EXPECT_TRUE(Use());
    // The event comes although nothing was held, so a listener cannot conclude from it that an
    // item left the hand.
    EXPECT_EQ(drops, 1);
    Hold(key);
    EXPECT_TRUE(Use());
    EXPECT_EQ(drops, 2);
    EXPECT_FALSE(key->ActiveSelf());
}

} // namespace
} // namespace Testing
