#pragma once

// The design-time side of the item placement: copies of an item laid out at its stored positions, moved, added or
// removed by the designer, and written back as positions.

#include "puzzles/api/item_spawning.h"

namespace Tolbarrows::Game::Items::Spawn {

/// Marks an object under which item positions are measured, such as a bench or a drawer. A stored position names it
/// by its scene and path, so moving or renaming a holder loses the positions stored on it.
class ItemSpawnHolderInfo final : public Component {
public:
    COMPONENT(ItemSpawnHolderInfo, Component);

    CrossSceneRef Reference() const;
};

/// On every design-time copy of an item. Outside the level's design mode it removes its own object as it is created,
/// so a copy left in a scene never appears in play.
class ItemEditorInfo final : public Component {
    std::string locationName;
    std::string itemName;
    bool parentToNearHolder = false;
    bool restoreParent = false;

public:
    COMPONENT(ItemEditorInfo, Component, FIELD(locationName), FIELD(itemName), FIELD(parentToNearHolder),
              FIELD(restoreParent), OPERATION(ParentInNearHolder), OPERATION(RestoreParent));

    /// The level is open for placing items: copies stay, and nothing of a game runs.
    static bool DesignMode();
    static void SetDesignMode(bool on);

    const std::string& LocationName() const { return locationName; }
    const std::string& ItemName() const { return itemName; }
    void Initialize(std::string location, std::string item);
    /// Also remembers the pose as the stored one, which is written back as it stands while the copy is not moved.
    void SetPositionAndRotation(Vector3 localPosition, Vector3 localEulerAngles);
    /// The nearest holder of the loaded scenes becomes the parent, keeping the copy where it is; of equally near ones
    /// the first found. Without a holder nothing changes.
    void ParentInNearHolder();
    /// Takes the copy out from under its parent, keeping it where it is.
    void RestoreParent();

    /// The stored position the copy stands for now: local to its holder when its parent is one, else in the world.
    ItemSpawnPositionData StoredPosition() const;
    /// Written back or discarded: a later search of the same frame passes it by, though its object lasts to the
    /// frame's end.
    bool Retired() const { return retired; }
    void Retire() { retired = true; }

protected:
    void Awake() override;

private:
    std::optional<ItemSpawnPositionData> laidOutAt;
    Ref<SceneObject> laidOutUnder;
    bool retired = false;
};

} // namespace Tolbarrows::Game::Items::Spawn
