/*
 * Carries out what happens to items when something is used: they appear, are consumed, filled,
 * recharged, grabbed, dropped or set down. Most reactions reach the hand through the player's
 * items grabber, turn the held item into its scene object with HeldObject, and look there for the
 * ability they need, doing nothing when it is missing. The reactions that drop or grab wait for
 * the hand to finish, so whatever they still need afterwards is taken into locals beforehand.
 */
#include "interaction/held/held_reactions.h"
#include "app/api/cancellation.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"

namespace Tolbarrows::Game::Interaction {

namespace {

/// The scene object of the held item, or none with an empty hand.
Ref<SceneObject> HeldObject(const Ref<IItemsGrabber>& grabber) {
    // Two things can be missing, the item itself and its transform; both give an empty reference,
    // so callers need a single check.
    const Ref<IGrabbable> item = grabber->CurrentItem();
    if (!item)
        return nullptr;
    const Ref<::Engine::Transform> transform = item->ItemTransform();
    return transform ? Ref<SceneObject>(transform) : nullptr;
}

/// An angle from 0 to 360 degrees.
float Positive(float degrees) {
    // fmod keeps the sign of its input, so negative results need a full turn added: -90 stays -90
    // and becomes 270, while 450 gives 90 directly.
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

} // namespace

void AppearItemOnInteract::Awake() {
    appearItemSource = Find<IAppearItemSource>();
}

Task<> AppearItemOnInteract::DoOnInteract(CancellationToken) {
    const Ref<SceneObject> item = appearItemSource->GetItem();
    item->SetActive(true);
    // The flag wins over a spawn point that is set. In this branch only the position changes, to
    // half a unit above this object, and the item keeps its rotation.
    if (!spawnPoint || spawnInProceduralPoint) {
        item->SetPosition(Owner().Position() + Vectors::up * 0.5f);
    } else {
        item->SetPosition(spawnPoint->Position());
        item->SetEulerAngles(spawnPoint->EulerAngles());
    }
    if (disableObject)
        Owner().SetActive(false);
    return {};
}

Task<> ConsumeCurrentGrabbableOnInteract::DoOnInteract(CancellationToken) {
    const Ref<IItemsGrabber> grabber = player->ItemsGrabber();
    const Ref<SceneObject> held = HeldObject(grabber);
    // Returning here, ahead of the `consumeOnce` test, means a use with an empty hand does not
    // spend the single use. Holding something that is not consumable does spend it.
    if (!held)
        return {};
    if (held->Find<IConsumable>())
        grabber->OnConsumeItem();
    if (consumeOnce)
        DestroyComponent();
    return {};
}

Task<> ConsumeGrabbablesContainerOnInteract::DoOnInteract(CancellationToken) {
    if (!container)
        return {};
    // Empty entries, items without a transform and items that are not consumable are passed over,
    // and the loop goes on to the next one.
    for (const Ref<IGrabbable>& grabbable : container->Objects())
        if (grabbable)
            if (const Ref<::Engine::Transform> item = grabbable->ItemTransform())
                if (const Ref<IConsumable> consumable = item->Find<IConsumable>())
                    consumable->Consume(true);
    return {};
}

Task<> ConsumeRechargableOnInteract::DoOnInteract(CancellationToken) {
    if (const Ref<SceneObject> held = HeldObject(player->ItemsGrabber()))
        if (const Ref<IRechargable> rechargable = held->Find<IRechargable>())
            rechargable->UnCharge(unchargeAmount);
    return {};
}

Task<> DepositCurrentWeaponBulletsOnInteract::DoOnInteract(CancellationToken) {
    const Ref<IItemsGrabber> grabber = player->ItemsGrabber();
    if (!grabber->CarryingItem())
        return {};
    const Ref<SceneObject> held = HeldObject(grabber);
    const Ref<IShootable> shootable = held ? held->Find<IShootable>() : nullptr;
    if (!shootable)
        return {};
    // The bullets must be read before the weapon is emptied, or there would be nothing left to
    // deposit.
    bulletsContainer->Deposit(shootable->Bullets());
    held->Require<IRechargable>()->Empty();
    return {};
}

Task<> DropAndDeactivateOnInteract::DoOnInteract(CancellationToken) {
    player->ItemsGrabber()->OnConsumeItem();
    return {};
}

Task<> DropCurrentItemOnInteract::DoOnInteract(CancellationToken token) {
    co_await player->ItemsGrabber()->DropItem(token);
}

Task<> FillContainerOnHandOnInteract::DoOnInteract(CancellationToken) {
    if (const Ref<SceneObject> held = HeldObject(player->ItemsGrabber()))
        if (const Ref<IContainer> container = held->Find<IContainer>())
            container->Fill(containable);
    co_return;
}

Task<> GetContainableFromContainerOnHandOnInteract::DoOnInteract(CancellationToken) {
    if (const Ref<SceneObject> held = HeldObject(player->ItemsGrabber()))
        if (const Ref<IContainer> container = held->Find<IContainer>())
            containableGetter->TryGetContainableFromContainer(container);
    co_return;
}

Task<> FillOnInteract::DoOnInteract(CancellationToken) {
    const Ref<SceneObject> item = itemsFacade->GetGameplayItem(fillableAsset->itemName, false, false);
    // An item that was not found and an item that cannot be filled both end as an empty
    // `fillable`, so one check covers both. The look-up is repeated at each use.
    fillable = item ? item->Find<IFillable>() : nullptr;
    if (!fillable) {
        Log::Error("No se ha encontrado el fillable...");
        return {};
    }
    Log::Info("Fill on interact!");
    fillable->Fill(fillEventName);
    return {};
}

Task<> GrabGrabbableInsideTriggerOnInteract::DoOnInteract(CancellationToken token) {
    // Each grab is awaited, and this component may be destroyed meanwhile. The loop therefore runs
    // over a local copy of the list and tests `self` before it touches a member again.
    const Ref<GrabGrabbableInsideTriggerOnInteract> self = this;
    const List<Ref<IGrabbable>> candidates = grabbablesToCheck;
    for (const Ref<IGrabbable>& grabbable : candidates) {
        if (!self)
            co_return;
        if (!triggerToCheck->WorldBounds().Contains(grabbable->ItemTransform()->Position()))
            continue;
        // Require expects the interactable to be there, and it is switched on before the hand
        // takes the item.
        ObjectOf(grabbable)->Require<IInteractable>()->SetEnabled(true);
        co_await player->ItemsGrabber()->GrabItem(grabbable, token);
    }
}

Task<> GrabGrabbableNewInstanceOnInteract::DoOnInteract(CancellationToken token) {
    const Ref<SceneObject> copy = tolbarrowsFactory->InstantiatePrefab(grabbableToInstanciate);
    co_await player->ItemsGrabber()->GrabItem(copy->Require<IGrabbable>(), token);
}

Task<> GrabItemOnInteract::DoOnInteract(CancellationToken token) {
    const Ref<SceneObject> item = itemsFacade->GetGameplayItem(itemAsset->itemName, true, true);
    const Ref<IGrabbable> grabbable = item ? item->Find<IGrabbable>() : nullptr;
    // The wanted item is checked before the hand is touched, so a failed look-up does not cost the
    // player what he is holding. An item under an inactive parent is refused too.
    if (!grabbable || !item->ActiveInHierarchy())
        co_return;
    const Ref<IItemsGrabber> grabber = player->ItemsGrabber();
    if (grabber->CarryingItem())
        co_await grabber->DropItem(token);
    co_await grabber->GrabItem(grabbable, token);
}

Task<> GrabSceneGrabbableOnInteract::DoOnInteract(CancellationToken token) {
    // As in GrabItemOnInteract, an unavailable item ends the use before anything is dropped.
    if (!grabbable->ItemTransform()->ActiveInHierarchy())
        co_return;
    const Ref<IItemsGrabber> grabber = player->ItemsGrabber();
    if (grabber->CarryingItem())
        co_await grabber->DropItem(token);
    co_await grabber->GrabItem(grabbable, token);
}

Task<> MoveToPositionCurrentGrabbableOnInteract::DoOnInteract(CancellationToken token) {
    const Ref<IItemsGrabber> grabber = player->ItemsGrabber();
    if (!grabber->CarryingItem())
        co_return;
    // Taken before the drop, since afterwards the hand no longer leads to the item.
    const Ref<SceneObject> item = HeldObject(grabber);
    const Ref<::Engine::Transform> place = moveToTransform;
    co_await grabber->DropItem();
    if (disableGrabbable)
        item->Require<IInteractable>()->SetEnabled(false);
    item->SetParent(place, true);
    // A kinematic body is not moved by forces or gravity, which would otherwise fight the tween.
    item->Require<Rigidbody>()->SetKinematic(true);
    const Vector3 angles = place->EulerAngles();
    // Join runs the turn alongside the move, so the longer of the two sets the total: with 0.5 and
    // 0.3 seconds the item is fully turned at 0.3 and arrives at 0.5.
    const Tween motion = Tweens::Sequence()
                             .Append(Tweens::Move(item, place->Position(), moveTime))
                             .Join(Tweens::Rotate(item, {Positive(angles.x), Positive(angles.y), Positive(angles.z)},
                                                  rotateTime, RotateMode::Shortest));
    co_await AwaitAsync(motion, token);
}

Task<> PlaceGrabableItemAndDisableInteractionOnInteract::DoOnInteract(CancellationToken) {
    if (!placePosition) {
        Log::Error("No tiene placePosition, no hace nada.");
        co_return;
    }
    const Ref<IItemsGrabber> grabber = player->ItemsGrabber();
    // Fetched before consuming or dropping, because both take the item out of the hand and it
    // still has to be placed below.
    const Ref<SceneObject> item = HeldObject(grabber);
    if (!item)
        co_return;
    const Ref<::Engine::Transform> place = placePosition;
    if (const Ref<IConsumable> consumable = item->Find<IConsumable>())
        consumable->Consume(true);
    else
        co_await grabber->DropItem();
    // Held items are drawn on a layer of their own; set down, it is a level item again.
    item->SetLayerRecursively(Layer::Named("Items"));
    item->SetActive(true);
    item->SetPosition(place->Position());
    item->SetEulerAngles(place->EulerAngles());
}

Task<> RechargableOnInteract::DoOnInteract(CancellationToken) {
    if (const Ref<SceneObject> held = HeldObject(player->ItemsGrabber()))
        if (const Ref<IRechargable> rechargable = held->Find<IRechargable>())
            rechargable->Recharge(chargeAmount);
    return {};
}

Task<> RechargeWeaponFromBulletsContainerOnInteract::DoOnInteract(CancellationToken) {
    const Ref<IWeaponsRecharger> recharger = player->WeaponsRecharger();
    // Without a weapon the recharger only logs its fault; the bullets stay in the box.
    const int amount = recharger->CurrentWeapon() ? bulletsContainer->Withdraw() : 0;
    // The call is made even without a weapon, with an amount of 0, so that the recharger can
    // report it.
    recharger->RechargeCurrentWeapon(bulletPrefab, amount);
    return {};
}

Task<> RechargeWeaponOnInteract::DoOnInteract(CancellationToken) {
    // The amount is a fixed setting here, and no box is drawn down.
    player->WeaponsRecharger()->RechargeCurrentWeapon(bulletPrefab, bulletAmountToRecharge);
    return {};
}

} // namespace Tolbarrows::Game::Interaction
