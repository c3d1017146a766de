#pragma once

#include "app/api/cancellation.h"
#include "app/api/item_assets.h"
#include "interaction/api/items.h"
#include "platform/animation/animator.h"
#include "platform/tween/tween.h"
#include "player/api/hands.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Interaction {

/// An item the player can hold. The grabber decides when it is taken and dropped; this moves it, makes it a trigger
/// while held and runs its grab and drop reactions. `Drop` does not look at `canDrop`. Held, the item is in the hand's
/// scene; dropped, it goes back to the scene it came from, or away with it if that scene has gone meanwhile. Still held
/// when the scene it came from unloads, it goes with it.
class Grabbable : public Component, public virtual IGrabbable, public virtual IThrowable {
    Ref<ItemDataAsset> itemAsset;
    Ref<::Engine::Transform> itemTransform;
    Ref<::Engine::Transform> offsetOnGrab;
    float dropForce = 2;
    bool canDrop = true;
    Ref<AnimationOverrides> itemAnimator;
    float itemToHandTime = 0.25f;
    bool grabbing = false;
    Tween toHand;
    Ref<Scene> homeScene;

    void TakeHold(const Ref<::Engine::Transform>& hand);
    /// The pose in the hand; without a grab pose, the hand's own.
    void PlaceInHand();

protected:
    void Awake() override;

public:
    COMPONENT(Grabbable, Component, FIELD(itemAsset), FIELD(itemTransform), FIELD(offsetOnGrab), FIELD(dropForce),
              FIELD(canDrop), FIELD(itemAnimator), FIELD(itemToHandTime));

    Ref<IItemData> ItemData() const override { return itemAsset; }
    std::string ItemIdentifier() const override { return itemAsset ? itemAsset->itemName : "unnamed"; }
    Ref<::Engine::Transform> ItemTransform() const override { return itemTransform; }
    void SetItemTransform(Ref<::Engine::Transform> transform) override { itemTransform = std::move(transform); }
    Ref<::Engine::Transform> OffsetOnGrab() const override { return offsetOnGrab; }
    void SetOffsetOnGrab(Ref<::Engine::Transform> transform) override { offsetOnGrab = std::move(transform); }
    Ref<AnimationOverrides> ItemAnimator() const override { return itemAnimator; }
    void SetItemAnimator(Ref<AnimationOverrides> overrides) { itemAnimator = std::move(overrides); }
    bool CanDrop() const override { return canDrop; }
    bool Grabbing() const override { return grabbing; }
    virtual bool CanGrab() const { return true; }
    Task<> ItemToHand(Ref<::Engine::Transform> hand, bool inactiveOnGrab, CancellationToken token) override;
    void ItemToHandFast(Ref<::Engine::Transform> hand, bool inactiveOnGrab, CancellationToken token) override;
    void Drop(Ref<::Engine::Transform> releasePosition, Vector3 dropDirection) override;
    void Hide() override;
    void Show() override;
};

/// The base of grab reactions.
class OnGrab : public Component, public virtual IOnGrab {
public:
    COMPONENT(OnGrab, Component);
};

/// The base of drop reactions.
class OnDrop : public Component, public virtual IOnDrop {
public:
    COMPONENT(OnDrop, Component);
};

/// The base of reactions to both.
class OnGrabDrop : public Component, public virtual IOnGrab, public virtual IOnDrop {
public:
    COMPONENT(OnGrabDrop, Component);
};

/// Fails its event when the held item is put somewhere by a held-item reaction.
class GrabbableFailCheckableEventOnInteractWith : public Component {
    std::string eventToFailName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(GrabbableFailCheckableEventOnInteractWith, Component, FIELD(eventToFailName),
              SERVICE(checkableEventsProvider), OPERATION(FailEvent));
    void FailEvent() { checkableEventsProvider->GetCheckableEvent(eventToFailName)->Fail(); }
};

/// Bound to an animation event: hands the item to the player.
class GrabGrabbableOnAnimationEvent : public Component {
    Ref<Grabbable> grabbable;
    Ref<IPlayer> player;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(GrabGrabbableOnAnimationEvent, Component, FIELD(grabbable), SERVICE(player), SERVICE(ctProvider),
              OPERATION(GrabGrabbable));
    void GrabGrabbable() { Detach(player->ItemsGrabber()->GrabItem(grabbable, ctProvider->GetToken())); }
};

/// A marker of thrown projectiles; it does nothing.
class GrabbableProjectil : public Component {
public:
    COMPONENT(GrabbableProjectil, Component);
};

} // namespace Tolbarrows::Game::Interaction
