#pragma once

#include "app/api/item_data.h"

namespace Tolbarrows::Game::Items::Spawn {

/// The placement record of one item in the scene's item spawn table. Only `GameInitialize` runs in a game; the other
/// operations belong to the placement tool.
struct ItemSpawnLocation {
    Ref<ItemDataAsset> itemAsset;
    /// The designer's selection in the placement tool.
    bool selected = false;

    RECORD(FIELD(itemAsset), FIELD(selected));

    bool Selected() const { return selected; }
    Ref<IItemData> ItemData() const { return itemAsset; }
    /// Switches the item to its release positions and prepares each of its places.
    void GameInitialize();
    /// Initialises the asset when it has no places yet.
    void AssetInitialization(Ref<ItemDataAsset> asset);
};

/// The scene's table of items to place at the start of a game.
class IItemSpawnEditor : public virtual Object {
public:
    virtual std::string SceneName() const = 0;
    virtual List<ItemSpawnLocation>& Items() = 0;
    virtual void RemoveItem(const ItemSpawnLocation& item) = 0;
    /// Appends an empty record.
    virtual void AddItem() = 0;
};

class ItemSpawnDataAsset final : public Asset, public virtual IItemSpawnEditor {
    List<ItemSpawnLocation> items;
    std::string sceneName;

public:
    DATA_ASSET(ItemSpawnDataAsset, Asset, FIELD(items), FIELD(sceneName));

    std::string SceneName() const override { return sceneName; }
    List<ItemSpawnLocation>& Items() override { return items; }
    void RemoveItem(const ItemSpawnLocation& item) override;
    void AddItem() override { items.Add({}); }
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
