/*
 * Tests the markers shown over usable objects, then the player camera's darker mode and the
 * marker's own animation. Levels are written as YAML text; each usable item gets a child trigger,
 * the preview collects the triggers within reach, and a marker is shown if its object is eligible
 * and in sight. Begin starts this work and Stop ends it, while the triggers stay registered until
 * the game ends. Frames are run after each change, because the preview updates over time and not
 * inside the call.
 */
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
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
        // The child's name is built from its owner's, so the item Door has
        // HUDInteractableChild_Door. The result is used unchecked, so the path must be an object
        // that already has its trigger.
        return At(path)->FindChild("HUDInteractableChild_" + At(path)->Name())->Require<IInteractableHUD>();
    }

    Ref<ItemsInteractorPreview> preview;
};

/// An item with a preview marker half a metre above it.
std::string Usable(const std::string& name, Vector3 position, const std::string& extra = "") {
    // The extra text follows the component list, so it can add components at the same indentation
    // or, with less, set a property of the item such as its scale.
    return Item(name, position, "    - AddInteractableHUD: {offset: [0, 0.5, 0]}\n" + extra);
}

TEST_F(PreviewTest, AnObjectGetsOneTriggerOnTheHudLayerThatThePlayersSphereBringsIntoTheSet) {
    // The three items cover three cases: Door lies within the sphere's radius of 3, Far is 10 away
    // but has a distance of its own of 12, and Away has neither.
    LoadPreview(Usable("Door", {0, 1, 2}, "  scale: 2\n") +
                Usable("Far", {10, 1, 0}, "    - AddHudCustomDrawDistance: {customDrawDistance: 12}\n") +
                Usable("Away", {20, 1, 20}));
    Get<ItemsInteractorPreview>("/Preview");
    const Ref<IInteractableHUD> door = TriggerOf("/Door");
    const Ref<SceneObject> object = ObjectOf(door);
    EXPECT_EQ(object->GetLayer(), Layer::Named("HUD"));
    EXPECT_TRUE(object->Require<Rigidbody>()->IsKinematic());
    EXPECT_FALSE(object->Require<BoxCollider>()->IsTrigger());
    // The configured offset of 0.5 is multiplied by the item's scale of 2, which gives the local
    // height of 1.
    EXPECT_THAT(object->LocalPosition(), IsNear(Vector3(0, 1, 0), 1e-3f)) << "the local offset scales with the parent";

    // Switching the component off and on must reuse the trigger; a second one would make the count
    // 4.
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
    // The door is still in the hand and the player can't move, so only the dropped need for an
    // interactable can make the marker eligible.
    player->SetCanMove(false);
    door->SetNeedsInteractable(false);
    EXPECT_TRUE(preview->Eligible(*door)) << "a marker that needs no interactable always may show";

    // The curve runs from 0.2 at the edge of the reach to 1 at no distance: at 1.5 of 3 it gives
    // 0.2 + 0.8 * 0.5 = 0.6. At 5 the share is held at 0 instead of going negative.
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
    // The show is started but not awaited, so Stop meets a marker that has just been put on
    // display.
    Detach(marker->Show({}));

    const Ref<SceneObject> markerObject = marker->Owner();
    preview->Stop();
    EXPECT_TRUE(preview->CurrentInteractableHuds().Empty());
    EXPECT_FALSE(marker->shown) << "not frozen on the HUD into the next life";

    // Stop empties the current set only. Door and Multi keep one registered trigger each, ready
    // for another Begin, until the game ends.
    EXPECT_EQ(preview->AllInteractableHuds().Count(), 2);
    Resolve<IGameRestarter>()->EndGame();
    RunFrames(2);
    EXPECT_TRUE(preview->AllInteractableHuds().Empty());
    EXPECT_FALSE(At("/Door")->FindChild("HUDInteractableChild_Door"));
    // A reference reads as false once its object is destroyed, so the handle taken earlier can
    // prove that the marker is gone.
    EXPECT_FALSE(marker) << "the marker goes with its trigger";
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

TEST_F(PreviewTest, AMarkerShowsOverAnObjectInSightWithTheCurvesOpacityAndHidesBehindAWallOrOffScreen) {
    // The wall stands at 0.8, between the player and the box at 1.5, and starts inactive so that
    // the first part has a clear view.
    LoadPreview(Usable("Box", {0, 1.1f, 1.5f}) + R"(
- name: Wall
  position: [0, 1, 0.8]
  active: false
  components:
    - BoxCollider: {size: [4, 4, 0.1]}
)");
    settings->bools["InteractionPreview"] = true;
    Get<ItemsInteractorPreview>("/Preview");
    preview->Begin();
    RunFrames(3);
    const Ref<IInteractableHUD> box = TriggerOf("/Box");
    const Ref<TestHud> marker = box->Hud().As<TestHud>();
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->shown);
    // Measured from the camera to the trigger, not to the box, because the trigger sits above it
    // and its place decides the opacity.
    const float distance = glm::distance(camera->Position(), box->Transform()->Position());
    EXPECT_NEAR(marker->opacity, 0.2f + 0.8f * (1 - distance / 3), 1e-3f);

    At("/Wall")->SetActive(true);
    RunFrames(2);
    EXPECT_FALSE(marker->shown) << "behind a wall";
    At("/Wall")->SetActive(false);

    // Turned away, the object is behind the camera.
    player->PlayerCamera()->CameraMovement()->SetDesiredRotation(180, 0);
    // SetDesiredRotation only sets the goal; forcing it turns the camera at once, so two frames
    // are enough to see the effect.
    player->PlayerCamera()->CameraMovement()->ForceRotation();
    RunFrames(2);
    EXPECT_FALSE(marker->shown);

    player->PlayerCamera()->CameraMovement()->SetDesiredRotation(0, 0);
    player->PlayerCamera()->CameraMovement()->ForceRotation();
    RunFrames(2);
    EXPECT_TRUE(marker->shown);
    // With the setting off the preview leaves markers as they are instead of hiding them. The
    // disabled box therefore keeps its marker until the setting is on again.
    settings->bools["InteractionPreview"] = false;
    Get<TestInteractable>("/Box")->SetEnabled(false);
    RunFrames(2);
    EXPECT_TRUE(marker->shown) << "with the setting off no marker changes";
    settings->bools["InteractionPreview"] = true;
    RunFrames(2);
    EXPECT_FALSE(marker->shown);
}

TEST_F(PlayerTest, DarkerViewsClearToBlackAndSeeLessFar) {
    LoadLevel("");
    const Ref<Camera> view = player->PlayerCamera()->Camera();
    ASSERT_TRUE(view);
    player->PlayerCamera()->StartCamera();
    EXPECT_EQ(view->clearFlags, CameraClear::Skybox);
    EXPECT_FLOAT_EQ(view->farClipPlane, 300);
    settings->bools["Darker"] = true;
    // The setting is applied when the camera is started, so StartCamera has to run again after the
    // change.
    player->PlayerCamera()->StartCamera();
    EXPECT_EQ(view->clearFlags, CameraClear::SolidColor);
    EXPECT_EQ(view->backgroundColor, Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(view->farClipPlane, 25);

    player->PlayerCamera()->SetRenderItems(false);
    EXPECT_FALSE(Get<Camera>("/Player/Camera/ItemsCamera")->IsEnabled());
}

TEST_F(PlayerTest, AMarkerGrowsInWhenShownShrinksAwayWhenHiddenAndFadesByItsCanvasGroup) {
    LoadLevel(R"(
- name: Hud
  active: false
  components:
    - RectTransform
    - CanvasGroup
    - HUD: {appearDuration: 0.2, disappearDuration: 0.2}
)");
    // Moved under the UI first, since the lookups below use the new path.
    At("/Hud")->SetParent(At("/UI"));
    const Ref<IHUD> hud = At("/UI/Hud")->Require<IHUD>();
    Detach(hud->Show({}));
    // Two frames are far less than the 0.2 seconds of growth, so the scale is caught on its way;
    // the 0.3 seconds after that are enough to finish.
    RunFrames(2);
    EXPECT_LT(At("/UI/Hud")->LocalScale().x, 1) << "it grows from nothing";
    Run(0.3f);
    EXPECT_THAT(At("/UI/Hud")->LocalScale(), IsNear(Vector3(1), 1e-3f));
    hud->SetOpacity(0.4f);
    EXPECT_FLOAT_EQ(At("/UI/Hud")->Require<CanvasGroup>()->Alpha(), 0.4f);
    Await(hud->Hide({}));
    // Hiding ends at a fifth of the full size, not at zero. This 0.2 is a scale and only happens
    // to equal the durations above.
    EXPECT_THAT(At("/UI/Hud")->LocalScale(), IsNear(Vector3(0.2f), 1e-3f));
}

} // namespace
} // namespace Testing
