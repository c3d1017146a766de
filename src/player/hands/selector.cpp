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
            float reach = distanceToSelect;
            if (const Ref<ISelectionDistanceModifier> modifier = hit->object->Find<ISelectionDistanceModifier>())
                reach = modifier->CustomSelectionDistance();
            const std::optional<RaycastHit> near = Physics::Raycast(ray, reach, layersToCheck, QueryTriggers::Ignore);
            if (near && near->collider == hit->collider) {
                SelectItem(selectable);
                return;
            }
        }
    }
    UnselectItem();
}

void ItemsSelector::SelectItem(Ref<ISelectable> selectable) {
    selectable->SetLocalizedName(localizationService->GetLocalizedText(selectable->ItemName()));
    if (selectable != itemSelected)
        UnselectItem();
    const Ref<IInteractable> interactable = selectable->Interactable();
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
    itemSelected = nullptr;
    selectable->Unselect();
    OnItemUnselected();
}

void ItemsSelector::Stop() {
    canSelect = false;
    UnselectItem();
}

} // namespace Tolbarrows::Game::Player
