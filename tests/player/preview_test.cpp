#include "platform/physics/rigidbody.h"
#include "player/hands/preview.h"
#include "player/support/player_world.h"

namespace Testing {
namespace {

using Tolbarrows::Game::Player::AddInteractableHUD;
using Tolbarrows::Game::Player::AddMultipleInteractableHUD;
using Tolbarrows::Game::Player::ItemsInteractorPreview;

class PreviewTest : public PlayerTest {
protected:
    void LoadPreview(const std::string& level) {
        LoadLevel(level);
        preview = Get<ItemsInteractorPreview>("/Preview");
        StartLife();
    }

    Ref<IInteractableHUD> TriggerOf(const std::string& path) {
        return At(path)->FindChild("HUDInteractableChild_" + At(path)->Name())->Require<IInteractableHUD>();
    }

    Ref<ItemsInteractorPreview> preview;
};

std::string Usable(const std::string& name, Vector3 position, const std::string& extra = "") {
    return Format(R"(
- name: {0}
  layer: Items
  position: [{1}, {2}, {3}]
  components:
    - BoxCollider: {{size: 0.2}}
    - TestSelectable: {{itemName: item_{0}}}
    - TestInteractable
    - TestGrabbable: {{identifier: {0}}}
    - TestConsumable
    - AddInteractableHUD: {{offset: [0, 0.5, 0]}}
{4})",
                  name, position.x, position.y, position.z, extra);
}

TEST_F(PreviewTest, AnObjectGetsOneTriggerOnTheHudLayerThatThePlayersSphereBringsIntoTheSet) {
    LoadPreview(Usable("Door", {0, 1, 2}, "  scale: 2\n") +
                Usable("Far", {10, 1, 0}, "    - AddHudCustomDrawDistance: {customDrawDistance: 12}\n") +
                Usable("Away", {20, 1, 20}));
    Get<ItemsInteractorPreview>("/Preview");
    const Ref<IInteractableHUD> door = TriggerOf("/Door");
    const Ref<SceneObject> object = ObjectOf(door);
    EXPECT_EQ(object->GetLayer(), Layer::Named("HUD"));
    EXPECT_TRUE(object->Require<Rigidbody>()->IsKinematic());
    EXPECT_FALSE(object->Require<BoxCollider>()->IsTrigger());
    EXPECT_THAT(object->LocalPosition(), IsNear(Vector3(0, 1, 0), 1e-3f)) << "the local offset scales with the parent";

    Get<AddInteractableHUD>("/Door")->EnableComponent(false);
    Get<AddInteractableHUD>("/Door")->EnableComponent(true);
    EXPECT_EQ(preview->AllInteractableHuds().Count(), 3) << "registered once";

    preview->Begin();
    RunFrames(3);
    EXPECT_FLOAT_EQ(preview->PreviewDistance(), 3) << "the sphere's radius";
    const List<Ref<IInteractableHUD>> near = preview->CurrentInteractableHuds();
    EXPECT_TRUE(near.Contains(door));
    EXPECT_TRUE(near.Contains(TriggerOf("/Far"))) << "by its own distance";
    EXPECT_FALSE(near.Contains(TriggerOf("/Away")));

    // Its marker shows only while the object can be used, and not while it is in the hand.
    EXPECT_TRUE(preview->Eligible(*door));
    Get<TestInteractable>("/Door")->SetEnabled(false);
    EXPECT_FALSE(preview->Eligible(*door));
    Get<TestInteractable>("/Door")->SetEnabled(true);
    Await(player->ItemsGrabber()->FastGrabItem(Get<TestGrabbable>("/Door"), {}));
    EXPECT_FALSE(preview->Eligible(*door));
    player->SetCanMove(false);
    door->SetNeedsInteractable(false);
    EXPECT_TRUE(preview->Eligible(*door)) << "a marker that needs no interactable always may show";

    EXPECT_NEAR(preview->OpacityAt(*door, 1.5f), 0.6f, 1e-4f);
    EXPECT_NEAR(preview->OpacityAt(*door, 5), 0.2f, 1e-4f) << "beyond the reach, the curve's start";
}

TEST_F(PreviewTest, StopHidesTheMarkersOnDisplayAndTheEndOfAGameDestroysEveryTrigger) {
    LoadPreview(Usable("Door", {0, 1, 2}) + "- name: Multi\n  components:\n    - AddMultipleInteractableHUD\n");
    Get<ItemsInteractorPreview>("/Preview");
    preview->Begin();
    RunFrames(3);
    ASSERT_FALSE(preview->CurrentInteractableHuds().Empty());
    const Ref<TestHud> marker = preview->CurrentInteractableHuds()[0]->Hud().As<TestHud>();
    ASSERT_TRUE(marker);
    Detach(marker->Show({}));

    const Ref<SceneObject> markerObject = marker->Owner();
    preview->Stop();
    EXPECT_TRUE(preview->CurrentInteractableHuds().Empty());
    EXPECT_FALSE(marker->shown) << "not frozen on the HUD into the next life";

    EXPECT_EQ(preview->AllInteractableHuds().Count(), 2);
    Resolve<IGameRestarter>()->EndGame();
    RunFrames(2);
    EXPECT_TRUE(preview->AllInteractableHuds().Empty());
    EXPECT_FALSE(At("/Door")->FindChild("HUDInteractableChild_Door"));
    EXPECT_FALSE(marker) << "the marker goes with its trigger";
}

} // namespace
} // namespace Testing
