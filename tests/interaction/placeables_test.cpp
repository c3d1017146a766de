/*
 * Takes fuses in hand, puts them into holders and gets them out again, checking the order of
 * events along the way. A use runs through the player's selection: look at an object, confirm that
 * it is selected, use it, then let game time pass until hand and glide have come to rest. Holders
 * and items write into one shared list, so the tests can compare the order between them and not
 * just the events themselves. The fuse box returns or swaps what it holds, while the shelf simply
 * replaces its record.
 */
#include "interaction/items/placeables.h"
#include "interaction/selection/selectable.h"
#include "interaction/support/items_world.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;

/// A placeable whose glide into the slot breaks.
class BrokenPlaceable final : public Component, public virtual IPlaceable {
public:
    COMPONENT(BrokenPlaceable, Component);
    // The grab side is found on the same object, so the jammed item can be picked up like any
    // other and breaks only when it is placed.
    Ref<IGrabbable> Grabbable() const override { return Find<IGrabbable>(); }
    Ref<IConsumable> Consumable() const override { return {}; }
    Ref<Transform> PlaceTransform() const override { return {}; }
    void SetPlaceTransform(Ref<Transform>) override {}
    Vector3 PositionOffset() const override { return {}; }
    Vector3 RotationOffset() const override { return {}; }
    bool CanPlace() const override { return true; }
    bool Placed() const override { return false; }
    // The co_return after the throw is never reached, but it makes this function a coroutine. The
    // exception is thereby stored in the returned task and meets the code that awaits the glide;
    // without it the call itself would throw.
    Task<> ItemToPlace(Ref<Transform>, float, CancellationToken) override {
        throw std::runtime_error("The fuse jammed");
        co_return;
    }
};

/// A fuse on the table at the player's right, which achieves "NAMEPlaced" while it sits in a holder.
std::string Fuse(const std::string& name, float z, float offsetX) {
    // The text goes through Format, so the doubled braces become single ones in the YAML and {0}
    // to {2} are filled in. Fuse("Spare", 0.45f, 0.1f) gives an object named Spare at z 0.45 that
    // achieves SparePlaced and rests 0.1 to the right in its slot.
    return Format(R"(
- name: {0}
  layer: Items
  position: [0.5, 0.85, {1}]
  components:
    - Rigidbody: {{isKinematic: true}}
    - BoxCollider: {{size: 0.08}}
    - Selectable: {{itemName: item_{0}}}
    - Interactable
    - Grabbable: {{itemAsset: {{type: ItemDataAsset, itemName: {0}}}}}
    - Consumable
    - Placeable: {{positionOffset: [{2}, 0, 0], rotationOffset: [0, 90, 0]}}
    - AchieveCheckableEventOnPlace: {{checkableEventToAchieve: {0}Placed}}
  children: [{{name: GrabTransform}}]
)",
                  name, z, offsetX);
}

/// The fuse box ahead takes items into its slot and gives them back; the shelf at the left only takes them, onto
/// its top, where they can be taken by hand.
class PlaceablesTest : public ItemsTest {
protected:
    void LoadHolders(const std::string& extra = "") {
        LoadLevel(R"(
- name: Table
  position: [0.5, 0.4, 0.3]
  components: [BoxCollider: {size: [0.3, 0.8, 0.8]}]
- name: FuseBox
  template: interaction/holder
  position: [0, 1.3, 0.8]
  rotation: [0, 180, 0]
- name: Shelf
  position: [-0.5, 0.8, 0.5]
  components:
    - BoxCollider: {size: [0.4, 0.2, 0.3]}
    - Selectable: {itemName: shelf}
    - Interactable
    - PlaceableContainer: {containerTransform: Top, timeToContainer: 0.2}
    - PlaceCurrentPlaceableOnInteract: {placeableContainer: .}
  children: [{name: Top, position: [0, 0.15, 0]}]
)" + Fuse("Fuse", 0.1f, -0.1f) +
                  Fuse("Spare", 0.45f, 0.1f) + extra);
        // The handlers capture the name by value, because the loop's own string is gone by the
        // time an event arrives. An emptied holder may pass no item, which is recorded as
        // "nothing" instead of being dereferenced.
        for (const char* holder : {"/FuseBox", "/Shelf"}) {
            const std::string name = At(holder)->Name();
            Get<PlaceableContainer>(holder)->OnStorePlaceable.Subscribe(&listener, [this, name](Ref<IPlaceable> item) {
                order.push_back("store " + ObjectOf(item)->Name() + " in " + name);
            });
            Get<PlaceableContainer>(holder)->OnEmptyContainer.Subscribe(&listener, [this, name](Ref<IPlaceable> item) {
                order.push_back("empty " + (item ? ObjectOf(item)->Name() : "nothing") + " from " + name);
            });
        }
        // These refer to objects of the level just loaded, so they can be used only after
        // LoadHolders.
        fuse = At("/Fuse");
        spare = At("/Spare");
        for (const Ref<SceneObject>& item : {fuse, spare}) {
            const std::string name = item->Name();
            item->Require<Placeable>()->OnPlace.Subscribe(&listener,
                                                          [this, name] { order.push_back("place " + name); });
            item->Require<Placeable>()->OnUnplace.Subscribe(&listener,
                                                            [this, name] { order.push_back("unplace " + name); });
        }
    }

    // Waits until the item is carried and the grab has ended, since the item already counts as
    // carried while the hand may still be moving. A failed assertion leaves this helper but not
    // the test that called it, so later failures may be mere consequences.
    void Take(const Ref<SceneObject>& item) {
        LookAt(item->Position());
        ASSERT_EQ(selector->ItemSelected(), item->Find<ISelectable>()) << item->Name();
        Use();
        ASSERT_TRUE(RunUntil([&] { return grabber->CarryingItem() && !interactor->Grabbing(); }, 2));
    }
    /// Uses a holder, from its face towards the player, and waits for its reaction to end.
    void UseHolder(const std::string& path) {
        LookAt(At(path)->Position() + Vector3(0, 0, -0.05f));
        ASSERT_EQ(selector->ItemSelected(), Get<Selectable>(path)) << path;
        Use();
        // The fixed time covers the glide and the second after it in which nothing can be
        // selected, so that the next look finds its target.
        Run(2.5f);
    }
    bool Settled() { return !interactor->Grabbing() && !interactor->Dropping(); }
    // Empty when the holder holds nothing, which the tests use as their check for an empty holder.
    Ref<IPlaceable> Stored(const std::string& path) { return Get<PlaceableContainer>(path)->PlaceableStored(); }

    Ref<SceneObject> fuse;
    Ref<SceneObject> spare;
    // One list for the holders and the items together. Tests clear it before a step, so that a
    // comparison sees that step alone.
    std::vector<std::string> order;
};

TEST_F(PlaceablesTest, AFuseGlidesIntoTheBoxAfterItsDropAndIsTakenBackByHand) {
    LoadHolders();
    Take(fuse);
    LookAt(At("/FuseBox")->Position() + Vector3(0, 0, -0.05f));
    Use();
    ASSERT_TRUE(RunUntil([&] { return !order.empty(); }, 2));
    EXPECT_EQ(order, std::vector<std::string>{"place Fuse"}) << "the event comes as the glide begins";
    EXPECT_TRUE(Achieved("FusePlaced"));
    EXPECT_FALSE(grabber->CarryingItem());
    EXPECT_FALSE(selector->ItemSelected()) << "nothing is selected during the glide";
    // The glide is still under way at this point, so the list must not have grown. Storing has up
    // to another second to follow.
    Run(0.4f);
    EXPECT_EQ(order.size(), 1u) << "stored only once the glide has ended";
    ASSERT_TRUE(RunUntil([&] { return order.size() == 2; }, 1));
    EXPECT_EQ(order[1], "store Fuse in FuseBox");
    EXPECT_EQ(fuse->Parent(), At("/FuseBox/Slot"));
    // The item rests at its own positionOffset, here -0.1 along x, and not at the origin of the
    // slot.
    EXPECT_THAT(fuse->LocalPosition(), IsNear(Vector3(-0.1f, 0, 0), 0.01f));
    EXPECT_NEAR(fuse->LocalEulerAngles().y, 90, 0.5f);
    EXPECT_FALSE(fuse->Require<IInteractable>()->Enabled()) << "a placed item cannot be used";
    EXPECT_EQ(Get<Selectable>("/FuseBox")->ItemName(), "Fuse") << "the box is named after what it holds";
    Run(1.1f);
    LookAt(At("/FuseBox")->Position() + Vector3(0, 0, -0.05f));
    EXPECT_EQ(selector->ItemSelected(), Get<Selectable>("/FuseBox")) << "the selection resumes a second later";
    EXPECT_TRUE(grabber->CanGrab());

    order.clear();
    Use();
    ASSERT_TRUE(RunUntil([&] { return grabber->CarryingItem() && Settled(); }, 2));
    // Taken out by hand, the item leaves the holder's record first and is told that it is unplaced
    // second.
    EXPECT_EQ(order, (std::vector<std::string>{"empty Fuse from FuseBox", "unplace Fuse"}));
    EXPECT_EQ(grabber->CurrentItem(), fuse->Require<IGrabbable>());
    EXPECT_FALSE(Achieved("FusePlaced"));
    EXPECT_TRUE(fuse->Require<IInteractable>()->Enabled());
    EXPECT_FALSE(Stored("/FuseBox"));
    EXPECT_EQ(Get<Selectable>("/FuseBox")->ItemName(), "Fuse") << "emptying keeps the name";
}

TEST_F(PlaceablesTest, ASpareInHandIsSwappedForTheStoredFuseAndAConsumedOneEmptiesItsHolder) {
    LoadHolders();
    Take(fuse);
    UseHolder("/FuseBox");
    Take(spare);
    order.clear();
    UseHolder("/FuseBox");
    // The box lets go of the old fuse before the spare is placed and stored, so it never has to
    // record two items. The old one is unplaced last, and ends up in the hand that brought the
    // spare.
    EXPECT_EQ(order, (std::vector<std::string>{"empty Fuse from FuseBox", "place Spare", "store Spare in FuseBox",
                                               "unplace Fuse"}));
    EXPECT_EQ(grabber->CurrentItem(), fuse->Require<IGrabbable>());
    EXPECT_EQ(Stored("/FuseBox"), spare->Require<Placeable>());
    EXPECT_TRUE(Achieved("SparePlaced"));
    EXPECT_FALSE(Achieved("FusePlaced"));

    order.clear();
    spare->Require<IConsumable>()->Consume(false);
    // Being used up runs the other way round from being taken by hand: the item is unplaced first,
    // and the holder empties in response.
    EXPECT_EQ(order, (std::vector<std::string>{"unplace Spare", "empty Spare from FuseBox"}));
    EXPECT_FALSE(Stored("/FuseBox"));
    EXPECT_FALSE(Achieved("SparePlaced"));
    EXPECT_FALSE(spare->Require<IInteractable>()->Enabled()) << "used up, it stays disabled";
}

// Placing into an occupied holder replaces its record; the item that it displaces must not stay disabled in the
// slot, nor empty the holder of the new one when it is used up.
TEST_F(PlaceablesTest, AFusePushedOffTheShelfRecordCanBeTakenAgainAndLeavesTheShelfAlone) {
    LoadHolders();
    Take(fuse);
    UseHolder("/Shelf");
    ASSERT_EQ(Stored("/Shelf"), fuse->Require<Placeable>());
    // The two items have offsets of -0.1 and 0.1, so they stand side by side on the shelf with a
    // gap between them. The displaced fuse can therefore still be looked at and taken.
    Take(spare);
    UseHolder("/Shelf");
    EXPECT_EQ(Stored("/Shelf"), spare->Require<Placeable>());
    EXPECT_TRUE(fuse->Require<IInteractable>()->Enabled());

    order.clear();
    Take(fuse);
    // There is no "empty" entry, because the shelf's record belongs to the spare by now. A holder
    // must react only to the item that it has on record.
    EXPECT_EQ(order, std::vector<std::string>{"unplace Fuse"});
    EXPECT_FALSE(Achieved("FusePlaced"));
    fuse->Require<IConsumable>()->Consume(false);
    EXPECT_EQ(Stored("/Shelf"), spare->Require<Placeable>()) << "the shelf keeps what it holds";
    EXPECT_TRUE(Achieved("SparePlaced"));
}

TEST_F(PlaceablesTest, AGlideThatBreaksGivesBackGrabbingAndTheSelection) {
    LoadHolders(Item("Jammed", {0.5f, 0.9f, -0.3f}, "    - BrokenPlaceable\n"));
    Take(At("/Jammed"));
    LookAt(At("/Shelf")->Position() + Vector3(0, 0, -0.05f));
    Use();
    Run(0.5f);
    // The failure is reported exactly once, and must not leave the player with grabbing or
    // selection switched off.
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_TRUE(grabber->CanGrab());
    LookAt(At("/Shelf")->Position() + Vector3(0, 0, -0.05f));
    EXPECT_EQ(selector->ItemSelected(), Get<Selectable>("/Shelf")) << "the selection is back";
    // Taking another item shows that the whole path from selection to hand works again, beyond
    // what the two flags say.
    Take(spare);
}

} // namespace
} // namespace Testing
