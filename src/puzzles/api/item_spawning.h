#pragma once

#include "app/api/item_assets.h"
#include "puzzles/api/items_facade.h"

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

} // namespace Tolbarrows::Game::Items::Spawn
