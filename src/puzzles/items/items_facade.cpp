/*
 * Stocks a game with item copies, places one copy per item and hands copies out by name while the
 * game runs. `ItemsFacade` drives it from `OnStartGame`: the spawn service makes the copies, the
 * item assets prepare their locations, and only then does `Place` draw from both. Placing and
 * later requests go through the same `ItemSpawnService::GetItem`, whose `isActive` marks keep a
 * placed copy from being given out again as a fresh one.
 */
#include "app/api/factory.h"
#include "puzzles/api/item_spawning.h"
#include "puzzles/items/item_spawn_route_condition.h"

#include <map>

namespace Tolbarrows::Game::Items::Spawn {

// Has to run before `Place`, which draws from the prepared positions and logs an error when a
// place has stored positions but no prepared ones.
void ItemSpawnLocation::GameInitialize() {
    itemAsset->SetDevMode(false);
    itemAsset->PrepareLocations();
}

// An empty list of routes holds on no route, and null entries are passed over.
bool ItemSpawnRouteCondition::CheckCondition() const {
    return routeManager && routes.Any([this](const Ref<RouteConfiguration>& route) {
        return route && route->RouteIndex() == routeManager->CurrentRoute();
    });
}

void ItemSpawnLocation::AssetInitialization(Ref<ItemDataAsset> asset) {
    itemAsset = asset;
    // An asset that already has locations is left as it is, so repeating the call does not
    // initialise it again.
    if (asset->Locations().Empty()) {
        Log::Info("Initialize item");
        asset->Initialize();
    }
}

/// One copy of an item. Once handed out it stays so, whatever its object's state.
struct GamePlayItem {
    Ref<SceneObject> itemInstance;
    bool isActive = false;

    void SetActive(bool active) {
        isActive = true;
        itemInstance->SetActive(active);
    }
};

/// The level's items, in the designers' order.
class ItemSourceService final : public Component, public virtual IItemSourceService {
    List<Ref<ItemDataAsset>> items;
    List<Ref<IItemData>> itemsData;

public:
    COMPONENT(ItemSourceService, Component, FIELD(items));

    // Empty until `Awake` has filled `itemsData`.
    List<Ref<IItemData>> Items() const override { return itemsData; }

protected:
    void Awake() override { itemsData = List<Ref<IItemData>>(items); }
};

/// The copies of every item by name, in the order they were made, under a fresh "CurrentItems" object per game.
class ItemSpawnService final : public Component, public virtual IItemSpawnService {
    Ref<IItemSourceService> itemSourceService;
    Ref<ITolbarrowsFactory> factory;
    std::map<std::string, List<GamePlayItem>> itemInstances;
    Ref<Transform> parent;

public:
    COMPONENT(ItemSpawnService, Component, SERVICE(factory));

    void Spawn(Ref<IItemSourceService> source) override {
        itemSourceService = source;
        itemInstances.clear();
        // The last game's copies go with it, or each game would leave a set behind.
        if (parent)
            parent->Destroy();
        parent = SceneObject::Create("CurrentItems");
        for (const Ref<IItemData>& item : source->Items()) {
            if (!item || !item->Template() || !item->CanSpawn())
                continue;
            // Items of one name share this list. An item with a start amount of 0 still gets an
            // entry, so `GetItem` can make a copy on demand, whereas an item skipped above has
            // none and `GetItem` returns null for it.
            List<GamePlayItem>& copies = itemInstances[item->Name()];
            for (int count = 0; count < item->StartItemAmount(); ++count)
                copies.Add(MakeCopy(item));
            for (const GamePlayItem& copy : copies)
                copy.itemInstance->SetParent(parent);
        }
    }

    // With `includeActive` the first copy is returned even if it was handed out before; otherwise
    // the first one not yet handed out. A copy counts as handed out only once it is asked for with
    // `active`, so a request without it can return the same copy again.
    Ref<SceneObject> GetItem(Ref<IItemData> item, bool active, bool includeActive) override {
        if (!item)
            return nullptr;
        const auto found = itemInstances.find(item->Name());
        if (found == itemInstances.end())
            return nullptr;
        List<GamePlayItem>& copies = found->second;
        int chosen = includeActive ? (copies.Empty() ? -1 : 0)
                                   : copies.FindIndex([](const GamePlayItem& copy) { return !copy.isActive; });
        // `chosen` is -1 when no copy fits. With two copies, both handed out, a request for a
        // fresh one appends a third and takes index 2.
        if (chosen < 0 || !copies[chosen].itemInstance) {
            copies.Add(MakeCopy(item));
            chosen = copies.Count() - 1;
        }
        // Taken only after the possible `Add`, since a growing list may move its entries.
        GamePlayItem& copy = copies[chosen];
        // A copy handed out earlier is returned as it stands: one that was switched off since is
        // not switched on again.
        if (!copy.isActive && active)
            copy.SetActive(true);
        return copy.itemInstance;
    }

private:
    GamePlayItem MakeCopy(const Ref<IItemData>& item) {
        const Ref<SceneObject> copy = factory->InstantiatePrefab(item->Template());
        copy->SetActive(false);
        return {copy};
    }
};

/// Places one copy of every item at a random prepared position of a random place at the start of each game, and
/// hands out live copies by item name afterwards. A drawn place without positions places nothing; no other place is
/// tried.
class ItemsFacade final : public Component, public virtual IItemsFacade {
    Ref<ItemSpawnService> itemsSpawnService;
    Ref<ItemSourceService> itemsSourceService;
    Ref<ItemSpawnDataAsset> itemsSpawnData;

public:
    COMPONENT(ItemsFacade, Component, FIELD(itemsSpawnService), FIELD(itemsSourceService), FIELD(itemsSpawnData));

    void OnStartGame() override {
        if (!itemsSpawnData) {
            Log::Error("No se ha encontrado el ItemSpawnerEditor");
            return;
        }
        itemsSpawnService->Spawn(itemsSourceService);
        // The loop runs over copies of the records, but each refers to the item's asset, so the
        // preparation reaches the asset that `Place` reads.
        for (ItemSpawnLocation& record : List<ItemSpawnLocation>(itemsSpawnData->Items()))
            if (record.itemAsset)
                record.GameInitialize();
        for (const Ref<IItemData>& item : itemsSourceService->Items())
            if (item)
                Place(item);
    }

    Ref<IItemData> GetItem(std::string itemName) override {
        return itemsSourceService->Items().FirstOrDefault(
            [&itemName](const Ref<IItemData>& item) { return item && item->Name() == itemName; });
    }

    Ref<IItemSpawnEditor> SpawnData() const override { return itemsSpawnData; }

    // An unknown name is logged; a known item that was not allowed to spawn this game gives null
    // without a message.
    Ref<SceneObject> GetGameplayItem(std::string itemName, bool activated, bool includeActive) override {
        const Ref<IItemData> item = GetItem(itemName);
        if (!item) {
            Log::Error("No item is named " + itemName);
            return nullptr;
        }
        return itemsSpawnService->GetItem(item, activated, includeActive);
    }

private:
    // The place is drawn first and the position within it second, so positions are not equally
    // likely: with even draws between places of one and four positions, the single one comes up
    // half the time and each of the four one time in eight.
    void Place(const Ref<IItemData>& item) {
        const List<ItemSpawnLocationData> locations = item->Locations();
        if (item->StartItemAmount() == 0 || locations.Empty())
            return;
        const ItemSpawnLocationData& location = locations[Random::Range(0, locations.Count())];
        const List<ItemSpawnPositionData>& positions = location.ItemPositions();
        if (positions.Empty()) {
            if (!location.GetPositions().Empty())
                Log::Error("The places of " + item->Name() + " were not prepared for play");
            return;
        }
        // `Spawn` made no entry for such an item, so going on would end in the error below for an
        // ordinary case.
        if (!item->CanSpawn())
            return;
        const ItemSpawnPositionData& position = positions[Random::Range(0, positions.Count())];
        const Ref<SceneObject> copy = itemsSpawnService->GetItem(item, true, false);
        if (!copy) {
            Log::Error("No copy of " + item->Name() + " could be made to place");
            return;
        }
        if (position.GUID())
            if (const Ref<SceneObject> holder = position.GUID()->Resolve())
                copy->SetParent(holder);
        // Set after the parent, because both values are local to the holder.
        copy->SetLocalPosition(position.Position());
        copy->SetLocalEulerAngles(position.Rotation());
    }
};

} // namespace Tolbarrows::Game::Items::Spawn
