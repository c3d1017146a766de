#pragma once

#include "app/api/factory.h"
#include "app/api/item_assets.h"
#include "environment/api/containers.h"
#include "interaction/api/interactable.h"
#include "interaction/api/items.h"
#include "interaction/items/containers.h"
#include "interaction/weapons/guns.h"
#include "player/api/hands.h"
#include "player/api/player.h"
#include "puzzles/api/items_facade.h"

namespace Tolbarrows::Game::Interaction {

/// Brings the item of the source on its object into play, at its spawn point or just above itself.
class AppearItemOnInteract : public OnInteract {
    bool spawnInProceduralPoint = false;
    Ref<::Engine::Transform> spawnPoint;
    bool disableObject = false;
    Ref<IAppearItemSource> appearItemSource;

    void Awake() override;

public:
    COMPONENT(AppearItemOnInteract, OnInteract, FIELD(spawnInProceduralPoint), FIELD(spawnPoint), FIELD(disableObject));
    Task<> DoOnInteract(CancellationToken token) override;
    Ref<::Engine::Transform> ItemSpawnTransform() const { return spawnPoint; }
};

/// Gives up a consumable held item without running its consume reactions. With `consumeOnce` it goes after the first
/// use that finds anything in the hand.
class ConsumeCurrentGrabbableOnInteract : public OnInteract {
    bool consumeOnce = false;
    Ref<IPlayer> player;

public:
    COMPONENT(ConsumeCurrentGrabbableOnInteract, OnInteract, FIELD(consumeOnce), SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Uses up every consumable item lying in a container, with the consumables' own reactions.
class ConsumeGrabbablesContainerOnInteract : public OnInteract {
    Ref<GrabbablesContainer> container;

public:
    COMPONENT(ConsumeGrabbablesContainerOnInteract, OnInteract, FIELD(container));
    Task<> DoOnInteract(CancellationToken token) override;
};

class ConsumeRechargableOnInteract : public OnInteract {
    int unchargeAmount = 0;
    Ref<IPlayer> player;

public:
    COMPONENT(ConsumeRechargableOnInteract, OnInteract, FIELD(unchargeAmount), SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Leaves the held weapon's bullets in the box, replacing what it held, and empties the weapon.
class DepositCurrentWeaponBulletsOnInteract : public OnInteract {
    Ref<BulletsContainer> bulletsContainer;
    Ref<IPlayer> player;

public:
    COMPONENT(DepositCurrentWeaponBulletsOnInteract, OnInteract, FIELD(bulletsContainer), SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// The hand gives up what it holds, and tells of a drop even when it was empty.
class DropAndDeactivateOnInteract : public OnInteract {
    Ref<IPlayer> player;

public:
    COMPONENT(DropAndDeactivateOnInteract, OnInteract, SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

class DropCurrentItemOnInteract : public OnInteract {
    Ref<IPlayer> player;

public:
    COMPONENT(DropCurrentItemOnInteract, OnInteract, SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// One full unit of the content into the held container.
class FillContainerOnHandOnInteract : public OnInteract {
    Ref<Containable> containable;
    Ref<IPlayer> player;

public:
    COMPONENT(FillContainerOnHandOnInteract, OnInteract, FIELD(containable), SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Fills the item by its name wherever it is, not only in the hand.
class FillOnInteract : public OnInteract {
    Ref<ItemDataAsset> fillableAsset;
    std::string fillEventName;
    Ref<IFillable> fillable;
    Ref<IItemsFacade> itemsFacade;

public:
    COMPONENT(FillOnInteract, OnInteract, FIELD(fillableAsset), FIELD(fillEventName), SERVICE(itemsFacade));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Offers the held container to a getter, which takes its portion out or tells why it cannot.
class GetContainableFromContainerOnHandOnInteract : public OnInteract {
    Ref<IContainableGetter> containableGetter;
    Ref<IPlayer> player;

public:
    COMPONENT(GetContainableFromContainerOnHandOnInteract, OnInteract, FIELD(containableGetter), SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Takes every listed item inside the trigger's box in turn; the last of them stays in the hand.
class GrabGrabbableInsideTriggerOnInteract : public OnInteract {
    List<Ref<IGrabbable>> grabbablesToCheck;
    Ref<Collider> triggerToCheck;
    Ref<IPlayer> player;

public:
    COMPONENT(GrabGrabbableInsideTriggerOnInteract, OnInteract, FIELD(grabbablesToCheck), FIELD(triggerToCheck),
              SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// A new copy of the template at every use, into the hand.
class GrabGrabbableNewInstanceOnInteract : public OnInteract {
    Ref<SceneObject> grabbableToInstanciate;
    Ref<IPlayer> player;
    Ref<ITolbarrowsFactory> tolbarrowsFactory;

public:
    COMPONENT(GrabGrabbableNewInstanceOnInteract, OnInteract, FIELD(grabbableToInstanciate), SERVICE(player),
              SERVICE(tolbarrowsFactory));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// The first copy of the item in play into the hand, activated when it was not.
class GrabItemOnInteract : public OnInteract {
    Ref<ItemDataAsset> itemAsset;
    Ref<IPlayer> player;
    Ref<IItemsFacade> itemsFacade;

public:
    COMPONENT(GrabItemOnInteract, OnInteract, FIELD(itemAsset), SERVICE(player), SERVICE(itemsFacade));
    Task<> DoOnInteract(CancellationToken token) override;
};

class GrabSceneGrabbableOnInteract : public OnInteract {
    Ref<IGrabbable> grabbable;
    Ref<IPlayer> player;

public:
    COMPONENT(GrabSceneGrabbableOnInteract, OnInteract, FIELD(grabbable), SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Sets the held item down on a place: out of the hand, under the place, kinematic, and moved and turned onto it. A
/// cancellation leaves it where the motion stood.
class MoveToPositionCurrentGrabbableOnInteract : public OnInteract {
    Ref<::Engine::Transform> moveToTransform;
    float moveTime = 0.5f;
    float rotateTime = 0.3f;
    bool disableGrabbable = true;
    Ref<IPlayer> player;

public:
    COMPONENT(MoveToPositionCurrentGrabbableOnInteract, OnInteract, FIELD(moveToTransform), FIELD(moveTime),
              FIELD(rotateTime), FIELD(disableGrabbable), SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Consumes the held item and sets it down, usable no more, at a fixed place. A non-consumable item is dropped first;
/// an empty hand does nothing.
class PlaceGrabableItemAndDisableInteractionOnInteract : public OnInteract {
    Ref<::Engine::Transform> placePosition;
    Ref<IPlayer> player;

public:
    COMPONENT(PlaceGrabableItemAndDisableInteractionOnInteract, OnInteract, FIELD(placePosition), SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

class RechargableOnInteract : public OnInteract {
    int chargeAmount = 0;
    Ref<IPlayer> player;

public:
    COMPONENT(RechargableOnInteract, OnInteract, FIELD(chargeAmount), SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Refills the weapon last taken into the hand with everything in the box. Without such a weapon the box keeps its
/// bullets and the recharger reports the fault.
class RechargeWeaponFromBulletsContainerOnInteract : public OnInteract {
    Ref<SceneObject> bulletPrefab;
    Ref<BulletsContainer> bulletsContainer;
    Ref<IPlayer> player;

public:
    COMPONENT(RechargeWeaponFromBulletsContainerOnInteract, OnInteract, FIELD(bulletPrefab), FIELD(bulletsContainer),
              SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

class RechargeWeaponOnInteract : public OnInteract {
    int bulletAmountToRecharge = 0;
    Ref<SceneObject> bulletPrefab;
    Ref<IPlayer> player;

public:
    COMPONENT(RechargeWeaponOnInteract, OnInteract, FIELD(bulletAmountToRecharge), FIELD(bulletPrefab),
              SERVICE(player));
    Task<> DoOnInteract(CancellationToken token) override;
};

} // namespace Tolbarrows::Game::Interaction
