/*
 * Casts a ray from the camera each frame and keeps at most one item selected. `Update` tries the
 * exact line of sight first, then the wider `NearMiss`, and unselects when neither gives a
 * selectable. Both paths end in `SelectItem`, which goes through `UnselectItem` when the item
 * changes or cannot be used. Casting starts only after `Begin` and ends with `Stop`.
 */
#include "player/hands/selector.h"

#include "interaction/api/interactable.h"
#include "interaction/api/selection.h"
#include "platform/canvas/rect_transform.h"
#include "platform/physics/collider.h"

namespace Tolbarrows::Game::Player {

void ItemsSelector::Awake() {
    if (canvasRoot)
        pointerTransform = canvasRoot->CenterPoint();
}

void ItemsSelector::Update() {
    // Without a canvas centre point `Update` selects nothing. On this early return `lastHit` keeps
    // its old value.
    if (!canSelect || !pointerTransform)
        return;
    const Ray ray{playerCamera->Position(), playerCamera->Forward()};
    // Unlimited in effect: the physics refuses a ray that is not finite, and misses along one of 100 km.
    constexpr float sightLength = 1000;
    const std::optional<RaycastHit> hit = Physics::Raycast(ray, sightLength, layersToCheck, QueryTriggers::Ignore);
    lastHit = hit.value_or(RaycastHit{});
    if (hit && debugMode)
        Log::Info("Hitting " + hit->collider->Owner().Name());
    if (hit && hit->object) {
        if (const Ref<ISelectable> selectable = hit->object->Find<ISelectable>()) {
            // With a reach of 3 from the object's modifier, a hit at 2 m passes. With the default
            // reach of 1 the shorter ray ends before it, and `NearMiss` is tried instead.
            const std::optional<RaycastHit> near =
                Physics::Raycast(ray, ReachOf(*hit->object), layersToCheck, QueryTriggers::Ignore);
            if (near && near->collider == hit->collider) {
                SelectItem(selectable);
                return;
            }
        }
    }
    if (const Ref<ISelectable> passed = NearMiss(ray)) {
        SelectItem(passed);
        return;
    }
    UnselectItem();
}

float ItemsSelector::ReachOf(const SceneObject& object) const {
    if (const Ref<ISelectionDistanceModifier> modifier = object.Find<ISelectionDistanceModifier>())
        return modifier->CustomSelectionDistance();
    return distanceToSelect;
}

Ref<ISelectable> ItemsSelector::NearMiss(const Ray& ray) const {
    if (aimRadius <= 0)
        return nullptr;
    // Far enough for any reach that a thing sets itself.
    constexpr float farthestReach = 10;
    const std::optional<RaycastHit> touched =
        Physics::SphereCast(ray, aimRadius, farthestReach, layersToCheck, QueryTriggers::Ignore);
    if (!touched || !touched->object)
        return nullptr;
    const Ref<ISelectable> selectable = touched->object->Find<ISelectable>();
    if (!selectable || glm::distance(ray.origin, touched->point) > ReachOf(*touched->object))
        return nullptr;
    // In plain view: the line from the eye to where the ball touched meets nothing else first.
    const std::optional<RaycastHit> between =
        Physics::Linecast(ray.origin, touched->point, layersToCheck, QueryTriggers::Ignore);
    // An empty result also counts as plain view, since the line ends right at the touched surface
    // and may not register it.
    if (between && between->object != touched->object)
        return nullptr;
    return selectable;
}

void ItemsSelector::SelectItem(Ref<ISelectable> selectable) {
    selectable->SetLocalizedName(localizationService->GetLocalizedText(selectable->ItemName()));
    if (selectable != itemSelected)
        UnselectItem();
    const Ref<IInteractable> interactable = selectable->Interactable();
    // Checked on each call, so an item that becomes inactive while it is aimed at is dropped on
    // the next frame.
    if (!selectable->IsActive() || (interactable && !interactable->Enabled())) {
        UnselectItem();
        return;
    }
    itemSelected = selectable;
    selectable->Select();
    OnItemSelected(selectable);
}

void ItemsSelector::UnselectItem() {
    if (!itemSelected)
        return;
    const Ref<ISelectable> selectable = itemSelected;
    // Cleared before the callbacks, so a listener that reads `ItemSelected` finds null and a
    // nested call returns at once.
    itemSelected = nullptr;
    selectable->Unselect();
    OnItemUnselected();
}

void ItemsSelector::Stop() {
    canSelect = false;
    UnselectItem();
}

} // namespace Tolbarrows::Game::Player
