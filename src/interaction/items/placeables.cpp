/*
 * Moves items between the player's hand and fixed slots and lets other components react to it. A
 * reaction pauses the player's selection, has the held item dropped, waits for its glide into the
 * slot and only then records it in the holder. Item and holder keep separate state: the item knows
 * that it is placed and raises its own place and unplace events, the holder knows which item it
 * stores. The holder listens to the item's consumption but not to its being grabbed, so code that
 * takes an item out must also call EmptyContainer.
 */
#include "interaction/items/placeables.h"

#include "app/api/item_data.h"
#include "interaction/api/interactable_component.h"
#include "interaction/selection/selectable.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"

namespace Tolbarrows::Game::Interaction {

namespace {

/// The placeable of the held item, if it has one.
Ref<IPlaceable> HeldPlaceable(const Ref<IItemsGrabber>& grabber) {
    const Ref<IGrabbable> item = grabber->CurrentItem();
    // Null both for an empty hand and for a held item that cannot be placed, so callers need one
    // test only.
    return item ? ObjectOf(item)->Find<IPlaceable>() : nullptr;
}

/// Drops the held placeable, glides it into the holder's slot and stores it there.
Task<> PlaceHeld(Ref<IItemsGrabber> grabber, Ref<IPlaceable> placeable, Ref<PlaceableContainer> holder,
                 CancellationToken token) {
    grabber->SetCanGrab(false);
    // Runs on every way out, an exception from the drop or the glide included; without it the
    // player could not grab again.
    const ScopeGuard grabbing([grabber] { grabber->SetCanGrab(true); });
    // A drop returns the item to the scene it came from, so it must be over before ItemToPlace
    // parents the item to the slot.
    co_await grabber->DropItem(token);
    co_await placeable->ItemToPlace(holder->ContainerTransform(), holder->TimeToContainer(), token);
    // Reached only after drop and glide have both ended normally; if either throws, the holder's
    // record stays as it was.
    holder->StorePlaceable(placeable);
}

/// Stops the player's selection for a reaction, and begins it again on every way out of it.
class SelectionPause {
public:
    // The selector is fetched once and kept, so Stop and Begin reach the same one.
    explicit SelectionPause(const Ref<IPlayer>& player) : selector(player->ItemsSelector()) {
        if (selector)
            selector->Stop();
    }
    // A copy would begin the selection a second time when it is destroyed.
    SelectionPause(const SelectionPause&) = delete;
    ~SelectionPause() {
        // An exception that leaves a destructor ends the program, so Begin is called inside
        // Guarded.
        Guarded(nullptr, [this] {
            if (selector)
                selector->Begin();
        });
    }

private:
    Ref<IItemsSelector> selector;
};

} // namespace

void Placeable::Awake() {
    // A placeable cannot work without a grabbable and an interactable, so these are required; a
    // consumable is optional.
    grabbable = Owner().Require<IGrabbable>();
    consumable = Find<IConsumable>();
    interactable = Owner().Require<IInteractable>();
    grabbable->OnGrab.Subscribe(this, &Placeable::HandleGrab);
    if (consumable) {
        // Being consumed also ends the stay in the slot, so it shares the grab handler;
        // HandleConsume then passes the news on to the holder.
        consumable->OnConsume.Subscribe(this, &Placeable::HandleGrab);
        consumable->OnConsume.Subscribe(this, &Placeable::HandleConsume);
    }
}

void Placeable::HandleGrab() {
    // Grabs and consumptions of an item that lies outside a slot end here, so OnUnplace is raised
    // once for a stay.
    if (!placed)
        return;
    placed = false;
    interactable->SetEnabled(true);
    OnUnplace();
}

void Placeable::HandleConsume() {
    OnConsumePlaceable();
}

Task<> Placeable::ItemToPlace(Ref<::Engine::Transform> slot, float timeToPlace, CancellationToken token) {
    // The state changes and OnPlace is raised before the glide, so listeners hear of the placing
    // while the item still moves. The holder's own store event follows after the glide.
    placed = true;
    interactable->SetEnabled(false);
    placeTransform = slot;
    OnPlace();
    const Ref<::Engine::Transform> item = grabbable->ItemTransform();
    // The tweens below work in local space, so the slot must be the parent before they start.
    item->SetParent(slot, true);
    // A body left to the physics would be pushed off the path of the tween.
    if (const Ref<Rigidbody> body = item->Find<Rigidbody>())
        body->SetKinematic(true);
    // Join runs the turn beside the move, so a time of 0.5 gives a glide of half a second, not a
    // whole one.
    const Tween glide = Tweens::Sequence()
                            .Append(Tweens::LocalMove(item, positionOffset, timeToPlace))
                            .Join(Tweens::LocalRotate(item, Maths::FromEuler(rotationOffset), timeToPlace));
    co_await AwaitAsync(glide, token);
}

void PlaceableContainer::StorePlaceable(Ref<IPlaceable> placeable) {
    // A holder keeps one record: an item it displaces is no longer its own, and must not stay disabled in the slot
    // nor empty the holder when it is used up.
    if (placeableStored && placeableStored != placeable) {
        placeableStored->OnConsumePlaceable.Unsubscribe(this, &PlaceableContainer::EmptyContainer);
        if (const Ref<IInteractable> displaced = ObjectOf(placeableStored)->Find<IInteractable>())
            displaced->SetEnabled(true);
    }
    placeableStored = placeable;
    if (placeable)
        placeable->OnConsumePlaceable.Subscribe(this, &PlaceableContainer::EmptyContainer);
    // Raised last, so listeners that read PlaceableStored find the new item there.
    OnStorePlaceable(placeable);
}

void PlaceableContainer::EmptyContainer() {
    const Ref<IPlaceable> stored = placeableStored;
    // Raised while the record still stands, so listeners can also read the item from the holder.
    // The local reference keeps it for the unsubscription below.
    OnEmptyContainer(stored);
    if (stored)
        stored->OnConsumePlaceable.Unsubscribe(this, &PlaceableContainer::EmptyContainer);
    placeableStored = nullptr;
}

Task<> PlaceCurrentPlaceableOnInteract::DoOnInteract(CancellationToken token) {
    // Lives in the coroutine's frame, so the pause spans the awaits below. With nothing placeable
    // in the hand, the selection merely stops and begins again.
    const SelectionPause paused(player);
    const Ref<IItemsGrabber> grabber = player->ItemsGrabber();
    if (const Ref<IPlaceable> placeable = HeldPlaceable(grabber))
        co_await PlaceHeld(grabber, placeable, placeableContainer, token);
}

Task<> GetPlacedPlaceableOnInteract::DoOnInteract(CancellationToken token) {
    const SelectionPause paused(player);
    const Ref<IItemsGrabber> grabber = player->ItemsGrabber();
    Ref<IGrabbable> taken;
    if (const Ref<IPlaceable> stored = placeableContainer->PlaceableStored()) {
        taken = stored->Grabbable();
        // Emptied before the held item goes in, so StorePlaceable finds nothing to displace. With
        // A stored and B held, A is remembered, the record cleared, B dropped and stored, and A
        // grabbed last, when the hand is free. A's own placed flag falls only at that grab.
        placeableContainer->EmptyContainer();
    }
    if (const Ref<IPlaceable> placeable = HeldPlaceable(grabber))
        co_await PlaceHeld(grabber, placeable, placeableContainer, token);
    if (taken)
        Detach(grabber->GrabItem(taken, token));
    // The grab is detached, so this delay runs beside it, and it also runs when nothing was taken.
    co_await timeAdapter->Delay(TimeSpan(delay));
}

/// Achieves its event while the placeable sits in a holder.
class AchieveCheckableEventOnPlace final : public Component {
    Ref<Placeable> placeableDefault;
    std::string checkableEventToAchieve;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<IPlaceable> placeable;

    void Awake() override {
        // An assigned placeable goes before the one found from this component; with neither,
        // nothing is subscribed.
        placeable = placeableDefault ? Ref<IPlaceable>(placeableDefault) : Find<IPlaceable>();
        if (!placeable)
            return;
        placeable->OnPlace.Subscribe(this, &AchieveCheckableEventOnPlace::HandlePlace);
        placeable->OnUnplace.Subscribe(this, &AchieveCheckableEventOnPlace::HandleUnplace);
    }
    void HandlePlace() { checkableEventsProvider->GetCheckableEvent(checkableEventToAchieve)->Achieve(); }
    void HandleUnplace() { checkableEventsProvider->GetCheckableEvent(checkableEventToAchieve)->Fail(); }

public:
    COMPONENT(AchieveCheckableEventOnPlace, Component, FIELD(placeableDefault), FIELD(checkableEventToAchieve),
              SERVICE(checkableEventsProvider));
};

/// Names the holder after each item stored in it; emptying it keeps the name.
class ChangeSelectableNameOnPlaceOnContainer final : public Component {
    Ref<Selectable> selectable;
    Ref<PlaceableContainer> placeableContainer;

    void Start() override {
        if (placeableContainer)
            placeableContainer->OnStorePlaceable.Subscribe(this, &ChangeSelectableNameOnPlaceOnContainer::HandleStore);
    }
    // Runs after the glide, because the holder raises its event only then.
    void HandleStore(Ref<IPlaceable> placeable) { selectable->SetItemName(placeable->Grabbable()->ItemData()->Name()); }

public:
    COMPONENT(ChangeSelectableNameOnPlaceOnContainer, Component, FIELD(selectable), FIELD(placeableContainer));
};

/// Uses an interactable, without waiting for it, whenever the holder stores an item.
class InteractInteractableOnPlaceOnContainer final : public Component {
    Ref<Interactable> interactable;
    Ref<PlaceableContainer> placeableContainer;
    Ref<ICancellationTokenProvider> ct;

    void Start() override {
        if (placeableContainer)
            placeableContainer->OnStorePlaceable.Subscribe(this, &InteractInteractableOnPlaceOnContainer::HandleStore);
    }
    void HandleStore(Ref<IPlaceable>) { Detach(interactable->Interact(ct->GetToken())); }

public:
    COMPONENT(InteractInteractableOnPlaceOnContainer, Component, FIELD(interactable), FIELD(placeableContainer),
              SERVICE(ct));
};

/// Uses an interactable, without waiting for it, whenever the holder is emptied.
class InteractInteractableOnUnplaceContainer final : public Component {
    Ref<Interactable> interactable;
    Ref<PlaceableContainer> placeableContainer;
    Ref<ICancellationTokenProvider> ct;

    void Start() override {
        if (placeableContainer)
            placeableContainer->OnEmptyContainer.Subscribe(this, &InteractInteractableOnUnplaceContainer::HandleEmpty);
    }
    // Runs before the holder clears its record and, in a swap, before the held item is placed.
    void HandleEmpty(Ref<IPlaceable>) { Detach(interactable->Interact(ct->GetToken())); }

public:
    COMPONENT(InteractInteractableOnUnplaceContainer, Component, FIELD(interactable), FIELD(placeableContainer),
              SERVICE(ct));
};

} // namespace Tolbarrows::Game::Interaction
