/*
 * Carries an item through its stay in the hand: the grabber holds the state, and an animator
 * decides when the item arrives and leaves. An animated grab or drop subscribes to the animator's
 * event, awaits the animation and lets the handler take or release the item; the fast grab and the
 * tokenless drop do so directly. An animator therefore has to raise OnItemToHand during a grab and
 * OnDropItem during a drop, or the item would not be registered or released.
 */
#include "player/hands/grabber.h"

#include "app/api/scene_helpers.h"
#include "interaction/api/weapons.h"

namespace Tolbarrows::Game::Player {

namespace {

void ChangeLayers(const Ref<IGrabbable>& item, std::string layerName) {
    if (const Ref<::Engine::Transform> object = item->ItemTransform())
        LayerUtils::ChangeLayers(object, std::move(layerName));
}

} // namespace

void ItemsGrabber::Start() {
    animator = itemsGrabberAnimator;
    if (gameRestarter)
        gameRestarter->OnEndGame.Subscribe(this, &ItemsGrabber::HandleEndGame);
}

// Common end of both kinds of grab. OnItemGrabbed is raised last, so listeners find the hand,
// consumable and weapon already updated.
void ItemsGrabber::ItemGrabbedInAnimation(Ref<IGrabbable> item, bool fast, CancellationToken token) {
    carryingItem = true;
    currentItem = item;
    const Ref<::Engine::Transform> object = item->ItemTransform();
    // The previous item's subscription must go first; otherwise consuming that item later would
    // empty a hand that holds this one.
    ForgetConsumable();
    if (const Ref<IConsumable> consumable = object->Find<IConsumable>()) {
        heldConsumable = consumable;
        consumable->OnConsume.Subscribe(this, &ItemsGrabber::OnConsumeItem);
    }
    if (const Ref<IRechargable> weapon = object->Find<IRechargable>(); weapon && weaponRecharger)
        weaponRecharger->SetCurrentWeapon(weapon);
    audioProvider->PlaySound("GrabItemDefault");
    ChangeLayers(item, "CameraOverlayItems");
    if (fast)
        animator->DoGrabInstantly(item, token);
    OnItemGrabbed(item);
}

Task<> ItemsGrabber::GrabItem(Ref<IGrabbable> itemGrabbable, CancellationToken token) {
    if (!canGrab || grabbing || dropping)
        co_return;
    // The tokenless overload drops without animation, so the hand is empty before the new grab
    // starts.
    if (carryingItem)
        co_await DropItem();
    const Subscription toHand = animator->OnItemToHand.Subscribe(
        this, [this, itemGrabbable, token] { ItemGrabbedInAnimation(itemGrabbable, false, token); });
    // Left subscribed, this handler would fire on the next grab too and register the old item
    // again.
    const ScopeGuard unsubscribe([this, toHand] { animator->OnItemToHand.Unsubscribe(toHand); });
    const FlagGuard busy(grabbing);
    co_await animator->DoGrabAnimation(itemGrabbable, token);
}

Task<> ItemsGrabber::FastGrabItem(Ref<IGrabbable> itemGrabbable, CancellationToken token) {
    if (!canGrab || grabbing || dropping)
        co_return;
    if (carryingItem)
        Detach(DropItem());
    // Called directly because GrabItem's handler is subscribed only while an animated grab runs.
    ItemGrabbedInAnimation(itemGrabbable, true, token);
}

void ItemsGrabber::DropCurrentItem() {
    ChangeLayers(currentItem, "Items");
    currentItem->Drop(dropItemOriginTransform, dropItemOriginTransform->Forward());
}

void ItemsGrabber::EndDrop() {
    carryingItem = false;
    ForgetConsumable();
    currentItem = nullptr;
}

void ItemsGrabber::ForgetConsumable() {
    if (heldConsumable)
        heldConsumable->OnConsume.Unsubscribe(this, &ItemsGrabber::OnConsumeItem);
    heldConsumable = nullptr;
}

Task<> ItemsGrabber::DropItem(CancellationToken token) {
    if (dropping || grabbing || !carryingItem || !currentItem)
        co_return;
    const Subscription release = animator->OnDropItem.Subscribe(this, &ItemsGrabber::DropCurrentItem);
    const ScopeGuard unsubscribe([this, release] { animator->OnDropItem.Unsubscribe(release); });
    // Raised before the animation, while CurrentItem still returns the item; the release follows
    // from OnDropItem, and EndDrop clears the state last.
    OnItemDropped();
    {
        const FlagGuard busy(dropping);
        co_await animator->DoDropAnimation(token);
    }
    EndDrop();
}

Task<> ItemsGrabber::DropItem() {
    if (dropping || !carryingItem || !currentItem)
        co_return;
    OnItemDropped();
    animator->DoIdle();
    DropCurrentItem();
    EndDrop();
}

// The spent item is dropped and then deactivated, so it does not stay visible in the world.
// OnItemDropped is raised even if nothing was held.
void ItemsGrabber::OnConsumeItem() {
    animator->DoIdle();
    if (carryingItem && currentItem) {
        currentItem->Drop(dropItemOriginTransform, dropItemOriginTransform->Forward());
        currentItem->ItemTransform()->SetActive(false);
        carryingItem = false;
        currentItem = nullptr;
        ForgetConsumable();
    }
    OnItemDropped();
}

// Clears the hand without calling Drop or raising OnItemDropped.
void ItemsGrabber::HandleEndGame() {
    if (!carryingItem)
        return;
    animator->DoIdle();
    currentItem = nullptr;
    carryingItem = false;
    ForgetConsumable();
}

void ItemsGrabberAnimator::Start() {
    ownOverrides = MakeShared<AnimationOverrides>();
    ownOverrides->controller = animator->controller;
    animatorOverrideController = ownOverrides;
    animator->SetOverrides(animatorOverrideController);
}

Task<> ItemsGrabberAnimator::DoGrabAnimation(Ref<IGrabbable> itemGrabbable, CancellationToken token) {
    if (const Ref<AnimationOverrides> overrides = itemGrabbable->ItemAnimator())
        OverrideAnimator(overrides);
    else
        Log::Warning("Este objeto no tiene animacion de brazos asignada");
    // Set before the first wait because GrabItem and ShowItem read it afterwards.
    currentItem = itemGrabbable;
    for (const Ref<SceneObject>& arm : disableObjectsWhenNoItem)
        arm->SetActive(true);
    animator->Play("Take");
    co_await timeAdapter->Delay(TimeSpan(grabWaitTime), token);
    GrabItem();
    // The rest of the state: with a length of 1.0 and a grabWaitTime of 0.4, this waits 0.6.
    co_await timeAdapter->Delay(TimeSpan(animator->CurrentStateLength(0) - grabWaitTime), token);
    ShowItem();
}

void ItemsGrabberAnimator::GrabItem() {
    // The event comes before the move, so ItemsGrabber has registered the item when it starts
    // travelling. The move gets an empty token, so cancelling the grab does not reach it.
    OnItemToHand();
    Detach(currentItem->ItemToHand(playerHandTransform, true, {}));
}

Task<> ItemsGrabberAnimator::DoDropAnimation(CancellationToken token) {
    animator->Play("DropItem");
    co_await timeAdapter->Delay(TimeSpan(0.1), token);
    // The length is read after the short first wait and then waited in full, so a state of 0.9
    // takes 1.0 in total.
    co_await timeAdapter->Delay(TimeSpan(animator->CurrentStateLength(0)), token);
    DoIdle();
    OnDropItem();
}

void ItemsGrabberAnimator::DoIdle() {
    animator->CrossFadeInFixedTime("None", 0);
    for (const Ref<SceneObject>& arm : disableObjectsWhenNoItem)
        arm->SetActive(false);
}

void ItemsGrabberAnimator::DoGrabInstantly(Ref<IGrabbable> itemGrabbable, CancellationToken token) {
    currentItem = itemGrabbable;
    itemGrabbable->ItemToHandFast(playerHandTransform, false, token);
    OnItemToHand();
    ShowItem();
}

void ItemsGrabberAnimator::ShowItem() {
    if (currentItem)
        currentItem->ItemTransform()->SetActive(true);
}

void ItemsGrabberAnimator::OverrideAnimator(Ref<AnimationOverrides> overrider) {
    animator->SetOverrides(overrider);
}

// Signals after the move is complete, whereas the arm animator signals before it.
Task<> ItemsGrabberEasyAnimator::DoGrabAnimation(Ref<IGrabbable> itemGrabbable, CancellationToken) {
    co_await itemGrabbable->ItemToHand(playerHandTransform, false, {});
    OnItemToHand();
}

Task<> ItemsGrabberEasyAnimator::DoDropAnimation(CancellationToken) {
    OnDropItem();
    co_return;
}

void ItemsGrabberEasyAnimator::DoGrabInstantly(Ref<IGrabbable> itemGrabbable, CancellationToken token) {
    itemGrabbable->ItemToHandFast(playerHandTransform, false, token);
    OnItemToHand();
    // The fast move puts the item away; the hand shows it, as the full animator does.
    itemGrabbable->ItemTransform()->SetActive(true);
}

} // namespace Tolbarrows::Game::Player
