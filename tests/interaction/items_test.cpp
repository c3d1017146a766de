/*
 * Plays items and hiding places mostly from the player's side: aim, use or walk, then run frames
 * until the result is there. The tests check what follows from it in the hand, the messages, the
 * events and the noises. ItemsTest supplies the player, camera, selector, interactor and grabber,
 * and HidingTest adds a wardrobe with its door and place. The order of steps matters: a use acts
 * on what was aimed at before it, and a grab has to be finished before the item is used further.
 */
#include "interaction/api/door_component.h"
#include "interaction/hiding/hiding.h"
#include "interaction/items/consumables.h"
#include "interaction/items/grabbable.h"
#include "interaction/selection/selectable.h"
#include "interaction/support/items_world.h"
#include "platform/navigation/nav_mesh_components.h"

namespace Testing {
namespace {

using namespace Tolbarrows::Game::Interaction;

TEST_F(ItemsTest, ALockedDoorRefusesUntilTheKeyIsInHandThenUsesItUpAndOpens) {
    LoadLevel(R"(
- name: Door
  template: interaction/locked_door
  with: {keyInHand: KeyInHand}
  position: [0.58, 0, 0.85]
- name: Barred
  template: interaction/locked_door
  with: {keyInHand: NeverAchieved, withoutKey: door_barred, wrongKey: door_barred_held}
  position: [0.58, 0, -0.85]
- name: Table
  position: [0.6, 0.4, 0]
  components: [BoxCollider: {size: [0.4, 0.8, 0.4]}]
- name: Key
  template: interaction/key
  position: [0.55, 0.82, 0]
)");
    const Ref<InteractableOpenClose> door = Get<InteractableOpenClose>("/Door");
    const Ref<SceneObject> key = At("/Key");
    // The door's position is at its edge, so the aim goes 0.58 to the side and up to 1.08. For the
    // door at (0.58, 0, 0.85) that is the point (0, 1.08, 0.85).
    const Vector3 leaf = At("/Door")->Position() + Vector3(-0.58f, 1.08f, 0);

    LookAt(leaf);
    ASSERT_EQ(selector->ItemSelected(), Get<Selectable>("/Door"));
    Use();
    Run(0.2f);
    EXPECT_EQ(Message(), "English:door_locked");
    EXPECT_FALSE(door->IsOpen());
    Run(1);

    LookAt(key->Position());
    ASSERT_EQ(selector->ItemSelected(), key->Find<Selectable>());
    Use();
    // CarryingItem() tells that the hand has the key, and Grabbing() that the interactor is still
    // busy with it. The next use should come after both are settled.
    ASSERT_TRUE(RunUntil([&] { return grabber->CarryingItem() && !interactor->Grabbing(); }, 2));
    EXPECT_EQ(grabber->CurrentItem(), key->Find<Grabbable>());
    // The same event name is given to the Door as its keyInHand. The grab achieves it, and it
    // fails again once the key is consumed.
    EXPECT_TRUE(Achieved("KeyInHand"));
    EXPECT_EQ(key->Parent(), At("/Player/Camera/Hands/Hand"));

    // A door that no item opens takes whatever is held for the wrong thing.
    LookAt(At("/Barred")->Position() + Vector3(-0.58f, 1.08f, 0));
    ASSERT_EQ(selector->ItemSelected(), Get<Selectable>("/Barred"));
    Use();
    Run(0.2f);
    EXPECT_EQ(Message(), "English:door_barred_held");
    EXPECT_FALSE(Get<InteractableOpenClose>("/Barred")->IsOpen());
    EXPECT_TRUE(grabber->CarryingItem());

    LookAt(leaf);
    Use();
    RunFrames(2);
    EXPECT_TRUE(door->IsOpen());
    EXPECT_FALSE(key->ActiveSelf()) << "the key is used up";
    EXPECT_FALSE(grabber->CarryingItem());
    EXPECT_FALSE(Achieved("KeyInHand")) << "consuming the key empties the hand";
    // IsOpen() turns true within two frames, while the leaf still has to swing. The obstacle
    // starts carving later, and the angle is read only then.
    ASSERT_TRUE(RunUntil([&] { return Get<NavMeshObstacle>("/Door")->Carving(); }, 2));
    EXPECT_NEAR(At("/Door")->LocalEulerAngles().y, 90, 0.5f);
    EXPECT_THAT(Played(), testing::Contains("DoorWoodOpen"));
    std::vector<PlacedNoise::Heard> heard;
    // Noises of intensity Silence are recorded too, so they are left out before counting. The one
    // that remains belongs to the door.
    for (const PlacedNoise::Heard& noise : Noises())
        if (noise.intensity != NoiseIntensity::Silence)
            heard.push_back(noise);
    ASSERT_EQ(heard.size(), 1u) << "the key leaves the hand in silence";
    EXPECT_EQ(heard[0].intensity, NoiseIntensity::Medium);
    EXPECT_THAT(heard[0].position, IsNear(At("/Door")->Position(), 0.01f));
}

/// An ingredient that achieves its part of the result when used up.
std::string Ingredient(const std::string& name, Vector3 position) {
    // The name serves as object name, item name and stem of the event: "Pole" gives the item Pole
    // and the event PoleAdded, which the crafted item's craftItems must repeat exactly. Doubled
    // braces are literal braces for the formatter, single ones its placeholders.
    return Format(R"(
- name: {0}
  layer: Items
  position: [{1}, {2}, {3}]
  components:
    - Rigidbody: {{isKinematic: true}}
    - BoxCollider: {{size: 0.15}}
    - Selectable: {{itemName: item_{0}}}
    - Interactable
    - Grabbable: {{itemAsset: {{type: ItemDataAsset, itemName: {0}}}}}
    - Consumable
    - AchieveEventOnConsume: {{achieveEventName: {0}Added}}
  children: [{{name: GrabTransform}}]
)",
                  name, position.x, position.y, position.z);
}

TEST_F(ItemsTest, TwoItemsAreCraftedIntoOneWhosePartsFollowTheUsedIngredients) {
    // The second argument gives the player's hands an ItemsCrafter with one recipe, Pole and Hook
    // into Gaff. It names items, not objects, so the names must match the itemAsset entries above.
    LoadLevel(Ingredient("Pole", {0.3f, 1, 0.6f}) + Ingredient("Hook", {-0.3f, 1, 0.6f}) + R"(
- name: Gaff
  position: [0, 0, 8]
  layer: Items
  components:
    - BoxCollider: {size: 0.2}
    - Selectable: {itemName: item_gaff}
    - Interactable
    - Grabbable: {itemAsset: {type: ItemDataAsset, itemName: Gaff}}
    - Crafteable:
        craftItems:
          - {craftedEventName: PoleAdded, itemReference: Pole, grabTransform: Pole, priority: 2}
          - {craftedEventName: HookAdded, itemReference: Hook, grabTransform: Hook, priority: 1}
  children:
    - {name: GrabTransform}
    - {name: Pole, active: false}
    - {name: Hook, active: false}
)",
              R"(  overrides:
    Camera/Hands:
      components:
        - ItemsCrafter:
            craftings:
              - {grabbable1: {type: ItemDataAsset, itemName: Pole}, grabbable2: {type: ItemDataAsset, itemName: Hook}, grabbableResult: {type: ItemDataAsset, itemName: Gaff}}
)");
    const Ref<SceneObject> pole = At("/Pole");
    const Ref<SceneObject> hook = At("/Hook");
    const Ref<SceneObject> gaff = At("/Gaff");
    // The result waits inactive in the level, and crafting must still find it.
    gaff->SetActive(false);
    LookAt("/Pole");
    Use();
    ASSERT_TRUE(RunUntil([&] { return grabber->CarryingItem() && !interactor->Grabbing(); }, 2));
    LookAt("/Hook");
    ASSERT_EQ(selector->ItemSelected(), Get<Selectable>("/Hook"));

    // The held item goes in first and the one aimed at second, the order in which the recipe names
    // them.
    const Ref<IGrabbable> result =
        player->ItemsCrafter()->OnCraft(grabber->CurrentItem(), selector->ItemSelected()->Grabbable());
    ASSERT_EQ(result, gaff->Find<Grabbable>());
    EXPECT_FALSE(grabber->CarryingItem()) << "the held ingredient is used up and leaves the hand";
    for (const Ref<SceneObject>& ingredient : {pole, hook}) {
        EXPECT_TRUE(ingredient->Require<Consumable>()->Consumed()) << ingredient->Name();
        EXPECT_FALSE(ingredient->ActiveSelf()) << ingredient->Name();
    }
    // OnCraft uses up the ingredients and returns the result but leaves the hand empty. Taking the
    // result and letting its Crafteable show the parts are separate steps.
    Await(grabber->GrabItem(result, {}));
    gaff->Require<Crafteable>()->OnCraftItem();
    EXPECT_EQ(grabber->CurrentItem(), result);
    // The children are GrabTransform, Pole and Hook in this order, so index 1 is the pole and
    // index 2 the hook. Both parts show because consuming the ingredients achieved PoleAdded and
    // HookAdded.
    EXPECT_TRUE(gaff->Children()[1]->ActiveSelf());
    EXPECT_TRUE(gaff->Children()[2]->ActiveSelf());
    EXPECT_EQ(result->OffsetOnGrab(), gaff->Children()[2]) << "the part with the lowest priority leads";

    // With the hook gone the pole is the only part left, so the grab offset moves on to it
    // although its priority number is higher.
    Resolve<ICheckableEventsProvider>()->GetCheckableEvent("HookAdded")->Fail();
    EXPECT_FALSE(gaff->Children()[2]->ActiveSelf()) << "a failed part hides at once";
    EXPECT_EQ(result->OffsetOnGrab(), gaff->Children()[1]);
}

// An item that leaves the level while it flies from the hand is put back where it was let go; one that has come to
// rest belongs to the game again, which may move it where it likes.
TEST_F(ItemsTest, ADroppedKeyThatLeavesTheLevelComesBackWhereItWasLetGo) {
    LoadLevel(R"(
- name: Table
  position: [0.6, 0.4, 0]
  components: [BoxCollider: {size: [0.4, 0.8, 0.4]}]
- name: Key
  template: interaction/key
  position: [0.55, 0.82, 0]
)");
    const Ref<SceneObject> key = At("/Key");
    // Two ways out of the level: far off to the side and slightly below the ground, and deep
    // beneath the table.
    for (const Vector3& lost : {Vector3(40, -0.1f, 0), Vector3(0.5f, -6, 0)}) {
        SCOPED_TRACE(ToString(lost));
        LookAt(key->Position());
        Use();
        ASSERT_TRUE(RunUntil([&] { return grabber->CarryingItem() && !interactor->Grabbing(); }, 2));
        LookAt(camera->Position() + Vector3(1, -0.3f, 0));
        Await(grabber->DropItem());
        // Taken right after the drop, before the flight, because this is the point the key must
        // come back to. Two frames later it is in the air and gets moved away.
        const Vector3 letGo = key->Position();
        RunFrames(2);
        key->SetPosition(lost);
        RunFrames(1);
        EXPECT_THAT(key->Position(), IsNear(letGo, 0.05f));
        Run(2);
        EXPECT_LT(glm::distance(key->Position(), letGo), 3) << "it fell from there: " << ToString(key->Position());
        // Puts the key back on the table and lets it settle, so that the next round can grab it
        // again and the check after the loop finds it at rest.
        key->SetPosition({0.55f, 0.82f, 0});
        Run(0.5f);
    }
    const Vector3 elsewhere{20, 0.1f, 5};
    key->SetPosition(elsewhere);
    Run(0.5f);
    EXPECT_THAT(key->Position(), IsNear(elsewhere, 0.2f)) << "at rest, it is the game's to move";
}

// The player outlives the level; an item still in the hand when the level unloads goes with the level, not on into
// the next one.
TEST_F(ItemsTest, AnItemStillHeldWhenItsLevelUnloadsGoesWithIt) {
    LoadLevel("");
    // The key gets a scene of its own on top of the empty level, so that this scene can be
    // unloaded while the player stays.
    const Ref<Scene> level = Load(R"(
- name: Key
  template: interaction/key
  position: [0.55, 0.3, 0]
)");
    const Ref<SceneObject> key = At("/Key");
    ASSERT_TRUE(key);
    LookAt(key->Position());
    Use();
    ASSERT_TRUE(RunUntil([&] { return grabber->CarryingItem() && !interactor->Grabbing(); }, 2));
    // Without this the test would prove nothing: an item still in the level's own scene would go
    // with it anyway.
    ASSERT_NE(key->GetScene().Get(), level.Get()) << "held, it is in the hand's scene";
    Await(Scenes::Unload(level->Name()));
    RunFrames(2);
    // A Ref to a destroyed object tests as false; the frames before leave time for the removal.
    EXPECT_FALSE(key) << "the held key went with its level";
    EXPECT_TRUE(At("/Player")) << "the player stays";
}

TEST_F(ItemsTest, ADroppedBottleIsHeardWhereItLandsAndNotBefore) {
    LoadLevel(R"(
- name: Table
  position: [0, 0.4, 0.6]
  components: [BoxCollider: {size: [0.6, 0.8, 0.4]}]
- name: Bottle
  template: interaction/throwable
  position: [0, 0.8, 0.6]
)");
    // The bottle's position is at its foot, on the table top at 0.8, so the aim goes a little
    // higher.
    LookAt(At("/Bottle")->Position() + Vector3(0, 0.13f, 0));
    Use();
    ASSERT_TRUE(RunUntil([&] { return grabber->CarryingItem() && !interactor->Grabbing(); }, 2));
    EXPECT_TRUE(Noises().empty()) << "taking it makes no noise";

    // Turns away from the table, so that the bottle flies along negative x and lands on the floor.
    LookAt(camera->Position() + Vector3(-1, 0, 0));
    Await(grabber->DropItem());
    EXPECT_TRUE(Noises().empty()) << "the noise waits for the landing";
    ASSERT_TRUE(RunUntil([&] { return !Noises().empty(); }, 3));
    EXPECT_EQ(Noises()[0].intensity, NoiseIntensity::Strong);
    EXPECT_LT(Noises()[0].position.y, 0.3f) << "on the floor";
    EXPECT_LT(Noises()[0].position.x, -0.1f) << "towards where it was thrown";
    EXPECT_THAT(Played(), testing::Contains("DropGlass"));
    EXPECT_FALSE(Get<Selectable>("/Bottle")->IsActive()) << "a dropped item is not offered again at once";
    // The pause after a drop is over by now, and the bottle can be selected again.
    Run(0.6f);
    EXPECT_TRUE(Get<Selectable>("/Bottle")->IsActive());
}

// Holds the wardrobe's place and door and counts the place's events. LoadWardrobe has to run
// before the other helpers, which rely on the objects it looks up.
class HidingTest : public ItemsTest {
protected:
    void LoadWardrobe() {
        LoadLevel(R"(
- name: Wardrobe
  template: interaction/wardrobe
  position: [0, 0, 1.15]
  rotation: [0, 180, 0]
)");
        place = Get<HideOnEnterPlace>("/Wardrobe/HidingVolume");
        door = Get<InteractableOpenClose>("/Wardrobe/Door");
        place->OnEndHidding.Subscribe(&listener, [&] { ++endings; });
        place->OnExit.Subscribe(&listener, [&] { ++exits; });
    }
    /// The leaf stands square to the front, swung out either way.
    bool Swung() {
        // Folds the angle into -180 to 180 before taking its size: 270 becomes -90 and then 90, so
        // both directions pass. The tolerance is one degree.
        return std::abs(std::abs(std::remainder(At("/Wardrobe/Door")->LocalEulerAngles().y, 360.f)) - 90) < 1;
    }
    /// The middle of the leaf, which reaches across the front from its hinge.
    Vector3 Leaf() {
        // The offset is turned with the door, so the point stays on the leaf whether it is shut or
        // swung out.
        return At("/Wardrobe/Door")->Position() + At("/Wardrobe/Door")->Rotation() * Vector3(0.48f, 1, 0.02f);
    }

    /// Opens the wardrobe from where the player stands and walks in until hidden.
    void HideInside() {
        LookAt(Leaf());
        ASSERT_EQ(selector->ItemSelected(), Get<Selectable>("/Wardrobe/Door"));
        Use();
        // The door counts as open before its leaf has finished moving, and the way in is clear
        // only when it stands aside.
        ASSERT_TRUE(RunUntil([&] { return door->IsOpen() && Swung(); }, 2));
        LookAt(At("/Wardrobe/Inside")->Position() + Vector3(0, 1, 0));
        // The player keeps walking towards the aim until StopMovement, which is why the walk is
        // ended as soon as the place has him.
        player->PlayerMovement()->Move({0, 1});
        ASSERT_TRUE(RunUntil([&] { return place->Hidden(); }, 4));
        player->PlayerMovement()->StopMovement();
        // Meant for the first hiding of a test: once endings is above zero this no longer waits. A
        // second hiding has to wait for the next number.
        ASSERT_TRUE(RunUntil([&] { return endings > 0; }, 4));
        RunFrames(2);
    }

    Ref<HideOnEnterPlace> place;
    Ref<InteractableOpenClose> door;
    int endings = 0;
    int exits = 0;
};

TEST_F(HidingTest, ThePlayerHidesInTheWardrobeAndComesOutThroughItsDoor) {
    LoadWardrobe();
    // Both buttons are put up first, so that hiding has something to put away and coming out
    // something to bring back.
    Buttons().trap->shown = Buttons().bendDown->shown = true;
    HideInside();
    EXPECT_FALSE(Buttons().trap->shown || Buttons().bendDown->shown) << "the buttons are put away";
    EXPECT_FALSE(player->TargetBehaviour()->IsVisible());
    EXPECT_FALSE(player->CanMove());
    EXPECT_FALSE(door->IsOpen()) << "shut around the player";
    EXPECT_NEAR(At("/Wardrobe/Door")->LocalEulerAngles().y, 0, 0.5f);
    EXPECT_THAT(At("/Player")->Position(), IsNear(At("/Wardrobe/Inside")->Position(), 0.15f));
    EXPECT_THAT(Played(), testing::Contains("WardrobeClose"));

    LookAt(Leaf());
    ASSERT_EQ(selector->ItemSelected(), Get<Selectable>("/Wardrobe/Door")) << "the door is in reach from inside";
    Use();
    RunFrames(2);
    // Use ends the hiding within two frames, before the leaf has swung out. The player is visible
    // and may move from then on.
    EXPECT_FALSE(place->Hidden());
    EXPECT_TRUE(player->TargetBehaviour()->IsVisible());
    EXPECT_TRUE(player->CanMove());
    EXPECT_TRUE(Buttons().trap->shown && Buttons().bendDown->shown);
    ASSERT_TRUE(RunUntil([&] { return door->IsOpen() && Swung(); }, 2));
    LookAt(At("/Start")->Position() + Vector3(0, 1, 0));
    player->PlayerMovement()->Move({0, 1});
    // OnExit comes when the player has walked out, not when the door is used.
    EXPECT_TRUE(RunUntil([&] { return exits > 0; }, 4));
    player->PlayerMovement()->StopMovement();
    // Coming out does not raise OnEndHidding again.
    EXPECT_EQ(endings, 1);
}

TEST_F(HidingTest, DyingWhileHiddenLeavesTheNextLifeFullyPlayable) {
    LoadWardrobe();
    HideInside();
    // The player dies inside, without the use of the door that would normally end the hiding. The
    // next life must not inherit that he is hidden or held in place.
    Await(player->JumpScare(At("/Wardrobe")->Position(), {}));
    EXPECT_TRUE(door->Enabled()) << "the door of the place can be used again";

    StartLife();
    EXPECT_TRUE(player->CanMove());
    EXPECT_TRUE(player->TargetBehaviour()->IsVisible());
    Walk(-1, 0.3f);
    EXPECT_GT(glm::distance(At("/Player")->Position(), At("/Start")->Position()), 0.1f) << "the player walks";

    // Starts over after the short walk above, so that the second hiding begins like a first one.
    StartLife();
    // The wardrobe is shut: its door opens it from outside, and the player hides again and comes out.
    LookAt(Leaf());
    ASSERT_EQ(selector->ItemSelected(), Get<Selectable>("/Wardrobe/Door"));
    Use();
    ASSERT_TRUE(RunUntil([&] { return door->IsOpen() && Swung(); }, 2));
    EXPECT_FALSE(place->Hidden());
    LookAt(At("/Wardrobe/Inside")->Position() + Vector3(0, 1, 0));
    player->PlayerMovement()->Move({0, 1});
    ASSERT_TRUE(RunUntil([&] { return place->Hidden(); }, 4));
    player->PlayerMovement()->StopMovement();
    // The first ending came from HideInside, so the second hiding is complete at 2.
    ASSERT_TRUE(RunUntil([&] { return endings == 2; }, 4));
    EXPECT_FALSE(player->TargetBehaviour()->IsVisible());
    LookAt(Leaf());
    Use();
    RunFrames(2);
    EXPECT_FALSE(place->Hidden());
    EXPECT_TRUE(player->TargetBehaviour()->IsVisible());
}

} // namespace
} // namespace Testing
