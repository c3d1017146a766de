#pragma once

#include "app/api/cancellation.h"
#include "app/api/item_assets.h"
#include "interaction/api/items.h"
#include "platform/physics/physics.h"
#include "player/api/hands.h"
#include "player/api/player.h"
#include "puzzles/api/items_facade.h"

namespace Tolbarrows::Utils {

/// A list that announces each change once, after the list has changed.
template <class T>
class IObjectContainer : public virtual Object {
public:
    Event<T> OnAddedItem;
    Event<T> OnRemovedItem;

    virtual List<T> Objects() const = 0;
    virtual void Add(T item) = 0;
    virtual void Remove(T item) = 0;
};

template <class T>
class IObjectDetector : public virtual Object {
public:
    Event<T> OnObjectDetected;
    Event<T> OnObjectUndetected;

    virtual void OnDetectObject(T item) = 0;
    virtual void OnUndetectObject(T item) = 0;
};

} // namespace Tolbarrows::Utils

namespace Tolbarrows::Game::Interaction {

class IGrabbablesDetector : public virtual Object {};

/// Announces the items that enter and leave its volume, once per collider of the item.
class GrabbablesDetector : public Component,
                           public virtual IObjectDetector<Ref<IGrabbable>>,
                           public virtual IGrabbablesDetector,
                           public virtual ITriggerListener {
public:
    COMPONENT(GrabbablesDetector, Component);
    void OnDetectObject(Ref<IGrabbable> item) override { OnObjectDetected(item); }
    void OnUndetectObject(Ref<IGrabbable> item) override { OnObjectUndetected(item); }
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

/// The items lying in a detector's volume. An item taken by the player counts as gone at once.
class GrabbablesContainer : public Component, public virtual IObjectContainer<Ref<IGrabbable>> {
    List<Ref<IGrabbable>> objects;
    Ref<GrabbablesDetector> detector;
    Ref<IPlayer> player;
    Ref<IItemsGrabber> itemsGrabber;

    void Awake() override;
    void HandleDetected(Ref<IGrabbable> item);
    void HandleUndetected(Ref<IGrabbable> item);
    void HandleGrabbed(Ref<IGrabbable> item);

public:
    COMPONENT(GrabbablesContainer, Component, FIELD(detector), SERVICE(player));
    List<Ref<IGrabbable>> Objects() const override { return objects; }
    void Add(Ref<IGrabbable> item) override;
    void Remove(Ref<IGrabbable> item) override;
};

/// The component base of item sources, with the announcement of each item it hands out.
class AppearItemSource : public Component, public virtual IAppearItemSource {
public:
    Event<Ref<SceneObject>, CancellationToken> OnSpawnItem;

    COMPONENT(AppearItemSource, Component);
};

/// A live instance of an item type from the item spawning.
class AppearItemAssetSource : public AppearItemSource {
    Ref<ItemDataAsset> appearItemAsset;
    bool alreadyInScene = false;
    bool getItemActivated = false;
    bool includeActiveInstancesOfItem = true;
    Ref<IItemsFacade> itemsFacade;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(AppearItemAssetSource, AppearItemSource, FIELD(appearItemAsset), FIELD(alreadyInScene),
              FIELD(getItemActivated), FIELD(includeActiveInstancesOfItem), SERVICE(itemsFacade), SERVICE(ctProvider));
    Ref<SceneObject> GetItem() override;
    void SetGrabbableItem(Ref<ItemDataAsset> asset) { appearItemAsset = std::move(asset); }
};

/// A fixed scene object. It announces nothing, so spawn reactions on its object stay idle.
class AppearItemSceneSource : public AppearItemSource {
    Ref<SceneObject> appearItem;

public:
    COMPONENT(AppearItemSceneSource, AppearItemSource, FIELD(appearItem));
    Ref<SceneObject> GetItem() override { return appearItem; }
};

} // namespace Tolbarrows::Game::Interaction
