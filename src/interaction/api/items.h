#pragma once

#include "prelude.h"

namespace Engine {
class AnimationOverrides;
}

namespace Tolbarrows::Game::Data {
class IItemData;
}

namespace Tolbarrows::Game::Interaction {

/// An item the player can hold, one at a time. Items are compared by `ItemIdentifier`, the name of their item data.
class IGrabbable : public virtual Object {
public:
    /// It arrived in the hand.
    Event<> OnGrab;
    /// It was released.
    Event<> OnDrop;

    virtual Ref<IItemData> ItemData() const = 0;
    /// "unnamed" without item data.
    virtual std::string ItemIdentifier() const = 0;
    virtual Ref<::Engine::Transform> ItemTransform() const = 0;
    virtual void SetItemTransform(Ref<::Engine::Transform> transform) = 0;
    /// The grab point; the child "GrabTransform" by default.
    virtual Ref<::Engine::Transform> OffsetOnGrab() const = 0;
    virtual void SetOffsetOnGrab(Ref<::Engine::Transform> transform) = 0;
    /// The arm animations of this item; may be empty.
    virtual Ref<AnimationOverrides> ItemAnimator() const = 0;
    virtual bool CanDrop() const = 0;
    /// True while it is held.
    virtual bool Grabbing() const = 0;
    /// Snaps and deactivates it (`inactiveOnGrab`), or moves it into the hand and keeps it visible.
    virtual Task<> ItemToHand(Ref<::Engine::Transform> hand, bool inactiveOnGrab, CancellationToken token) = 0;
    /// Places it at once and deactivates it, whatever `inactiveOnGrab` says.
    virtual void ItemToHandFast(Ref<::Engine::Transform> hand, bool inactiveOnGrab, CancellationToken token) = 0;
    virtual void Drop(Ref<::Engine::Transform> releasePosition, Vector3 dropDirection) = 0;
    /// The player hides with the item, and comes out again.
    virtual void Hide() = 0;
    virtual void Show() = 0;
};

/// Marks a thrown item for the hit detectors, which react to a relative speed above 2 m/s.
class IThrowable : public virtual Object {};

/// Reactions that an item calls synchronously while it is held.
class IOnGrab : public virtual Object {
public:
    virtual void DoOnGrab() = 0;
    virtual void DoOnUpdate() = 0;
    virtual void DoOnHide() = 0;
    virtual void DoOnShow() = 0;
};

class IOnDrop : public virtual Object {
public:
    virtual void DoOnDrop() = 0;
};

/// An item used up once: later calls of `Consume` do nothing.
class IConsumable : public virtual Object {
public:
    Event<> OnConsume;

    virtual bool Consumed() const = 0;
    virtual void SetConsumed(bool consumed) = 0;
    /// Runs the consume reactions, disables the object's interactable and, with `deleteObject`, deactivates it.
    virtual void Consume(bool deleteObject) = 0;
};

class IOnConsume : public virtual Object {
public:
    virtual void DoOnConsume() = 0;
};

/// An item that can be combined with another.
class ICrafteable : public virtual Object {
public:
    Event<> OnCraft;

    virtual void Craft() = 0;
};

class IOnCraft : public virtual Object {
public:
    virtual void DoOnCraft() = 0;
};

/// One content that a fillable vessel accepts.
struct FillItem {
    /// The designer's label; the game does not read it.
    std::string item;
    Color color;
    std::string fillEventName;
    /// Fills of this content since the last `UnFill`.
    int count = 0;

    RECORD(FIELD(item), FIELD(color), FIELD(fillEventName), FIELD(count));
};

/// A vessel that takes named contents. `Fill` must be given one of its fill events.
class IFillable : public virtual Object {
public:
    Event<std::string> OnFill;
    Event<> OnUnFill;

    virtual List<FillItem> FillEvents() const = 0;
    virtual void SetFillEvents(List<FillItem> events) = 0;
    virtual void Fill(std::string fillEventName) = 0;
    /// Clears every content and gives the liquid its start colour back.
    virtual void UnFill() = 0;
    virtual Color StartColor() const = 0;
    virtual Color GetColor() const = 0;
};

class IOnFill : public virtual Object {
public:
    virtual void DoOnFill(std::string eventName) = 0;
};

/// A source of an item to bring into play: a live object from the item spawning, or a fixed scene object.
class IAppearItemSource : public virtual Object {
public:
    virtual Ref<SceneObject> GetItem() = 0;
};

} // namespace Tolbarrows::Game::Interaction
