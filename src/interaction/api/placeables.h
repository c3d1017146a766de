#pragma once

#include "interaction/api/items.h"

namespace Tolbarrows::Game::Interaction {

/// An item that can sit in a holder. It is `Placed` from the start of its glide into the slot until it is grabbed or
/// consumed, and cannot be selected meanwhile.
class IPlaceable : public virtual Object {
public:
    Event<> OnPlace;
    Event<> OnUnplace;
    /// Consumed while placed: its holder empties itself.
    Event<> OnConsumePlaceable;

    virtual Ref<IGrabbable> Grabbable() const = 0;
    /// May be empty.
    virtual Ref<IConsumable> Consumable() const = 0;
    virtual Ref<::Engine::Transform> PlaceTransform() const = 0;
    virtual void SetPlaceTransform(Ref<::Engine::Transform> transform) = 0;
    /// Its local position in the slot.
    virtual Vector3 PositionOffset() const = 0;
    /// Its local rotation in the slot, in Euler degrees.
    virtual Vector3 RotationOffset() const = 0;
    virtual bool CanPlace() const = 0;
    virtual bool Placed() const = 0;
    /// Marks it placed and glides it into the slot; ends with the glide.
    virtual Task<> ItemToPlace(Ref<::Engine::Transform> placeTransform, float timeToPlace, CancellationToken token) = 0;
};

} // namespace Tolbarrows::Game::Interaction
