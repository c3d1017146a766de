/*
 * Holds what designers enter for items and puzzles and answers it through `IItemData` and
 * `IPuzleData`, so readers need not know the asset classes. An item keeps two lists of spawn
 * records, and one flag decides which of them its location getters hand out. A puzzle keeps
 * references to concrete assets beside lists of interfaces; its getters answer the second kind, so
 * `Initialize` has to run before they are read. In both, the requirements flag starts false and
 * changes only through its setter.
 */
#pragma once

#include "app/api/item_data.h"

namespace Tolbarrows::Game::Data {

/// The designer data of one item.
class ItemDataAsset final : public Asset, public virtual IItemData {
public:
    std::string itemName;
    std::string itemDescription;

private:
    Ref<SceneObject> itemTemplate;
    int startItemAmount = 0;
    List<ItemSpawnLocationData> locations;
    List<ItemSpawnLocationData> devLocations;
    List<Ref<ItemSpawnCondition>> spawnConditions;
    // Chooses the list at each call. With 3 records in `locations` and 1 in `devLocations`,
    // `Locations()` gives the 1 while this is true and the 3 once it is false again; flipping it
    // moves no records.
    bool devMode = false;
    bool hasCheats = false;

public:
    DATA_ASSET(ItemDataAsset, Asset, FIELD(itemName), FIELD(itemDescription), FIELD(itemTemplate),
               FIELD(startItemAmount), FIELD(icon), FIELD(locations), FIELD(devLocations), FIELD(spawnConditions),
               FIELD(devMode), FIELD(hasCheats));

    std::string Name() const override { return itemName; }
    std::string Description() const override { return itemDescription; }
    Ref<Sprite> Icon() const override { return icon; }
    bool HasCheats() const override { return hasCheats; }
    bool HasRequirements() const override { return hasRequirements; }
    void SetHasRequirements(bool value) override { hasRequirements = value; }
    int StartItemAmount() const override { return startItemAmount; }
    bool DevMode() const override { return devMode; }
    void SetDevMode(bool value) override { devMode = value; }
    bool CanSpawn() const override;
    bool CheckSpawn() const override;
    List<ItemSpawnLocationData> Locations() const override { return devMode ? devLocations : locations; }
    /// The list in use itself, for the placement tool to write.
    List<ItemSpawnLocationData>& LocationsInUse() { return devMode ? devLocations : locations; }
    // The reference stays bound to the list chosen at the call, so fetch it again after
    // `SetDevMode`.
    const List<ItemSpawnLocationData>& LocationsInUse() const { return devMode ? devLocations : locations; }
    List<Ref<ItemSpawnCondition>> Conditions() const override { return spawnConditions; }
    Ref<SceneObject> Template() const override { return itemTemplate; }
    // Unlike the puzzle's method of the same name, this one empties data designers entered, so
    // check `DevMode` before calling it.
    void Initialize() override;
    void AddLocation() override;
    void RemoveLocation(const ItemSpawnLocationData& data) override;
    /// Fills the prepared positions of every record of the list in use from its stored ones, for play.
    void PrepareLocations();

private:
    Ref<Sprite> icon;
    // Not among the `DATA_ASSET` fields, unlike the designer values above.
    bool hasRequirements = false;
};

/// Its asset name is its identity in the hint save.
class PuzleDataAsset final : public Asset, public virtual IPuzleData {
public:
    std::string puzleName;
    /// A localisation term.
    std::string puzleDescription;

private:
    List<Ref<SpawnLocationDataAsset>> locations;
    List<Ref<ItemDataAsset>> items;
    List<Ref<PuzleDataAsset>> puzles;
    bool hasCheats = false;

public:
    DATA_ASSET(PuzleDataAsset, Asset, FIELD(puzleName), FIELD(puzleDescription), FIELD(icon), FIELD(locations),
               FIELD(items), FIELD(puzles), FIELD(hasCheats));

    std::string Name() const override { return puzleName; }
    std::string Description() const override { return puzleDescription; }
    Ref<Sprite> Icon() const override { return icon; }
    bool HasCheats() const override { return hasCheats; }
    bool HasRequirements() const override { return hasRequirements; }
    void SetHasRequirements(bool value) override { hasRequirements = value; }
    // Answers the interface list, not `items`: a list of `Ref<ItemDataAsset>` is a different type
    // from a list of `Ref<IItemData>`, so changing `items` alone does not alter this answer.
    List<Ref<IItemData>> Items() const override { return itemsData; }
    List<Ref<IPuzleData>> Puzles() const override { return puzlesData; }
    List<Ref<ISpawnLocationData>> Locations() const override { return locationsData; }
    void Initialize() override;

private:
    Ref<Sprite> icon;
    List<Ref<IItemData>> itemsData;
    List<Ref<IPuzleData>> puzlesData;
    List<Ref<ISpawnLocationData>> locationsData;
    bool hasRequirements = false;
};

} // namespace Tolbarrows::Game::Data
