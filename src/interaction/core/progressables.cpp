/*
 * Turns a place's item spawn into a progress report, and prepares the place awaited next when the
 * sequence announces a find. The two listener components work on that announcement, which comes
 * once the next place is already switched on and awaited. The id they receive is a position in the
 * drawn order, not in the designer's list.
 */
#include "interaction/core/progressables.h"
#include "platform/render/renderer.h"

namespace Tolbarrows::Game::Interaction {

void InteractableProgressableOnAppearItem::Initialize() {
    source->OnSpawnItem.Subscribe(this, &InteractableProgressableOnAppearItem::OnSpawnItem);
}

void InteractableProgressableOnAppearItem::OnSpawnItem(Ref<SceneObject> item, CancellationToken) {
    Log::Info("On Spawn Item on ProgressableAppearItem");
    // A place reports once.
    source->OnSpawnItem.UnsubscribeAll(this);
    OnProgressEvent(item);
}

void InteractablesProgressableSourceOnSpawnItem::Initialize() {
    List<Ref<IInteractableProgressable<Ref<SceneObject>>>> places;
    // The groups handed on point at the elements of the member list itself, so adding to or
    // replacing that list afterwards would leave them dangling.
    for (InteractableProgressableOnAppearItem& place : interactableProgressableOnAppearItems)
        places.Add(&place);
    SetProgressableInteractables(places);
    Log::Info("Initialize Source Overrided");
    // The draw takes its candidates from the list set above, so it has to come last.
    InteractablesProgressableSource::Initialize();
}

void InteractablesProgressableEventChangeMeshOnSpawnItem::Awake() {
    if (progressable)
        progressable->OnSpawnItem.Subscribe(this, &InteractablesProgressableEventChangeMeshOnSpawnItem::ChangeMesh);
}

void InteractablesProgressableEventChangeMeshOnSpawnItem::OnDestroy() {
    if (progressable)
        progressable->OnSpawnItem.UnsubscribeAll(this);
}

void InteractablesProgressableEventChangeMeshOnSpawnItem::ChangeMesh(Ref<SceneObject> item, int id) {
    const auto place = progressable->SpawnSource()->GetInteractableFromSelectedGroupByID(id);
    // The first find arrives with id 1 and takes the mesh of the second place drawn. The cast
    // gives null for an empty place as well as for another kind of group.
    const auto* record = dynamic_cast<const InteractableProgressableOnAppearItem*>(place.Get());
    const Ref<MeshRenderer> renderer = item ? item->FindInChildren<MeshRenderer>(true) : Ref<MeshRenderer>();
    if (!record || !renderer) {
        Log::Warning((item ? item->Path() : std::string("An empty find")) +
                     " has no mesh to take the next place's shape");
        return;
    }
    renderer->SetMesh(record->GetMesh());
}

void InteractablesProgressableEventUpdateNextItemAssetOnSpawnItem::Awake() {
    if (progressable)
        progressable->OnSpawnItem.Subscribe(
            this, &InteractablesProgressableEventUpdateNextItemAssetOnSpawnItem::UpdateNextItem);
}

void InteractablesProgressableEventUpdateNextItemAssetOnSpawnItem::OnDestroy() {
    if (progressable)
        progressable->OnSpawnItem.UnsubscribeAll(this);
}

void InteractablesProgressableEventUpdateNextItemAssetOnSpawnItem::UpdateNextItem(Ref<SceneObject>, int id) {
    const auto place = progressable->SpawnSource()->GetInteractableFromSelectedGroupByID(id);
    const auto* record = dynamic_cast<const InteractableProgressableOnAppearItem*>(place.Get());
    if (!record)
        return;
    // `hiddenItems` follows the order of finding: entry 2 goes to whichever place was drawn third.
    if (id >= hiddenItems.Count()) {
        Log::Error(Owner().Path() + " has no hidden item for place " + std::to_string(id));
        return;
    }
    record->Source()->SetGrabbableItem(hiddenItems[id]);
}

} // namespace Tolbarrows::Game::Interaction
