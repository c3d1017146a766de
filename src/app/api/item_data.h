#pragma once

#include "platform/canvas/graphic.h"
#include "prelude.h"

namespace Tolbarrows::Game::Data {

/// The designer data of an item or a puzzle, as the hint book and the item spawning read it. `Name` is also the
/// localisation term of the entry's name.
class IAssetData : public virtual Object {
public:
    virtual std::string Name() const = 0;
    /// A localisation term.
    virtual std::string Description() const = 0;
    virtual Ref<Sprite> Icon() const = 0;
    /// The entry offers a power-up and radars.
    virtual bool HasCheats() const = 0;
    /// Set by the hint data's initialisation.
    virtual bool HasRequirements() const = 0;
    virtual void SetHasRequirements(bool hasRequirements) = 0;
};

/// A named place of the level where items can be put.
class ISpawnLocationData : public virtual Object {
public:
    virtual Ref<Sprite> Icon() const = 0;
    virtual std::string LocationName() const = 0;
};

class SpawnLocationDataAsset final : public Asset, public virtual ISpawnLocationData {
    std::string locationName;

public:
    DATA_ASSET(SpawnLocationDataAsset, Asset, FIELD(locationName), FIELD(icon));

    Ref<Sprite> Icon() const override { return icon; }
    std::string LocationName() const override { return locationName; }

private:
    Ref<Sprite> icon;
};

/// One recorded position of an item, local to its holder object when one is referenced.
struct ItemSpawnPositionData {
    Vector3 position{};
    /// Euler angles in degrees.
    Vector3 rotation{};
    /// The object that holds the position, in whichever scene it lies; empty for none.
    std::optional<CrossSceneRef> guid;

    RECORD(FIELD(position), FIELD(rotation), FIELD(guid));

    Vector3 Position() const { return position; }
    Vector3 Rotation() const { return rotation; }
    const std::optional<CrossSceneRef>& GUID() const { return guid; }
    void SetData(Vector3 p, Vector3 r, std::optional<CrossSceneRef> g);
};

/// The positions recorded for an item in one place.
struct ItemSpawnLocationData {
    Ref<SpawnLocationDataAsset> locationAsset;
    List<ItemSpawnPositionData> positions;

    RECORD(FIELD(locationAsset), FIELD(positions));

    Ref<ISpawnLocationData> Location() const { return locationAsset; }
    /// Filled only by `Initialize`.
    const List<ItemSpawnPositionData>& ItemPositions() const { return itemPositions; }
    void AddPosition(Vector3 position, Vector3 rotation, std::optional<CrossSceneRef> guid);
    void SetLocation(Ref<SpawnLocationDataAsset> location);
    void Clear();
    void Initialize();
    const List<ItemSpawnPositionData>& GetPositions() const { return positions; }

private:
    List<ItemSpawnPositionData> itemPositions;
};

/// Decides whether an item may be placed; the base always allows it.
class ItemSpawnCondition : public Asset {
public:
    DATA_ASSET(ItemSpawnCondition, Asset);

    virtual bool CanSpawn() const { return CheckCondition(); }
    virtual bool CheckCondition() const { return true; }
};

/// The designer data of an item: what the hint book shows and how the item spawning places it.
class IItemData : public virtual IAssetData {
public:
    virtual int StartItemAmount() const = 0;
    virtual bool DevMode() const = 0;
    virtual void SetDevMode(bool devMode) = 0;
    /// True when every condition holds, or without conditions.
    virtual bool CanSpawn() const = 0;
    virtual bool CheckSpawn() const = 0;
    /// The development list while `DevMode` is on.
    virtual List<ItemSpawnLocationData> Locations() const = 0;
    virtual List<Ref<ItemSpawnCondition>> Conditions() const = 0;
    /// The template from which the game creates the item.
    virtual Ref<SceneObject> Template() const = 0;
    /// Replaces the list in use by an empty one.
    virtual void Initialize() = 0;
    virtual void AddLocation() = 0;
    virtual void RemoveLocation(const ItemSpawnLocationData& data) = 0;
};

/// The designer data of a puzzle: the items and sub-puzzles it needs and where it lies. Its lists of interfaces are
/// absent until `Initialize` builds them.
class IPuzleData : public virtual IAssetData {
public:
    virtual List<Ref<IItemData>> Items() const = 0;
    virtual List<Ref<IPuzleData>> Puzles() const = 0;
    virtual List<Ref<ISpawnLocationData>> Locations() const = 0;
    virtual void Initialize() = 0;
};

/// A playable character: the checkable event achieved while it is played (may be empty) and its picture.
class IPlayableCharacterDataAsset : public virtual Object {
public:
    virtual std::string PlayingWithCharacterEvent() const = 0;
    virtual Ref<Sprite> CharacterSprite() const = 0;
};

class PlayableCharacterAsset final : public Asset, public virtual IPlayableCharacterDataAsset {
    std::string playingWithcharacterEvent;

public:
    DATA_ASSET(PlayableCharacterAsset, Asset, FIELD(playingWithcharacterEvent), FIELD(characterSprite));

    std::string PlayingWithCharacterEvent() const override { return playingWithcharacterEvent; }
    Ref<Sprite> CharacterSprite() const override { return characterSprite; }

private:
    Ref<Sprite> characterSprite;
};

} // namespace Tolbarrows::Game::Data
