#pragma once

#include "ai/api/zones.h"

namespace Tolbarrows::Game::Data {
class IItemData;
}

namespace Tolbarrows::Game::Interaction {
class IInteractable;
}

namespace Tolbarrows::Data {

/// One puzzle of a mission.
class IGamePuzzleItem : public virtual Object {
public:
    virtual std::string PuzzleName() const = 0;
    virtual List<Ref<SceneObject>> ObjectsToSetActive() const = 0;
    virtual List<Ref<IItemData>> PuzleItemsToUse() const = 0;
    virtual List<Ref<IInteractable>> Interactables() const = 0;
    virtual void Init() = 0;
};

/// One mission of a level and where it starts.
class IGameProgressItem : public virtual Object {
public:
    /// A localisation key.
    virtual std::string ChapterName() const = 0;
    virtual Location StartLocation() const = 0;
    /// A localisation key.
    virtual std::string StartMessage() const = 0;
    virtual List<Ref<IGamePuzzleItem>> Puzzles() const = 0;
    virtual void Init() = 0;
    virtual List<std::string> AchieventEventNamesOnStart() const = 0;
};

/// The progress of a game through its missions and lives.
class IGameProgressService : public virtual Object {
public:
    Event<Ref<IGameProgressItem>> OnStartMission;
    /// At the start of each life.
    Event<> OnNewLifeStarts;

    virtual Ref<IGameProgressItem> CurrentGame() const = 0;
    virtual void InitializeGame(CancellationToken token) = 0;
    virtual Task<> OnStartLocation(Location location, CancellationToken token) = 0;
    /// The start of a life: raises `OnNewLifeStarts` and applies the difficulty's day objects.
    virtual void OnStartNewDay() = 0;
};

} // namespace Tolbarrows::Data
