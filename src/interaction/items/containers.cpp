/*
 * Tracks which grabbable items lie in a trigger volume, and hands out items with an announcement
 * that other components act on. Trigger contacts go from GrabbablesDetector to GrabbablesContainer
 * through the detector's events, and the container also listens to the player's grabber. On the
 * other path, AppearItemAssetSource::GetItem raises OnSpawnItem, which the components at the end
 * use to grab the item or change its mesh.
 */
#include "interaction/items/containers.h"

#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace Tolbarrows::Game::Interaction {

namespace {

// Searches from the collider's object through its parents, since the collider may sit on a child
// of the item.
Ref<IGrabbable> GrabbableOf(Collider& collider) {
    return collider.Owner().FindInParent<IGrabbable>();
}

} // namespace

void GrabbablesDetector::OnTriggerEnter(Collider& other) {
    const Ref<IGrabbable> grabbable = GrabbableOf(other);
    Log::Info("On Trigger enter " + other.Owner().Name() + " - grabbables detector");
    if (!grabbable)
        return;
    Log::Info("On Trigger enter GRABBABLE " + other.Owner().Name() + " - grabbables detector");
    OnDetectObject(grabbable);
}

void GrabbablesDetector::OnTriggerExit(Collider& other) {
    const Ref<IGrabbable> grabbable = GrabbableOf(other);
    Log::Info("On Trigger exit grabbables detector");
    if (grabbable)
        OnUndetectObject(grabbable);
}

// Needs the detector and the player in place, as both are used here without a check.
void GrabbablesContainer::Awake() {
    objects = {};
    itemsGrabber = player->ItemsGrabber();
    detector->OnObjectDetected.Subscribe(this, &GrabbablesContainer::HandleDetected);
    detector->OnObjectUndetected.Subscribe(this, &GrabbablesContainer::HandleUndetected);
    itemsGrabber->OnItemGrabbed.Subscribe(this, &GrabbablesContainer::HandleGrabbed);
}

void GrabbablesContainer::HandleDetected(Ref<IGrabbable> item) {
    Log::Info("On Detect Grabbable en Grabbables Container");
    // An item with two colliders is reported twice on entering; this check keeps it to one entry
    // and one OnAddedItem.
    if (!objects.Contains(item))
        Add(item);
}

void GrabbablesContainer::HandleUndetected(Ref<IGrabbable> item) {
    Log::Info("On UNDetect Grabbable en Grabbables Container");
    if (objects.Contains(item))
        Remove(item);
}

// Covers an item taken by hand while still inside the volume. When its collider leaves later,
// HandleUndetected no longer finds it, so the removal is not announced twice.
void GrabbablesContainer::HandleGrabbed(Ref<IGrabbable> item) {
    if (objects.Contains(item))
        Remove(item);
}

// Makes no duplicate check of its own; HandleDetected does that, and a direct caller must do the
// same.
void GrabbablesContainer::Add(Ref<IGrabbable> item) {
    Log::Info("Add grabbable " + item->ItemIdentifier());
    objects.Add(item);
    OnAddedItem(item);
}

// Announces the removal without looking whether the item was listed, so callers check Contains
// first.
void GrabbablesContainer::Remove(Ref<IGrabbable> item) {
    Log::Info("Remove grabbable " + item->ItemIdentifier());
    objects.Remove(item);
    OnRemovedItem(item);
}

Ref<SceneObject> AppearItemAssetSource::GetItem() {
    if (!appearItemAsset)
        return nullptr;
    // Either flag is enough to ask for an activated item; the request is for an inactive one only
    // when both are false.
    const bool activated = alreadyInScene || getItemActivated;
    const Ref<SceneObject> item =
        itemsFacade->GetGameplayItem(appearItemAsset->itemName, activated, includeActiveInstancesOfItem);
    // Listeners take the item as given; with none there is nothing to announce.
    if (item)
        OnSpawnItem(item, ctProvider->GetToken());
    return item;
}

/// Puts each spawned item straight into the player's hand.
class GrabGrabbableOnSpawn : public Component {
    Ref<IPlayer> player;
    Ref<AppearItemSource> source;

    void Awake() override {
        source = Find<AppearItemSource>();
        source->OnSpawnItem.Subscribe(this, &GrabGrabbableOnSpawn::HandleSpawn);
    }
    // Awaits the grab in its own task, which GetItem does not wait for, so the item may be
    // returned before it is in the hand. Items without an IGrabbable are passed over.
    Task<> HandleSpawn(Ref<SceneObject> item, CancellationToken token) {
        if (const Ref<IGrabbable> grabbable = item->Find<IGrabbable>())
            co_await player->ItemsGrabber()->GrabItem(grabbable, token);
    }

public:
    COMPONENT(GrabGrabbableOnSpawn, Component, SERVICE(player));
};

// Swaps the mesh of each spawned item, using a renderer found through FindInChildren; an item
// without one is left unchanged.
class ChangeMeshOfItemOnSpawn : public Component {
    Ref<Mesh> meshToApply;
    Ref<AppearItemSource> appearItemSource;

    void Awake() override {
        appearItemSource = Find<AppearItemSource>();
        appearItemSource->OnSpawnItem.Subscribe(this, &ChangeMeshOfItemOnSpawn::HandleSpawn);
    }
    void HandleSpawn(Ref<SceneObject> item, CancellationToken) {
        if (const Ref<MeshRenderer> renderer = item->FindInChildren<MeshRenderer>())
            renderer->SetMesh(meshToApply);
    }

public:
    COMPONENT(ChangeMeshOfItemOnSpawn, Component, FIELD(meshToApply));
};

} // namespace Tolbarrows::Game::Interaction
