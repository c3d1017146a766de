/*
 * Shows HUD markers over nearby objects and fades them with distance. The Add components create a
 * trigger object for what they mark; its InteractableHUD registers with the preview, which gives
 * it a marker and listens to its zone events. Those events keep the set of triggers in reach, and
 * Update walks that set, projects each trigger onto the canvas and shows or hides its marker.
 * Begin has to run before markers are updated, Stop clears the set, and the end of the game
 * destroys the triggers as well.
 */
#include "player/hands/preview.h"

#include "interaction/api/interactable.h"
#include "interaction/api/items.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace Tolbarrows::Game::Player {

void ItemsInteractorPreview::Start() {
    playerCamera = player->PlayerCamera();
    gameRestarter->OnEndGame.Subscribe(this, &ItemsInteractorPreview::HandleEndGame);
    SetPreviewDistance(defaultPreviewDistance);
}

void ItemsInteractorPreview::AddNewInteractable(Ref<IInteractableHUD> interactableHUD, Ref<Sprite> icon) {
    allInteractableHuds.Add(interactableHUD);
    interactableHUD->OnEnterInteractZone.Subscribe(this, &ItemsInteractorPreview::HandleEnterZone);
    interactableHUD->OnExitInteractZone.Subscribe(this, &ItemsInteractorPreview::HandleExitZone);
    // A trigger that already has a marker keeps it, so registering again does not make a second
    // one.
    if (!interactableHUD->Hud())
        interactableHUD->SetHUD(CreateHud(icon ? icon : defaultIcon));
}

// Takes the trigger off the two lists only; its marker is destroyed in InteractableHUD::OnDestroy.
void ItemsInteractorPreview::RemoveInteractable(Ref<IInteractableHUD> interactableHUD) {
    currentInteractableHuds.Remove(interactableHUD);
    allInteractableHuds.Remove(interactableHUD);
}

Ref<IHUD> ItemsInteractorPreview::CreateHud(Ref<Sprite> icon) {
    if (!hudTemplate)
        return nullptr;
    const Ref<Image> huds = canvasRoot->HudsImage();
    const Ref<SceneObject> marker =
        container->Instantiate(hudTemplate, huds ? Ref<SceneObject>(huds->Owner()) : nullptr);
    marker->SetLocalPosition({});
    // Starts inactive; HUD::ShowTween switches it on.
    marker->SetActive(false);
    const Ref<IHUD> hud = marker->FindInChildren<IHUD>(true);
    if (hud && hud->Icon())
        hud->Icon()->SetSprite(icon);
    return hud;
}

// The detector's radius is the distance in force; the default applies while no detector has been
// found.
float ItemsInteractorPreview::PreviewDistance() const {
    return detectionCollider ? detectionCollider->Radius() : defaultPreviewDistance;
}

void ItemsInteractorPreview::SetPreviewDistance(float distance) {
    if (detectionCollider)
        detectionCollider->SetRadius(distance);
}

void ItemsInteractorPreview::Begin() {
    canPreview = true;
    const Ref<SceneObject> detector =
        player->PlayerMovement()->CharacterController()->Owner().FindChild("InteractableHudsDetector");
    detectionCollider = detector ? detector->Find<SphereCollider>() : nullptr;
}

void ItemsInteractorPreview::Stop() {
    canPreview = false;
    // Markers on display would stay frozen on the HUD into the next life.
    for (const Ref<IInteractableHUD>& trigger : currentInteractableHuds)
        if (const Ref<IHUD> hud = trigger->Hud())
            Detach(hud->Hide(ctProvider->GetToken()));
    currentInteractableHuds.Clear();
}

void ItemsInteractorPreview::HandleEnterZone(Ref<IInteractableHUD> hud) {
    // Repeated enter events for a trigger already in the set are dropped, so OnAddInteractable is
    // raised once per stay.
    if (currentInteractableHuds.Contains(hud))
        return;
    currentInteractableHuds.Add(hud);
    OnAddInteractable(hud);
}

void ItemsInteractorPreview::HandleExitZone(Ref<IInteractableHUD> hud) {
    if (!currentInteractableHuds.Contains(hud))
        return;
    // Hidden here because Update no longer visits the trigger once it has left the set.
    if (const Ref<IHUD> marker = hud->Hud())
        Detach(marker->Hide(ctProvider->GetToken()));
    currentInteractableHuds.Remove(hud);
    OnRemoveInteractable(hud);
}

void ItemsInteractorPreview::Update() {
    if (!canPreview || !settings->GetBoolProperty("InteractionPreview"))
        return;
    const Ref<::Engine::Camera> camera = playerCamera ? playerCamera->Camera() : nullptr;
    if (!camera)
        return;
    const CancellationToken token = ctProvider->GetToken();
    // A copy, so that a zone event raised by a marker of the walk cannot change the set under it.
    for (const Ref<IInteractableHUD>& trigger : List<Ref<IInteractableHUD>>(currentInteractableHuds)) {
        const Ref<IHUD> hud = trigger->Hud();
        if (!hud)
            continue;
        const Vector3 position = trigger->Transform()->Position();
        const Vector3 screen = camera->WorldToScreenPoint(position);
        const Vector3 viewport = camera->ScreenToViewportPoint(screen);
        // Keeps the inner 90 percent of each axis: on a view 1000 pixels wide, x from 50 to 950.
        // The depth test is needed because a point behind the camera can project into the same
        // range.
        const bool onScreen =
            viewport.x > 0.05f && viewport.x < 0.95f && viewport.y > 0.05f && viewport.y < 0.95f && viewport.z >= 0;
        const std::optional<Vector3> point = onScreen ? CanvasPoint({screen.x, screen.y}) : std::nullopt;
        // InSight comes last, so the linecast runs only for an eligible trigger that has a canvas
        // point.
        if (!Eligible(*trigger) || !point || !InSight(*trigger)) {
            Detach(hud->Hide(token));
            continue;
        }
        Detach(hud->Show(token));
        hud->Transform()->SetPosition(*point);
        hud->SetOpacity(OpacityAt(*trigger, glm::distance(playerCamera->Transform()->Position(), position)));
    }
}

std::optional<Vector3> ItemsInteractorPreview::CanvasPoint(Vector2 screen) const {
    const Ref<Canvas> canvas = canvasRoot->Canvas();
    const Ref<RectTransform> rectangle = canvas ? canvas->Owner().Find<RectTransform>() : nullptr;
    if (!rectangle)
        return std::nullopt;
    // The rectangle belongs to the canvas's own object, so that object's transform turns the local
    // point back into a world position in the canvas plane.
    return canvas->Owner().TransformPoint(Vector3(rectangle->ScreenToLocal(screen), 0));
}

bool ItemsInteractorPreview::InSight(const IInteractableHUD& trigger) const {
    const std::optional<RaycastHit> hit =
        Physics::Linecast(playerCamera->Transform()->Position(), trigger.Transform()->Position(), checkCollisionLayer,
                          QueryTriggers::Ignore);
    // A clear line ends on the trigger's own solid box, so no hit at all means that the box was
    // not reached and counts as out of sight.
    if (!hit)
        return false;
    if (hit->collider == trigger.Collider())
        return true;
    // A trigger may sit inside its object, so a hit on one of the selectable's colliders counts as
    // sight of it.
    const Ref<ISelectable> selectable = trigger.Selectable();
    return selectable && selectable->Collider().Contains(hit->collider);
}

bool ItemsInteractorPreview::Eligible(const IInteractableHUD& trigger) const {
    // Triggers that need no interactable skip the remaining tests, including Enabled and the
    // player's freedom to look and move.
    if (!trigger.NeedsInteractable())
        return true;
    if (!trigger.Enabled() || !player->CanLook() || !player->CanMove())
        return false;
    const Ref<ISelectable> selectable = trigger.Selectable();
    if (!selectable || !selectable->IsActive())
        return false;
    const Ref<IInteractable> interactable = selectable->Interactable();
    if (!interactable || !interactable->Enabled())
        return false;
    if (const Ref<IGrabbable> grabbable = selectable->Grabbable()) {
        const Ref<IItemsGrabber> hands = player->ItemsGrabber();
        if (hands->CarryingItem() && hands->CurrentItem() == grabbable)
            return false;
    }
    const Ref<IConsumable> consumable = selectable->Consumable();
    return !consumable || !consumable->Consumed();
}

float ItemsInteractorPreview::OpacityAt(const IInteractableHUD& trigger, float distance) const {
    float reach = PreviewDistance();
    if (const Ref<InteractableHudCustomDrawDistance> custom =
            trigger.Transform()->Find<InteractableHudCustomDrawDistance>())
        reach = custom->CustomDrawDistance();
    // Nearness runs from 1 at the camera to 0 at the reach: distance 2 with reach 8 gives 0.75,
    // while distance 10 gives -0.25 and is clamped to 0. The curve turns that value into the
    // opacity.
    return opacityByDistance.Evaluate(Maths::Clamp01(1 - distance / reach));
}

void ItemsInteractorPreview::HandleEndGame() {
    Stop();
    // Backwards, because RemoveAt shifts the entries behind the index. Each trigger leaves the
    // list before Destroy, so RemoveInteractable, called from OnDestroy, no longer finds it there.
    for (int index = allInteractableHuds.Count() - 1; index >= 0; --index) {
        const Ref<IInteractableHUD> trigger = allInteractableHuds[index];
        trigger->OnEnterInteractZone.UnsubscribeAll(this);
        trigger->OnExitInteractZone.UnsubscribeAll(this);
        allInteractableHuds.RemoveAt(index);
        if (const Ref<SceneObject> object = ObjectOf(trigger))
            object->Destroy();
    }
    allInteractableHuds = {};
    currentInteractableHuds = {};
}

void InteractableHUD::Initialize(Ref<IItemsInteractorPreview> itemsPreview, Ref<Sprite> iconSprite,
                                 Ref<ISelectable> selected, bool localOffset, Vector3 offset, bool displayHUDSinceStart,
                                 bool needsInteraction) {
    icon = iconSprite;
    interactionPreview = itemsPreview;
    selectable = selected;
    needsInteractable = needsInteraction;
    previewEnabled = displayHUDSinceStart;
    interactableTransform = Owner();
    // Reset first so that the offset counts from the parent's position. A world offset of (0, 1,
    // 0) then puts the trigger one unit above the parent, however the parent is turned.
    Owner().SetLocalPosition({});
    if (localOffset)
        Owner().SetLocalPosition(Owner().LocalPosition() + Owner().TransformDirection(offset * Owner().WorldScale()));
    else
        Owner().SetPosition(Owner().Position() + offset);
    Owner().SetLayer(Layer::Named("HUD"));
    col = Find<::Engine::Collider>();
    // Registered last, when position, layer and fields are set, because AddNewInteractable uses
    // this object at once.
    interactionPreview->AddNewInteractable(this, icon);
}

void InteractableHUD::SetSprite(Ref<Sprite> sprite, Ref<IItemsInteractorPreview> itemsPreview) {
    icon = sprite;
    // With a marker present only its icon changes. Without one, the trigger is registered anew so
    // that CreateHud is tried again with this sprite.
    if (hud) {
        if (hud->Icon())
            hud->Icon()->SetSprite(sprite);
        return;
    }
    itemsPreview->RemoveInteractable(this);
    itemsPreview->AddNewInteractable(this, sprite);
}

void InteractableHUD::OnDestroy() {
    if (interactionPreview)
        interactionPreview->RemoveInteractable(this);
    if (const Ref<SceneObject> marker = ObjectOf(hud))
        marker->Destroy();
}

void InteractableHudCustomDrawDistance::Initialize(float distance, Ref<::Engine::Transform> player) {
    customDrawDistance = distance;
    playerTransform = player;
    myInteractableHUD = Find<IInteractableHUD>();
}

// Opens and closes the zone by the player's distance. The comparison is strict: with a custom
// distance of 5, a player at 4.9 is inside and one at exactly 5 is outside.
void InteractableHudCustomDrawDistance::Update() {
    if (!myInteractableHUD || !playerTransform)
        return;
    if (customDrawDistance > glm::distance(playerTransform->Position(), Owner().Position()))
        myInteractableHUD->ForceEnterInteractionZone();
    else
        myInteractableHUD->ForceExitInteractionZone();
}

namespace {

/// A trigger object with its kinematic body and a solid box, so that the preview's line of sight can hit it.
Ref<InteractableHUD> MakeTrigger(const SceneObject& marked, Vector3 size, Ref<SceneObject> parent) {
    const Ref<SceneObject> object = SceneObject::Create("HUDInteractableChild_" + marked.Name(), parent);
    const Ref<Rigidbody> body = object->Add<Rigidbody>();
    body->SetKinematic(true);
    object->Add<BoxCollider>()->SetSize(size);
    return object->Add<InteractableHUD>();
}

} // namespace

void AddInteractableHUD::OnEnable() {
    // OnEnable runs at each activation; the flag keeps a second trigger from being made.
    if (initialized)
        return;
    initialized = true;
    const Ref<SceneObject> parent = addInteractableHUDParent ? addInteractableHUDParent : Ref<SceneObject>(Owner());
    interactableHUD = MakeTrigger(Owner(), colliderSize, parent);
    // Goes on the trigger's own object, where it looks for its InteractableHUD and where OpacityAt
    // looks for the custom reach.
    if (const Ref<AddHudCustomDrawDistance> custom = Find<AddHudCustomDrawDistance>())
        interactableHUD->Owner().Add<InteractableHudCustomDrawDistance>()->Initialize(
            custom->CustomDrawDistance(), player->PlayerMovement()->CharacterController()->Owner());
    interactableHUD->Initialize(itemsInteractorPreview, icon, Find<ISelectable>(), localOffset, offset,
                                displayHUDSinceStart, needsInteractable);
}

void AddInteractableHUD::SetSprite(Ref<Sprite> sprite) {
    if (interactableHUD)
        interactableHUD->SetSprite(sprite, itemsInteractorPreview);
}

void AddMultipleInteractableHUD::Awake() {
    interactablesHUD.Clear();
    // With no parents listed, one trigger is placed on this object itself. Its null icon makes the
    // preview use defaultIcon.
    if (multipleHudParents.Empty()) {
        const Ref<InteractableHUD> trigger = MakeTrigger(Owner(), Vector3(0.1f), Owner());
        trigger->Initialize(itemsInteractorPreview, nullptr, Find<ISelectable>(), localOffset, {}, true,
                            needsInteractable);
        interactablesHUD.Add(trigger);
        return;
    }
    for (const ParentOffset& entry : multipleHudParents) {
        const Ref<InteractableHUD> trigger = MakeTrigger(Owner(), Vector3(0.1f), entry.ParentTransform);
        trigger->Initialize(itemsInteractorPreview, sprite, Find<ISelectable>(), localOffset, entry.Offset, true,
                            needsInteractable);
        interactablesHUD.Add(trigger);
    }
}

void AddMultipleInteractableHUD::SetSprite(Ref<Sprite> value) {
    // Stored so that a sprite set before Awake is used when the listed parents get their triggers.
    sprite = value;
    for (const Ref<InteractableHUD>& trigger : interactablesHUD)
        trigger->SetSprite(value, itemsInteractorPreview);
}

} // namespace Tolbarrows::Game::Player
