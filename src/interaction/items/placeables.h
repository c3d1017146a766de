#pragma once

#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "interaction/api/interactable.h"
#include "interaction/api/placeables.h"
#include "player/api/hands.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Interaction {

/// An item that sits in a holder's slot until it is grabbed or consumed. Grabbing or consuming it unplaces it, so
/// its interactable is enabled again; the consumable then disables it once more.
class Placeable : public Component, public virtual IPlaceable {
    Vector3 positionOffset{};
    Vector3 rotationOffset{};

    Ref<IGrabbable> grabbable;
    Ref<IConsumable> consumable;
    Ref<IInteractable> interactable;
    Ref<::Engine::Transform> placeTransform;
    bool placed = false;

    void HandleGrab();
    void HandleConsume();

protected:
    void Awake() override;

public:
    COMPONENT(Placeable, Component, FIELD(positionOffset), FIELD(rotationOffset));

    Ref<IGrabbable> Grabbable() const override { return grabbable; }
    Ref<IConsumable> Consumable() const override { return consumable; }
    Ref<::Engine::Transform> PlaceTransform() const override { return placeTransform; }
    void SetPlaceTransform(Ref<::Engine::Transform> transform) override { placeTransform = std::move(transform); }
    Vector3 PositionOffset() const override { return positionOffset; }
    Vector3 RotationOffset() const override { return rotationOffset; }
    bool CanPlace() const override { return CanPlacePlaceable(); }
    bool Placed() const override { return placed; }
    Task<> ItemToPlace(Ref<::Engine::Transform> slot, float timeToPlace, CancellationToken token) override;
    virtual bool CanPlacePlaceable() const { return true; }
};

/// A fixed holder of one placeable, such as a slot in a machine. Storing into an occupied holder replaces its record.
class PlaceableContainer final : public Component {
    Ref<::Engine::Transform> containerTransform;
    float timeToContainer = 0.5f;
    Ref<IPlaceable> placeableStored;

public:
    COMPONENT(PlaceableContainer, Component, FIELD(containerTransform), FIELD(timeToContainer));

    /// After the glide into the slot.
    Event<Ref<IPlaceable>> OnStorePlaceable;
    /// With the item that was stored, or none.
    Event<Ref<IPlaceable>> OnEmptyContainer;

    Ref<IPlaceable> PlaceableStored() const { return placeableStored; }
    void SetPlaceableStored(Ref<IPlaceable> placeable) { placeableStored = std::move(placeable); }
    Ref<::Engine::Transform> ContainerTransform() const { return containerTransform; }
    float TimeToContainer() const { return timeToContainer; }
    void StorePlaceable(Ref<IPlaceable> placeable);
    void EmptyContainer();
};

/// Puts the held placeable into the holder. An item it displaces from the holder's record can be taken again.
class PlaceCurrentPlaceableOnInteract final : public OnInteract {
    Ref<PlaceableContainer> placeableContainer;
    Ref<IPlayer> player;

public:
    COMPONENT(PlaceCurrentPlaceableOnInteract, OnInteract, FIELD(placeableContainer), SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Takes the stored item back, or swaps it for the held placeable; the selection resumes `delay` seconds later.
class GetPlacedPlaceableOnInteract final : public OnInteract {
    Ref<PlaceableContainer> placeableContainer;
    float delay = 1;
    Ref<IPlayer> player;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(GetPlacedPlaceableOnInteract, OnInteract, FIELD(placeableContainer), FIELD(delay), SERVICE(player),
              SERVICE(timeAdapter));
    Task<> DoOnInteract(CancellationToken token) override;
};

} // namespace Tolbarrows::Game::Interaction
