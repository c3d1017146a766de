#pragma once

#include "app/api/audio.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "interaction/api/items.h"
#include "platform/animation/animator.h"
#include "player/api/hands.h"
#include "player/hands/crafter.h"

namespace Tolbarrows::Game::Player {

class WeaponsRecharger;

/// The hands' animation, which tells when an item reaches the hand and when it leaves it.
class IItemsGrabberAnimator : public virtual Object {
public:
    Event<> OnItemToHand;
    Event<> OnDropItem;

    virtual void DoGrabInstantly(Ref<IGrabbable> itemGrabbable, CancellationToken token) = 0;
    virtual Task<> DoGrabAnimation(Ref<IGrabbable> itemGrabbable, CancellationToken token) = 0;
    virtual Task<> DoDropAnimation(CancellationToken token) = 0;
    virtual void DoIdle() = 0;
    virtual void ShowItem() = 0;
};

class ItemsGrabberAbstractAnimator : public Component, public virtual IItemsGrabberAnimator {
public:
    COMPONENT(ItemsGrabberAbstractAnimator, Component);

    virtual void OnConsumeItem() = 0;
};

/// Arm animations with an override set per item. The item goes to the hand `grabWaitTime` into "Take".
class ItemsGrabberAnimator : public ItemsGrabberAbstractAnimator {
    Ref<::Engine::Animator> animator;
    float grabWaitTime = 0.4f;
    Ref<::Engine::Transform> playerHandTransform;
    Ref<ITimeAdapter> timeAdapter;
    List<Ref<SceneObject>> disableObjectsWhenNoItem;

public:
    COMPONENT(ItemsGrabberAnimator, ItemsGrabberAbstractAnimator, FIELD(animator), FIELD(grabWaitTime),
              FIELD(playerHandTransform), SERVICE(timeAdapter), FIELD(disableObjectsWhenNoItem), OPERATION(GrabItem),
              OPERATION(DropItem), OPERATION(ShowItem));

    void DoGrabInstantly(Ref<IGrabbable> itemGrabbable, CancellationToken token) override;
    Task<> DoGrabAnimation(Ref<IGrabbable> itemGrabbable, CancellationToken token) override;
    Task<> DoDropAnimation(CancellationToken token) override;
    void DoIdle() override;
    void ShowItem() override;
    void OnConsumeItem() override { DoIdle(); }
    /// The moment of the take animation at which the item reaches the hand.
    void GrabItem();
    void DropItem() { OnDropItem(); }
    void OverrideAnimator(Ref<AnimationOverrides> overrider);
    Ref<::Engine::Animator> ArmsAnimator() const { return animator; }

protected:
    void Start() override;

private:
    Ref<AnimationOverrides> animatorOverrideController;
    Shared<AnimationOverrides> ownOverrides;
    Ref<IGrabbable> currentItem;
};

/// Only moves the item into the hand, where it stays visible.
class ItemsGrabberEasyAnimator : public ItemsGrabberAbstractAnimator {
    Ref<::Engine::Transform> playerHandTransform;

public:
    COMPONENT(ItemsGrabberEasyAnimator, ItemsGrabberAbstractAnimator, FIELD(playerHandTransform));

    void DoGrabInstantly(Ref<IGrabbable> itemGrabbable, CancellationToken token) override;
    Task<> DoGrabAnimation(Ref<IGrabbable> itemGrabbable, CancellationToken token) override;
    Task<> DoDropAnimation(CancellationToken token) override;
    void DoIdle() override {}
    void ShowItem() override {}
    void OnConsumeItem() override {}
};

/// The player's hands: one item at most. A held item is drawn on "CameraOverlayItems" and goes back to "Items" when it
/// is dropped. The flags and the animator's subscriptions are undone however a grab or drop ends.
class ItemsGrabber : public Component, public virtual IItemsGrabber {
    Ref<::Engine::Transform> dropItemOriginTransform;
    Ref<ItemsGrabberAbstractAnimator> itemsGrabberAnimator;
    Ref<WeaponsRecharger> weaponRecharger;
    Ref<IAudioProvider> audioProvider;
    Ref<IGameRestarter> gameRestarter;

public:
    COMPONENT(ItemsGrabber, Component, FIELD(dropItemOriginTransform), FIELD(itemsGrabberAnimator),
              FIELD(weaponRecharger), SERVICE(audioProvider), SERVICE(gameRestarter), OPERATION(OnConsumeItem));

    bool CarryingItem() const override { return carryingItem; }
    Ref<IGrabbable> CurrentItem() const override { return currentItem; }
    void SetCurrentItem(Ref<IGrabbable> item) override { currentItem = item; }
    bool CanGrab() const override { return canGrab; }
    void SetCanGrab(bool value) override { canGrab = value; }
    Task<> GrabItem(Ref<IGrabbable> itemGrabbable, CancellationToken token) override;
    Task<> FastGrabItem(Ref<IGrabbable> itemGrabbable, CancellationToken token) override;
    Task<> DropItem(CancellationToken token) override;
    Task<> DropItem() override;
    void OnConsumeItem() override;

protected:
    void Start() override;

private:
    void ItemGrabbedInAnimation(Ref<IGrabbable> item, bool fast, CancellationToken token);
    void DropCurrentItem();
    void EndDrop();
    void ForgetConsumable();
    void HandleEndGame();

    Ref<IItemsGrabberAnimator> animator;
    bool canGrab = true;
    Ref<IGrabbable> currentItem;
    bool grabbing = false;
    bool dropping = false;
    bool carryingItem = false;
    // The consumable whose `OnConsume` empties the hand: only ever that of the item held now.
    Ref<IConsumable> heldConsumable;
};

} // namespace Tolbarrows::Game::Player
