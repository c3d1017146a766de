#pragma once

#include "app/api/audio.h"
#include "app/api/item_data.h"
#include "app/api/localization.h"
#include "app/api/time_adapter.h"
#include "interaction/api/interactable.h"
#include "state/api/checkable_events.h"
#include "state/api/settings.h"
#include "state/api/state_reactions.h"
#include "ui/api/transition.h"

namespace Tolbarrows::Data {

/// One puzzle of a mission, written by designers in place. Its working lists are empty until `Init` copies them.
class GamePuzzleItem final : public Asset, public virtual IGamePuzzleItem {
    std::string puzleName;
    List<Ref<SceneObject>> objectsToSetActive;
    List<Ref<IInteractable>> interactables;
    List<Ref<IItemData>> puzleItemsToUse;

public:
    DATA_ASSET(GamePuzzleItem, Asset, FIELD(puzleName), FIELD(objectsToSetActive), FIELD(interactables),
               FIELD(puzleItemsToUse));

    std::string PuzzleName() const override { return puzleName; }
    List<Ref<SceneObject>> ObjectsToSetActive() const override { return objectsToSetActive; }
    List<Ref<IItemData>> PuzleItemsToUse() const override { return PuzleItemsToUseList; }
    List<Ref<IInteractable>> Interactables() const override { return InteractablesList; }
    void Init() override;

private:
    List<Ref<IInteractable>> InteractablesList;
    List<Ref<IItemData>> PuzleItemsToUseList;
};

/// One mission of a level: where it starts, its title and message keys, its puzzles and the checkable events it
/// achieves a second after it starts.
class GameProgressItem final : public Asset, public virtual IGameProgressItem {
    std::string chapterName;
    Location startLocation = Location::Initial;
    std::string startMessage;
    List<Ref<GamePuzzleItem>> puzzles;
    List<std::string> achieventEventNamesOnStart;

public:
    DATA_ASSET(GameProgressItem, Asset, FIELD(chapterName), FIELD(startLocation), FIELD(startMessage), FIELD(puzzles),
               FIELD(achieventEventNamesOnStart));

    std::string ChapterName() const override { return chapterName; }
    Location StartLocation() const override { return startLocation; }
    std::string StartMessage() const override { return startMessage; }
    List<Ref<IGamePuzzleItem>> Puzzles() const override { return PuzzlesList; }
    void Init() override;
    List<std::string> AchieventEventNamesOnStart() const override { return achieventEventNamesOnStart; }

private:
    List<Ref<IGamePuzzleItem>> PuzzlesList;
};

/// The objects that appear on one day of a difficulty: the day of a life is the lives lost so far.
struct DifficultyModeDay {
    List<Ref<SceneObject>> activeObjects;

    RECORD(FIELD(activeObjects));
};

struct CustomDifficultyModeProperties {
    DifficultyMode difficulty = DifficultyMode::Ghost;
    List<DifficultyModeDay> days;

    RECORD(FIELD(difficulty), FIELD(days));
};

/// The base of the progress services: the start of a life raises `OnNewLifeStarts` and then applies the day's objects.
class GameProgressService : public Component, public virtual IGameProgressService {
public:
    COMPONENT(GameProgressService, Component);

    void OnStartNewDay() override;

protected:
    virtual void UpdatePropertiesByGameMode() = 0;
};

/// A level of several missions, switched by the location the player enters. Objects of a day stay active on later
/// days. Missing designer data for the difficulty, the day or the location is logged and skipped.
class GameProgressServiceSeveralMissions final : public GameProgressService {
    List<Ref<GameProgressItem>> progressItems;
    std::string startMissionSoundName;
    List<CustomDifficultyModeProperties> customGameModesProperties;
    Ref<ISceneTransitionView> sceneTransitionView;
    Ref<ILocalizationService> localizationService;
    Ref<IAudioProvider> audioProvider;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ISettings> settings;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(GameProgressServiceSeveralMissions, GameProgressService, FIELD(progressItems),
              FIELD(startMissionSoundName), FIELD(customGameModesProperties), SERVICE(sceneTransitionView),
              SERVICE(localizationService), SERVICE(audioProvider), SERVICE(checkableEventsProvider), SERVICE(settings),
              SERVICE(timeAdapter));

    Ref<IGameProgressItem> CurrentGame() const override { return currentGame; }
    void InitializeGame(CancellationToken token) override;
    Task<> OnStartLocation(Location location, CancellationToken token) override;
    /// Only the day's objects: this service raises no `OnNewLifeStarts`.
    void OnStartNewDay() override { UpdatePropertiesByGameMode(); }

    const List<Ref<IGameProgressItem>>& ProgressItems() const { return ProgressItemsList; }

protected:
    void UpdatePropertiesByGameMode() override;

private:
    /// Switches the puzzles to those of the mission at `location` at once, and achieves its start events a second of
    /// game time later.
    Task<> OnEnableGameProgress(Location location, CancellationToken token);

    List<Ref<IGameProgressItem>> ProgressItemsList;
    Ref<IGameProgressItem> currentGame;
};

/// A level that is one mission.
class GameProgressServiceOneMission final : public GameProgressService {
    Ref<GameProgressItem> gameProgressItem;

public:
    COMPONENT(GameProgressServiceOneMission, GameProgressService, FIELD(gameProgressItem));

    Ref<IGameProgressItem> CurrentGame() const override { return gameProgressItem; }
    void InitializeGame(CancellationToken) override { OnStartMission(CurrentGame()); }
    Task<> OnStartLocation(Location, CancellationToken) override { co_return; }

protected:
    void UpdatePropertiesByGameMode() override {}
};

/// A progress service without missions, as a plain object.
class BasicGameProgressService final : public Service, public virtual IGameProgressService {
public:
    Ref<IGameProgressItem> CurrentGame() const override { throw NotImplemented(); }
    void InitializeGame(CancellationToken) override {}
    Task<> OnStartLocation(Location, CancellationToken) override { throw NotImplemented(); }
    void OnStartNewDay() override { OnNewLifeStarts(); }
};

/// Achieves a checkable event when it starts if the alternative trap skin is chosen in the settings.
class AchieveEventIfSkinActivatedRP2 final : public Component {
    std::string eventToAchieve;
    /// The bool setting that holds the skin choice.
    std::string skinSettingLabel = "PremiumSkinSelected";
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<ISettings> settings;

public:
    COMPONENT(AchieveEventIfSkinActivatedRP2, Component, FIELD(eventToAchieve), FIELD(skinSettingLabel),
              SERVICE(checkableEventsProvider), SERVICE(settings));

protected:
    void Start() override;
};

} // namespace Tolbarrows::Data
