/*
 * Implements the assets that describe items, their spawn places, puzzles and hints. An item keeps
 * two lists of places, and its development flag decides which one the editing calls touch.
 * Initialising the hints initialises the puzzles first, then works out which puzzles and items
 * have requirements. Removal accepts either a record of the list or an equal one.
 */
#include "app/api/hints_data_asset.h"
#include "puzzles/api/item_spawning.h"

namespace Tolbarrows::Game::Data {
namespace {

// Compares coordinates exactly, without tolerance, which suits copies of a record but not
// recomputed positions.
bool SamePosition(const ItemSpawnPositionData& first, const ItemSpawnPositionData& second) {
    const auto sameHolder = [](const std::optional<CrossSceneRef>& a, const std::optional<CrossSceneRef>& b) {
        // Both holders absent counts as equal and one absent as different; the contents are read
        // only when both are there.
        return a.has_value() == b.has_value() && (!a || (a->scene == b->scene && a->path == b->path));
    };
    return first.position == second.position && first.rotation == second.rotation &&
           sameHolder(first.guid, second.guid);
}

/// A record of the list itself, or else the first one that holds the same place and positions.
int IndexOfRecord(const List<ItemSpawnLocationData>& list, const ItemSpawnLocationData& data) {
    // Address comes first, so that among several records with equal contents the very one passed
    // in is found. Only a copy from elsewhere falls through to the comparison by contents; -1
    // means that neither matched.
    for (int index = 0; index < list.Count(); ++index)
        if (&list[index] == &data)
            return index;
    return list.FindIndex([&data](const ItemSpawnLocationData& record) {
        // The counts must be compared before `std::equal`, which reads as many elements of the
        // second list as the first one has.
        return record.locationAsset == data.locationAsset && record.positions.Count() == data.positions.Count() &&
               std::equal(record.positions.begin(), record.positions.end(), data.positions.begin(), SamePosition);
    });
}

/// Whether a puzzle of the hint data lists the entry's item. The puzzles list their items only once initialised.
bool IsItemRequired(const List<Ref<HintPuzleData>>& puzles, const HintItemData& entry) {
    const Ref<IItemData> item = entry.itemData;
    return puzles.Any([&item](const Ref<HintPuzleData>& puzle) { return puzle->puzleData->Items().Contains(item); });
}

} // namespace

void ItemSpawnPositionData::SetData(Vector3 p, Vector3 r, std::optional<CrossSceneRef> g) {
    guid = std::move(g);
    position = p;
    rotation = r;
}

void ItemSpawnLocationData::AddPosition(Vector3 position, Vector3 rotation, std::optional<CrossSceneRef> guid) {
    positions.Add({position, rotation, std::move(guid)});
}

void ItemSpawnLocationData::SetLocation(Ref<SpawnLocationDataAsset> location) {
    locationAsset = std::move(location);
}

// Only the edited positions go; `itemPositions` keeps its value until `Initialize` runs again.
void ItemSpawnLocationData::Clear() {
    positions = {};
}

void ItemSpawnLocationData::Initialize() {
    itemPositions = positions;
}

bool ItemDataAsset::CanSpawn() const {
    return CheckSpawn();
}

bool ItemDataAsset::CheckSpawn() const {
    // All conditions must hold, and the first that fails ends the check. An item without
    // conditions can spawn.
    for (const Ref<ItemSpawnCondition>& condition : spawnConditions)
        if (!condition->CheckCondition())
            return false;
    return true;
}

void ItemDataAsset::Initialize() {
    // This empties the list in use, so places already entered there are lost; the other list is
    // left alone.
    Log::Info("Initialize Item Asset " + itemName);
    (devMode ? devLocations : locations) = {};
}

void ItemDataAsset::AddLocation() {
    (devMode ? devLocations : locations).Add({});
}

void ItemDataAsset::RemoveLocation(const ItemSpawnLocationData& data) {
    List<ItemSpawnLocationData>& selected = devMode ? devLocations : locations;
    // An unknown record is ignored. `data` may be an element of this very list, so it must not be
    // read after the removal.
    if (const int index = IndexOfRecord(selected, data); index >= 0)
        selected.RemoveAt(index);
}

void ItemDataAsset::PrepareLocations() {
    for (ItemSpawnLocationData& record : devMode ? devLocations : locations)
        record.Initialize();
}

void PuzleDataAsset::Initialize() {
    itemsData = List<Ref<IItemData>>(items);
    puzlesData = List<Ref<IPuzleData>>(puzles);
    locationsData = List<Ref<ISpawnLocationData>>(locations);
}

void HintsDataAsset::Initialize() {
    itemPages = List<Ref<IHintData>>(items);
    // Emptied first, so that initialising again does not list the puzzles twice.
    puzlePages = {};
    for (const Ref<HintPuzleData>& entry : puzles) {
        // Has to come before the lines below: it fills the lists that `Items` and `Puzzles` answer
        // from.
        entry->puzleData->Initialize();
        entry->puzleData->SetHasRequirements(!entry->puzleData->Items().Empty() || !entry->puzleData->Puzles().Empty());
        puzlePages.Add(entry);
    }
    // A separate pass after the puzzles, since an item is required when any puzzle lists it,
    // including the last one.
    for (const Ref<HintItemData>& entry : items)
        entry->itemData->SetHasRequirements(IsItemRequired(puzles, *entry));
}

} // namespace Tolbarrows::Game::Data

namespace Tolbarrows::Game::Items::Spawn {

void ItemSpawnDataAsset::RemoveItem(const ItemSpawnLocation& item) {
    // Removes at most one entry, the first that is the given object or has the same asset and
    // selection. It returns straight away, as `item` may refer into the list that has just
    // shifted.
    for (int index = 0; index < items.Count(); ++index)
        if (&items[index] == &item ||
            (items[index].itemAsset == item.itemAsset && items[index].selected == item.selected)) {
            items.RemoveAt(index);
            return;
        }
}

} // namespace Tolbarrows::Game::Items::Spawn
