/*
 * Runs the selected state of an object. `Select` and `Unselect` act only on a change; they then
 * raise the event, detach the object's `IOnSelect` reactions and call the item hooks that
 * subclasses override. Dropping the object makes it inactive for a short wait.
 */
#include "interaction/selection/selectable.h"

#include "interaction/api/interactable.h"
#include "interaction/api/items.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"

namespace Tolbarrows::Game::Interaction {

void Selectable::Awake() {
    mTransform = &Owner();
    interactable = Find<IInteractable>();
    grabbable = Find<IGrabbable>();
    consumable = Find<IConsumable>();
    // Configured colliders win; the search through the children is only the fallback.
    if (colliders.Count() > 0)
        return;
    colliders = FindAllInChildren<::Engine::Collider>();
    if (colliders.Count() == 0)
        Log::Warning("El selectable " + Owner().Name() + " no tiene colliders");
}

bool Selectable::IsActive() const {
    return Owner().ActiveSelf() && canBeSelected;
}

void Selectable::Select() {
    if (Selected())
        return;
    // Set before anyone is told, so a nested `Select` returns at once.
    SetSelected(true);
    OnSelect();
    for (const Ref<IOnSelect>& reaction : FindAll<IOnSelect>())
        Detach(reaction->DoOnSelect(ctProvider->GetToken()));
    ItemResponseToSelect();
}

void Selectable::Unselect() {
    if (!Selected())
        return;
    // Reactions start while the object still counts as selected; `OnUnselect` listeners already
    // find it unselected.
    for (const Ref<IOnSelect>& reaction : FindAll<IOnSelect>())
        Detach(reaction->DoOnUnselect(ctProvider->GetToken()));
    SetSelected(false);
    OnUnselect();
    ItemResponseToUnselect();
    if (interactable)
        interactable->StopInteraction();
}

void Selectable::DoOnDrop() {
    Detach(BlockAfterDrop());
}

Task<> Selectable::BlockAfterDrop() {
    // `IsActive` answers false until the wait is over.
    canBeSelected = false;
    co_await timeAdapter->Delay(500, ctProvider->GetToken());
    canBeSelected = true;
}

void SelectableChangeMaterial::ItemResponseToSelect() {
    itemRenderer->SetSharedMaterial(highlightMaterial);
}

void SelectableChangeMaterial::ItemResponseToUnselect() {
    itemRenderer->SetSharedMaterial(defaultMaterial);
}

void SelectableWithOutline::ItemResponseToSelect() {
    Log::Info("Outline");
}

void SelectableWithOutline::ItemResponseToUnselect() {
    Log::Info("Not outline");
}

} // namespace Tolbarrows::Game::Interaction
