/*
 * Runs the player's selector, interactor, grabber, crafter and weapon recharger against items
 * placed in a loaded level. A test loads its items with LoadHands, turns the view with LookAt so
 * that the selector picks something, and calls UseSelected to pass that on to the interactor,
 * after which the item ends up in the grabber's hand. Other tests skip the aim and call the
 * grabber or the crafter directly. The commands are coroutines, so their results are read after
 * Run has let time pass or Await has finished them.
 */
#include "player/hands/interactor.h"
#include "player/support/player_world.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Player::ItemsCrafter;

/// A reach of its own.
class TestReach final : public Component, public virtual ISelectionDistanceModifier {
public:
    float reach = 1.5f;
    COMPONENT(TestReach, Component, FIELD(reach));
    float CustomSelectionDistance() const override { return reach; }
};

/// An item at the height of the eyes.
std::string Item(const std::string& name, float x, float z, const std::string& extra = "") {
    // The qualified name is needed: a plain Item would find this function and stop there, without
    // reaching the one in Testing that takes a position. The extra text goes into the item's scene
    // text and brings its own indentation, as in "    - TestReach".
    return Testing::Item(name, {x, 1.1f, z}, extra);
}

class HandsTest : public PlayerTest {
protected:
    // The level has to be loaded before the hands can be found in it. All three contracts are
    // taken from the one Hands object, and StartLife comes last, so a test may subscribe and aim
    // as soon as this returns.
    void LoadHands(const std::string& level) {
        LoadLevel(level);
        hands = At("/Player/Camera/Hands");
        selector = hands->Require<IItemsSelector>();
        interactor = hands->Require<IItemsInteractor>();
        grabber = hands->Require<IItemsGrabber>();
        StartLife();
    }

    /// Points the view at an object and lets the selector see it.
    void LookAt(const std::string& path) { LookAt(At(path)->Position()); }
    void LookAt(Vector3 point) {
        // Yaw is 0 along +z and grows towards +x. Pitch is negated, so looking up is negative. For
        // to = (1, 1, 0) this gives a yaw of 90 and a pitch of -45.
        const Vector3 to = point - camera->Position();
        const float yaw = glm::degrees(std::atan2(to.x, to.z));
        const float pitch = -glm::degrees(std::atan2(to.y, glm::length(Vector2(to.x, to.z))));
        player->PlayerCamera()->CameraMovement()->SetDesiredRotation(yaw, pitch);
        // The desired angles are forced into effect here, so that the two frames that follow
        // already select along the new view.
        player->PlayerCamera()->CameraMovement()->ForceRotation();
        RunFrames(2);
    }

    /// What the interaction controls do on a selection: hand its interactable and grabbable to the interactor.
    void UseSelected() {
        // With nothing selected both setters get null, which replaces whatever an earlier use left
        // in the interactor.
        const Ref<ISelectable> selected = selector->ItemSelected();
        interactor->SetCurrentInteractable(selected ? selected->Interactable() : nullptr);
        interactor->SetCurrentGrabbable(selected ? selected->Grabbable() : nullptr);
        // The command is started but not awaited, so a test can let part of its time pass, or look
        // elsewhere, while it is still running.
        Detach(interactor->DoInteract({}));
    }

    Ref<SceneObject> hands;
    Ref<IItemsSelector> selector;
    Ref<IItemsInteractor> interactor;
    Ref<IItemsGrabber> grabber;
};

TEST_F(HandsTest, ItSelectsWhatIsAtTheCentreWithinReachAndOnlyThat) {
    // Measured from x = 0, z = 0, Near is 0.9 away and Far 2.8, with no reach of its own. Long is
    // 1.3 away, within the 1.5 of its TestReach. Hidden is 0.95 away with the glass standing
    // between at 0.7.
    LoadHands(Item("Near", 0, 0.9f) + Item("Far", 2.8f, 0) + Item("Long", -1.3f, 0, "    - TestReach") +
              Item("Hidden", 0, -0.95f) + R"(
- name: Glass
  position: [0, 1.1, -0.7]
  components:
    - BoxCollider: {size: [1, 1, 0.05]}
)");
    int selected = 0;
    int unselected = 0;
    selector->OnItemSelected.Subscribe(&listener, [&] { ++selected; });
    selector->OnItemUnselected.Subscribe(&listener, [&] { ++unselected; });

    LookAt("/Near");
    EXPECT_EQ(selector->ItemSelected(), Get<TestSelectable>("/Near"));
    EXPECT_EQ(Get<TestSelectable>("/Near")->LocalizedName(), "English:item_Near");
    // LookAt has already run two frames that may have raised the event, so the count starts over
    // before the five frames that are measured.
    selected = 0;
    RunFrames(5);
    EXPECT_EQ(selected, 5) << "raised every frame while it stays";
    EXPECT_EQ(unselected, 0);

    struct Case {
        const char* path;
        bool selected;
    };
    for (const Case& test : {Case{"/Far", false}, Case{"/Long", true}, Case{"/Hidden", false}}) {
        LookAt(test.path);
        EXPECT_EQ(selector->ItemSelected() == Get<TestSelectable>(test.path), test.selected) << test.path;
    }

    LookAt("/Near");
    Get<TestInteractable>("/Near")->SetEnabled(false);
    // Cleared so that just the frame after the disabling is counted. The total of 2 further down
    // is this unselect plus the single one from the two stops.
    unselected = 0;
    RunFrames();
    EXPECT_FALSE(selector->ItemSelected()) << "a disabled interactable is let go in the next frame";
    EXPECT_EQ(unselected, 1);

    Get<TestInteractable>("/Near")->SetEnabled(true);
    RunFrames();
    selector->Stop();
    selector->Stop();
    EXPECT_EQ(unselected, 2) << "one unselect for two stops";
    // The item is still enabled and in the centre of the view, so an empty selection after these
    // frames shows that a stopped selector picks nothing until Begin.
    RunFrames(3);
    EXPECT_FALSE(selector->ItemSelected());
    selector->Begin();
    RunFrames();
    EXPECT_TRUE(selector->ItemSelected());
}

// The player's aim forgives a near miss: a thin thing, such as an upright key, is taken when the dot lies just beside
// it, not when it is farther off, nor when another thing stands between.
TEST_F(HandsTest, TheAimForgivesANearMissOfAThinThingInPlainViewAndOnlyThat) {
    // Thin as a key's shaft: 1.5 cm across.
    const auto thin = [](const std::string& name, float x) {
        // This works on the item's text and depends on Testing::Item writing exactly "size: 0.2".
        // With any other wording nothing would be replaced and the items would keep their full
        // width.
        return Strings::ReplaceAll(Item(name, x, 1.5f), "size: 0.2", "size: [0.015, 0.12, 0.015]");
    };
    LoadHands(thin("Key", 0) + thin("Behind", 0.5f) + R"(
- name: Post
  position: [0.3, 1.1, 0.9]
  components:
    - BoxCollider: {size: [0.1, 1, 0.05]}
)");
    const Vector3 key = At("/Key")->Position();
    // The key is 0.75 cm wide on each side of its centre, so a dot 4.5 cm off misses its edge by
    // 3.75 cm and is still forgiven, while 15 cm is too far. In the last case a line from x = 0, z
    // = 0 to x = 0.55, z = 1.5 crosses z = 0.9 at x = 0.33, inside the post, which spans 0.25 to
    // 0.35.
    const struct {
        Vector3 at;
        const char* selected;
    } cases[] = {
        {key, "/Key"},
        {key + Vector3(0.045f, 0, 0), "/Key"},
        {key + Vector3(-0.04f, 0.03f, 0), "/Key"},
        {key + Vector3(0.15f, 0, 0), nullptr},
        // Beside a thing hidden behind the post: the post is what the dot lies on.
        {At("/Behind")->Position() + Vector3(0.05f, 0, 0), nullptr},
    };
    for (const auto& [at, selected] : cases) {
        SCOPED_TRACE(ToString(at - key));
        LookAt(at);
        // The cases share one scene, so the first that expects nothing also shows that the key
        // selected by the case before it is let go.
        EXPECT_EQ(selector->ItemSelected(), selected ? Ref<ISelectable>(Get<TestSelectable>(selected)) : nullptr);
    }
}

TEST_F(HandsTest, UsingAnItemRunsItsInteractionThenTakesItAndARefusedOneStaysWhereItIs) {
    LoadHands(Item("Key", 0, 0.9f) + Item("Locked", 0.6f, 0.7f));
    // Kept as a reference because the item moves below Hand once it is taken, where the path /Key
    // no longer leads to it.
    const Ref<SceneObject> key = At("/Key");
    Get<TestInteractable>("/Key")->reactionSeconds = 0.5f;
    Get<TestInteractable>("/Locked")->conditionMet = false;
    std::vector<std::string> grabbed;
    grabber->OnItemGrabbed.Subscribe(&listener,
                                     [&](Ref<IGrabbable> item) { grabbed.push_back(item->ItemIdentifier()); });

    LookAt("/Locked");
    UseSelected();
    Run(0.5f);
    EXPECT_EQ(Get<TestInteractable>("/Locked")->refusals, 1);
    EXPECT_FALSE(grabber->CarryingItem());
    EXPECT_FALSE(interactor->Grabbing());

    LookAt("/Key");
    UseSelected();
    // Half of the key's 0.5 s reaction has passed after this. The look at Locked and the run that
    // follows carry the time beyond 0.5 s, by which the key must be in the hand although the view
    // has moved on.
    Run(0.25f);
    EXPECT_FALSE(grabber->CarryingItem()) << "its reactions come first";
    LookAt("/Locked");
    Run(0.5f);
    EXPECT_EQ(grabbed, std::vector<std::string>{"Key"}) << "the item current when the command started";
    EXPECT_EQ(grabber->CurrentItem(), key->Find<TestGrabbable>());
    EXPECT_TRUE(key->IsChildOf(*At("/Player/Camera/Hands/Hand")));
    // An item changes its layer while it is held. The next test checks that a drop puts it back on
    // Items.
    EXPECT_EQ(key->GetLayer(), Layer::Named("CameraOverlayItems"));
    EXPECT_FALSE(interactor->Grabbing());
    // Exactly one sound is expected for the whole test, so the refused use must have played none.
    EXPECT_EQ(Resolve<IAudioProvider>().As<RecordingAudio>()->played, std::vector<std::string>{"GrabItemDefault"});
}

TEST_F(HandsTest, TakingAnotherItemDropsTheHeldOneAndDroppingPutsItBackOnTheLevelsLayer) {
    LoadHands(Item("A", 0, 0.9f) + Item("B", 0.6f, 0.7f));
    const Ref<SceneObject> b = At("/B");
    std::vector<std::string> events;
    grabber->OnItemGrabbed.Subscribe(&listener,
                                     [&](Ref<IGrabbable> item) { events.push_back(item->ItemIdentifier()); });
    // The word records whether the hand still reports an item at the moment of the event. In a
    // swap it does, so a listener to OnItemDropped cannot take it that CarryingItem is already
    // false.
    grabber->OnItemDropped.Subscribe(&listener,
                                     [&] { events.push_back(grabber->CarryingItem() ? "dropping" : "dropped"); });

    LookAt("/A");
    UseSelected();
    Run(0.2f);
    LookAt("/B");
    UseSelected();
    Run(0.2f);
    EXPECT_EQ(events, (std::vector<std::string>{"A", "dropping", "B"}));
    EXPECT_EQ(Get<TestGrabbable>("/A")->drops, 1);
    EXPECT_EQ(At("/A")->GetLayer(), Layer::Named("Items"));

    // Two presses of drop make one drop.
    Detach(interactor->DoDropItem({}));
    // Neither command is awaited and no time is run between them, so this one follows directly on
    // the first.
    Detach(interactor->DoDropItem({}));
    Run(0.2f);
    EXPECT_EQ(b->Find<TestGrabbable>()->drops, 1);
    EXPECT_FALSE(grabber->CarryingItem());
    EXPECT_FALSE(b->IsChildOf(*At("/Player")));
    EXPECT_EQ(b->GetLayer(), Layer::Named("Items"));

    events.clear();
    Await(grabber->DropItem({}));
    EXPECT_TRUE(events.empty()) << "an empty hand drops nothing";
}

TEST_F(HandsTest, ConsumingTheHeldItemEmptiesTheHandAndAnItemOnceHeldNoLongerReachesIt) {
    LoadHands(Item("Bread", 0, 0.9f) + Item("Knife", 0.6f, 0.7f));
    const Ref<TestGrabbable> bread = Get<TestGrabbable>("/Bread");
    const Ref<TestGrabbable> knife = Get<TestGrabbable>("/Knife");
    int dropped = 0;
    grabber->OnItemDropped.Subscribe(&listener, [&] { ++dropped; });
    Await(grabber->GrabItem(bread, {}));
    Await(grabber->GrabItem(knife, {}));
    // Taking the knife dropped the bread and raised the event, so the count is cleared before the
    // consuming is measured.
    dropped = 0;
    // The grabber has to let go of an item's events when the item leaves the hand. Otherwise
    // consuming the bread here would empty the hand of the knife.
    bread->Find<TestConsumable>()->Consume(false);
    EXPECT_EQ(grabber->CurrentItem(), knife) << "the bread left the hand before";
    EXPECT_EQ(dropped, 0);

    knife->Find<TestConsumable>()->Consume(false);
    EXPECT_FALSE(grabber->CarryingItem());
    EXPECT_FALSE(knife->Owner().ActiveSelf());
    EXPECT_EQ(dropped, 1);
    grabber->OnConsumeItem();
    EXPECT_EQ(dropped, 2) << "also with an empty hand";

    // A fast grab shows the item in the hand.
    Await(grabber->FastGrabItem(bread, {}));
    EXPECT_TRUE(bread->Owner().ActiveSelf());
    EXPECT_TRUE(grabber->CarryingItem());

    grabber->SetCanGrab(false);
    // Taking another item otherwise drops the held one first. With grabbing off the call has to
    // give up before that step, or the hand would lose the bread and get nothing in return.
    Await(grabber->GrabItem(knife, {}));
    EXPECT_EQ(grabber->CurrentItem(), bread) << "no grab, and no drop, while grabbing is off";

    int droppedBefore = dropped;
    Resolve<IGameRestarter>()->EndGame();
    EXPECT_FALSE(grabber->CarryingItem());
    EXPECT_EQ(dropped, droppedBefore) << "the end of a game empties the hand silently";
}

TEST_F(HandsTest, AGrabThatFailsLeavesNoFlagSetAndTheErrorReachesTheLog) {
    LoadHands(Item("Sticky", 0, 0.9f));
    Get<TestGrabbable>("/Sticky")->failToHand = true;
    LookAt("/Sticky");
    UseSelected();
    Run(0.2f);
    // The command runs detached, so no caller receives the failure; it shows up as one logged
    // error. The Grabbing flag has to be cleared on this path as well.
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_FALSE(interactor->Grabbing());
    EXPECT_FALSE(grabber->CarryingItem());

    // The hands take the next item as usual.
    Get<TestGrabbable>("/Sticky")->failToHand = false;
    // No new look is needed: the failed grab left the item in view, and the selector still offers
    // it.
    UseSelected();
    Run(0.2f);
    EXPECT_TRUE(grabber->CarryingItem());
}

TEST_F(HandsTest, CraftingTakesTheFirstRecipeForThePairInEitherOrderAndConsumesOnlyWhatItUses) {
    // The first two recipes both fit the pair A and B, the first of them in reverse. Getting C and
    // not D therefore shows that the list is searched from the top and that the order within a
    // pair does not matter. The third recipe has one of its inputs as the result, and the fourth
    // names an item that the scene lacks.
    LoadHands(Item("A", 0, 0.9f) + Item("B", 0.6f, 0.7f) + Item("C", 3, 3) + Item("D", -3, 3) + R"(
- name: Recipes
  components:
    - ItemsCrafter:
        craftings:
          - {grabbable1: {type: ItemDataAsset, itemName: B}, grabbable2: {type: ItemDataAsset, itemName: A}, grabbableResult: {type: ItemDataAsset, itemName: C}}
          - {grabbable1: {type: ItemDataAsset, itemName: A}, grabbable2: {type: ItemDataAsset, itemName: B}, grabbableResult: {type: ItemDataAsset, itemName: D}}
          - {grabbable1: {type: ItemDataAsset, itemName: C}, grabbable2: {type: ItemDataAsset, itemName: D}, grabbableResult: {type: ItemDataAsset, itemName: C}}
          - {grabbable1: {type: ItemDataAsset, itemName: A}, grabbable2: {type: ItemDataAsset, itemName: D}, grabbableResult: {type: ItemDataAsset, itemName: Missing}}
)");
    const Ref<ItemsCrafter> crafter = Get<ItemsCrafter>("/Recipes");
    // Switched off first, so that the craft can be seen to switch its result on.
    At("/C")->SetActive(false);

    EXPECT_EQ(crafter->OnCraft(Get<TestGrabbable>("/A"), Get<TestGrabbable>("/B")), Get<TestGrabbable>("/C"));
    EXPECT_TRUE(At("/C")->ActiveSelf());
    EXPECT_TRUE(Get<TestConsumable>("/A")->Consumed());
    EXPECT_FALSE(At("/B")->ActiveSelf());
    EXPECT_FALSE(Get<TestInteractable>("/B")->Enabled());

    // The call passes D and C while the recipe lists C and D. As C is both input and result, D
    // alone is used up.
    EXPECT_EQ(crafter->OnCraft(Get<TestGrabbable>("/D"), Get<TestGrabbable>("/C")), Get<TestGrabbable>("/C"));
    EXPECT_FALSE(Get<TestConsumable>("/C")->Consumed()) << "a result that is an input stays";
    EXPECT_TRUE(Get<TestConsumable>("/D")->Consumed());

    // The first craft consumed A and the second consumed D. With the flags cleared, a failed craft
    // that used up A would show in the check below.
    Get<TestConsumable>("/A")->SetConsumed(false);
    Get<TestConsumable>("/D")->SetConsumed(false);
    EXPECT_FALSE(crafter->OnCraft(Get<TestGrabbable>("/A"), Get<TestGrabbable>("/D"))) << "no such item in play";
    EXPECT_FALSE(Get<TestConsumable>("/A")->Consumed());
    EXPECT_FALSE(crafter->OnCraft(Get<TestGrabbable>("/A"), nullptr));
    EXPECT_FALSE(crafter->OnCraft(Get<TestGrabbable>("/A"), Get<TestGrabbable>("/A")));
    // The three failed calls above, with a missing result, a null and the same item twice, leave
    // exactly this one error between them.
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"No hay resultado para craftear estos 2 objetos"});
}

TEST_F(HandsTest, TheRechargerKeepsTheLastWeaponTakenAfterItIsDropped) {
    LoadHands(Item("Gun", 0, 0.9f, "    - TestWeapon"));
    const auto recharger = player->WeaponsRecharger();
    recharger->RechargeCurrentWeapon();
    // No weapon has been taken yet, so the first call has nothing to recharge and logs one error,
    // which is collected here.
    EXPECT_EQ(TakeErrors().size(), 1u);
    Await(grabber->GrabItem(Get<TestGrabbable>("/Gun"), {}));
    Await(grabber->DropItem({}));
    recharger->RechargeCurrentWeapon();
    EXPECT_EQ(Get<TestWeapon>("/Gun")->recharges, 1);
}

} // namespace
} // namespace Testing
