#pragma once

#include "app/api/item_data.h"

namespace Tolbarrows::Game::Items::Spawn {

struct ItemSpawnLocation;

/// The scene's table of items to place at the start of a game.
class IItemSpawnEditor : public virtual Object {
public:
    virtual std::string SceneName() const = 0;
    virtual List<ItemSpawnLocation>& Items() = 0;
    virtual void RemoveItem(const ItemSpawnLocation& item) = 0;
    /// Appends an empty record.
    virtual void AddItem() = 0;
};

/// The level's items, as the item placement reads them.
class IItemSourceService : public virtual Object {
public:
    virtual List<Ref<IItemData>> Items() const = 0;
};

/// Makes the copies of the level's items and hands them out.
class IItemSpawnService : public virtual Object {
public:
    /// Starts over: every item that may spawn gets its starting amount of inactive copies.
    virtual void Spawn(Ref<IItemSourceService> source) = 0;
    /// See `IItemsFacade::GetGameplayItem`.
    virtual Ref<SceneObject> GetItem(Ref<IItemData> item, bool active, bool includeActive) = 0;
};

/// Places the level's items at the start of a game and hands out their live copies by name.
class IItemsFacade : public virtual Object {
public:
    /// For every item with a starting amount and places, one random place and position, when its conditions allow.
    virtual void OnStartGame() = 0;
    virtual Ref<IItemData> GetItem(std::string itemName) = 0;
    /// May be empty.
    virtual Ref<IItemSpawnEditor> SpawnData() const = 0;
    /// Empty when the item was never spawned. Without `includeActive`, the first copy not in play, or a new one when
    /// every copy is in play; with `activated`, a copy not in play is put in play and activated.
    virtual Ref<SceneObject> GetGameplayItem(std::string itemName, bool activated, bool includeActive) = 0;
};

} // namespace Tolbarrows::Game::Items::Spawn
