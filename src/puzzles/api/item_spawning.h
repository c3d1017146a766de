#pragma once

#include "app/api/item_assets.h"
#include "puzzles/api/items_facade.h"

#include <map>
#include <optional>

namespace Tolbarrows::Game::Items::Spawn {

class ItemEditorInfo;

/// The placement operations on one item of the scene's table. Only `GameInitialize` runs in a game; the others belong
/// to the placement tool.
class IItemSpawnData {
public:
    virtual ~IItemSpawnData() = default;

    virtual bool Selected() const = 0;
    virtual void OnClick() = 0;
    virtual void GameInitialize() = 0;
    virtual void AssetInitialization(Ref<ItemDataAsset> asset) = 0;
    virtual void SpawnAll() = 0;
    virtual bool Spawn(std::string locationName) = 0;
    virtual void ClearAll() = 0;
    virtual bool Clear(std::string locationName, bool saveClones) = 0;
    virtual bool LocationExists(std::string locationName) const = 0;
    virtual void Cancel(std::string locationName) = 0;
    virtual Ref<IItemData> ItemData() const = 0;
    virtual ItemSpawnLocationData* GetLocationData(Ref<ISpawnLocationData> location) = 0;
};

/// The placement record of one item in the scene's item spawn table, with the copies the placement tool has laid out
/// for its locations. The copies are never saved.
struct ItemSpawnLocation : IItemSpawnData {
    Ref<ItemDataAsset> itemAsset;
    /// The designer's selection in the placement tool.
    bool selected = false;
    /// The laid-out copies by location name; absent until first needed.
    std::optional<std::map<std::string, List<Ref<ItemEditorInfo>>>> EditorInstances;

    RECORD(FIELD(itemAsset), FIELD(selected));

    bool Selected() const override { return selected; }
    void OnClick() override { selected = !selected; }
    Ref<IItemData> ItemData() const override { return itemAsset; }
    /// Switches the item to its release positions and prepares each of its places.
    void GameInitialize() override;
    /// Initialises the asset when it has no places yet.
    void AssetInitialization(Ref<ItemDataAsset> asset) override;
    /// Appends an empty location record to the item.
    void AddItem();
    bool LocationExists(std::string locationName) const override;
    /// The record of the location of that name, or none. It lives in the item asset.
    ItemSpawnLocationData* GetLocationData(Ref<ISpawnLocationData> location) override;
    bool ItemAvailableInEditor(const std::string& locationName) const;
    /// The live copies laid out for a location, in order.
    List<Ref<ItemEditorInfo>> EditorCopies(const std::string& locationName) const;

    /// Lays out one copy a stored position; refuses a location that has no record or is laid out already.
    bool Spawn(std::string locationName) override;
    void SpawnAll() override;
    /// One more copy for a laid-out location, at zero under "ItemsSpawnTransform" when there is one.
    Ref<ItemEditorInfo> SpawnNew(std::string locationName);
    /// Writes the location's copies back as its positions, or with `saveClones` every copy of the item in the scene,
    /// and removes them. Refuses, changing nothing, where there is nothing laid out to write back.
    bool Clear(std::string locationName, bool saveClones) override;
    void ClearAll() override;
    /// Removes the location's copies without writing them back.
    void Cancel(std::string locationName) override;

private:
    ItemSpawnLocationData* FindLocation(const std::string& locationName) const;
    Ref<ItemEditorInfo> MakeCopy(const std::string& locationName, Ref<SceneObject> parent) const;
    void ForgetWrittenLocations();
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
