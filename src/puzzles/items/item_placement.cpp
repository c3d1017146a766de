/*
 * Lays an item's stored positions out as design-time copies and turns those copies back into
 * stored positions. `Spawn` and `SpawnNew` build copies through `MakeCopy` and keep them in
 * `EditorInstances` under the location's name. `Clear` writes the pose of the copies into the
 * location's record and destroys them, while `Cancel` destroys them and leaves the record alone.
 * Design mode has to be on before a copy wakes, or the copy removes itself.
 */
#include "puzzles/items/item_placement.h"

#include "platform/inject/container.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"

namespace Tolbarrows::Game::Items::Spawn {
namespace {

bool designMode = false;

constexpr const char* spawnTransformName = "/ItemsSpawnTransform";
/// A copy within this of where it was laid out has not been moved.
constexpr float unmovedDistance = 1e-4f;
// The dot product of two unit rotations is the cosine of half the angle between them, so this
// limit still takes a turn of roughly 0.05 degrees as unmoved.
constexpr float unmovedDot = 1 - 1e-7f;

/// Every component of a copy but its looks, its colliders and its marker is switched off: nothing of an item may run in
/// the design mode.
void KeepOnlyLooks(SceneObject& copy) {
    for (const Ref<Component>& component : copy.FindAllInChildren<Component>(true))
        if (!component.As<Renderer>() && !component.As<Collider>() && !component.As<ItemEditorInfo>())
            component->EnableComponent(false);
}

// The parent of last resort: `Spawn` uses it when a stored holder does not resolve, and `SpawnNew`
// starts its copies under it.
Ref<SceneObject> SpawnTransform() {
    return Scenes::FindObject(spawnTransformName);
}

} // namespace

CrossSceneRef ItemSpawnHolderInfo::Reference() const {
    const Ref<Scene> scene = Owner().GetScene();
    return {scene ? scene->Name() : std::string(), Owner().Path()};
}

bool ItemEditorInfo::DesignMode() {
    return designMode;
}

void ItemEditorInfo::SetDesignMode(bool on) {
    designMode = on;
}

void ItemEditorInfo::Awake() {
    if (!designMode)
        Owner().Destroy();
}

void ItemEditorInfo::Initialize(std::string location, std::string item) {
    locationName = std::move(location);
    itemName = std::move(item);
}

// The copy must already be under its final parent: the pose is local to that parent, and the
// holder remembered with it is read from there.
void ItemEditorInfo::SetPositionAndRotation(Vector3 localPosition, Vector3 localEulerAngles) {
    Owner().SetLocalPosition(localPosition);
    Owner().SetLocalEulerAngles(localEulerAngles);
    const Ref<SceneObject> parent = Owner().Parent();
    const Ref<ItemSpawnHolderInfo> holder = parent ? parent->Find<ItemSpawnHolderInfo>() : nullptr;
    laidOutAt = ItemSpawnPositionData{localPosition, localEulerAngles,
                                      holder ? std::optional(holder->Reference()) : std::nullopt};
    // Kept beside the pose because the same local values under another parent are another place;
    // `StoredPosition` compares both.
    laidOutUnder = parent;
}

// A changed parent no longer matches `laidOutUnder`, so `StoredPosition` then measures the copy
// anew against the holder.
void ItemEditorInfo::ParentInNearHolder() {
    Ref<ItemSpawnHolderInfo> nearest;
    float nearestDistance = 0;
    for (const Ref<ItemSpawnHolderInfo>& holder : Scenes::FindAll<ItemSpawnHolderInfo>()) {
        const float distance = glm::distance(holder->Owner().Position(), Owner().Position());
        if (!nearest || distance < nearestDistance) {
            nearest = holder;
            nearestDistance = distance;
        }
    }
    if (nearest)
        Owner().SetParent(&nearest->Owner());
}

void ItemEditorInfo::RestoreParent() {
    Owner().SetParent(nullptr);
}

// A copy laid out at x = 1 and now at 1.00005 is within the distance limit and gives back exactly
// 1, while one at 1.01 is read from its pose. The absolute value is needed because a quaternion
// and its negative are the same rotation.
ItemSpawnPositionData ItemEditorInfo::StoredPosition() const {
    const SceneObject& copy = Owner();
    const Ref<SceneObject> parent = copy.Parent();
    const Ref<ItemSpawnHolderInfo> holder = parent ? parent->Find<ItemSpawnHolderInfo>() : nullptr;
    // A copy that stands where it was laid out keeps the stored values as written, not as read back from its pose.
    if (laidOutAt && parent == laidOutUnder &&
        glm::distance(copy.LocalPosition(), laidOutAt->position) < unmovedDistance &&
        std::abs(glm::dot(copy.LocalRotation(), Maths::FromEuler(laidOutAt->rotation))) > unmovedDot)
        return *laidOutAt;
    // Without a holder the game puts the copy at the world's origin, so the world pose is what it needs.
    if (!holder)
        return {copy.Position(), copy.EulerAngles(), std::nullopt};
    return {copy.LocalPosition(), copy.LocalEulerAngles(), holder->Reference()};
}

// ---- the placement record's design-time operations ----

void ItemSpawnLocation::AddItem() {
    itemAsset->AddLocation();
}

bool ItemSpawnLocation::LocationExists(std::string locationName) const {
    return itemAsset && itemAsset->LocationsInUse().Any([&locationName](const ItemSpawnLocationData& record) {
        return record.locationAsset && record.locationAsset->LocationName() == locationName;
    });
}

// Matches by location name, not by asset identity, so two assets of one name lead to the same
// record.
ItemSpawnLocationData* ItemSpawnLocation::GetLocationData(Ref<ISpawnLocationData> location) {
    return location ? FindLocation(location->LocationName()) : nullptr;
}

// `Clear` edits the asset's record through this pointer, so it should not be kept across a change
// of the list. Null means no asset or no record of that name.
ItemSpawnLocationData* ItemSpawnLocation::FindLocation(const std::string& locationName) const {
    if (!itemAsset)
        return nullptr;
    for (ItemSpawnLocationData& record : itemAsset->LocationsInUse())
        if (record.locationAsset && record.locationAsset->LocationName() == locationName)
            return &record;
    return nullptr;
}

// An entry with an empty list counts too: it is a location that was laid out without having any
// positions.
bool ItemSpawnLocation::ItemAvailableInEditor(const std::string& locationName) const {
    return EditorInstances && EditorInstances->contains(locationName);
}

// Retired copies are left out because their objects last until the end of the frame and would
// otherwise be handled twice.
List<Ref<ItemEditorInfo>> ItemSpawnLocation::EditorCopies(const std::string& locationName) const {
    if (!ItemAvailableInEditor(locationName))
        return {};
    return EditorInstances->at(locationName).Where([](const Ref<ItemEditorInfo>& copy) {
        return copy && !copy->Retired();
    });
}

Ref<ItemEditorInfo> ItemSpawnLocation::MakeCopy(const std::string& locationName, Ref<SceneObject> parent) const {
    // Made below an inactive object, so that it is switched off before anything of it wakes.
    const Ref<SceneObject> staging = SceneObject::Create("ItemCopyStaging");
    staging->SetActive(false);
    // Its components wake even switched off, so they are given their services.
    const Ref<SceneObject> copy = Scenes::ForNewObjects()->Context()->Instantiate(itemAsset->Template(), staging);
    KeepOnlyLooks(*copy);
    const Ref<ItemEditorInfo> info = copy->Add<ItemEditorInfo>();
    info->Initialize(locationName, itemAsset->Name());
    // Must come before the staging object is destroyed, which would take a copy still below it
    // along.
    copy->SetParent(parent, false);
    staging->Destroy();
    return info;
}

// Returns false and changes nothing when the location has no record, is already laid out or the
// item has no template. A found record also proves that `itemAsset` is set, so the template can be
// asked for without another check.
bool ItemSpawnLocation::Spawn(std::string locationName) {
    const ItemSpawnLocationData* record = FindLocation(locationName);
    if (!record || ItemAvailableInEditor(locationName) || !itemAsset->Template())
        return false;
    if (!EditorInstances)
        EditorInstances.emplace();
    // The lookup creates the entry even when there are no positions, which is what marks the
    // location as laid out.
    List<Ref<ItemEditorInfo>>& copies = (*EditorInstances)[locationName];
    for (const ItemSpawnPositionData& position : record->positions) {
        Ref<SceneObject> parent;
        // A position without a holder leaves `parent` null, so its values are taken in the world.
        if (position.guid)
            parent = position.guid->Resolve() ? position.guid->Resolve() : SpawnTransform();
        const Ref<ItemEditorInfo> copy = MakeCopy(locationName, parent);
        copy->SetPositionAndRotation(position.position, position.rotation);
        copies.Add(copy);
    }
    return true;
}

void ItemSpawnLocation::SpawnAll() {
    if (!itemAsset)
        return;
    // Works on a copy of the list, so the loop does not depend on the asset's own list staying
    // unchanged. Locations already laid out are refused by `Spawn` and keep their copies.
    for (const ItemSpawnLocationData& record : List<ItemSpawnLocationData>(itemAsset->LocationsInUse()))
        if (record.locationAsset)
            Spawn(record.locationAsset->LocationName());
}

// Unlike `Spawn`, this also works on a location that is already laid out, and adds one copy to it.
Ref<ItemEditorInfo> ItemSpawnLocation::SpawnNew(std::string locationName) {
    if (!FindLocation(locationName) || !itemAsset->Template())
        return nullptr;
    if (!EditorInstances)
        EditorInstances.emplace();
    const Ref<ItemEditorInfo> copy = MakeCopy(locationName, SpawnTransform());
    copy->SetPositionAndRotation(Vector3(0), Vector3(0));
    (*EditorInstances)[locationName].Add(copy);
    return copy;
}

// With `saveClones` every unretired copy of this item in the loaded scenes is written into this
// one location, whatever location it was made for. With two copies laid out for A and one for B,
// `Clear("A", true)` stores three positions in A, and B's entry is then forgotten.
bool ItemSpawnLocation::Clear(std::string locationName, bool saveClones) {
    ItemSpawnLocationData* record = FindLocation(locationName);
    if (!record)
        return false;
    List<Ref<ItemEditorInfo>> copies = EditorCopies(locationName);
    if (saveClones)
        copies = Scenes::FindAll<ItemEditorInfo>(true).Where([this](const Ref<ItemEditorInfo>& copy) {
            return !copy->Retired() && copy->ItemName() == itemAsset->Name();
        });
    // Writing back nothing where nothing was laid out would only lose the stored positions.
    if (!ItemAvailableInEditor(locationName) && copies.Empty())
        return false;
    record->Clear();
    for (const Ref<ItemEditorInfo>& copy : copies) {
        const ItemSpawnPositionData position = copy->StoredPosition();
        record->AddPosition(position.position, position.rotation, position.guid);
        // Marked before the object goes, so that another `Clear` in the same frame does not write
        // this copy a second time.
        copy->Retire();
        copy->Owner().Destroy();
    }
    if (EditorInstances) {
        EditorInstances->erase(locationName);
        ForgetWrittenLocations();
    }
    return true;
}

void ItemSpawnLocation::ForgetWrittenLocations() {
    // A location whose every copy went into another one is no longer laid out: keeping it would write it back empty.
    std::erase_if(*EditorInstances, [](const auto& entry) {
        // `All` holds for an empty list, so without the first test a location laid out with no
        // positions would be forgotten as well. A null reference does not count as retired and
        // keeps its entry.
        const List<Ref<ItemEditorInfo>>& copies = entry.second;
        return !copies.Empty() && copies.All([](const Ref<ItemEditorInfo>& copy) { return copy && copy->Retired(); });
    });
}

void ItemSpawnLocation::ClearAll() {
    if (!EditorInstances)
        return;
    // The names are gathered first because `Clear` erases entries from the map, which would upset
    // a loop running over it.
    std::vector<std::string> names;
    for (const auto& [name, copies] : *EditorInstances)
        names.push_back(name);
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        Clear(*name, false);
    EditorInstances->clear();
}

// The record is not touched, so a later `Spawn` lays out the stored positions again.
void ItemSpawnLocation::Cancel(std::string locationName) {
    for (const Ref<ItemEditorInfo>& copy : EditorCopies(locationName)) {
        copy->Retire();
        copy->Owner().Destroy();
    }
    if (EditorInstances)
        EditorInstances->erase(locationName);
}

} // namespace Tolbarrows::Game::Items::Spawn
