/*
 * Moves a level through its missions and the days of a life. `InitializeGame` applies the day's
 * objects, fills the working lists through `Init`, and then enables the mission at the initial
 * location; `OnStartLocation` later switches to another. The lists must be filled first, because
 * missions are looked up and their puzzles read from them. Two small components react to a new
 * life and to a skin setting.
 */
#include "state/progression/game_progress.h"

namespace Tolbarrows::Data {

void GamePuzzleItem::Init() {
    PuzleItemsToUseList = puzleItemsToUse;
    InteractablesList = interactables;
}

void GameProgressItem::Init() {
    // Emptied first so that a repeated `Init` does not list the puzzles twice.
    PuzzlesList.Clear();
    for (const Ref<GamePuzzleItem>& puzzle : puzzles) {
        PuzzlesList.Add(puzzle);
        puzzle->Init();
    }
}

void GameProgressService::OnStartNewDay() {
    OnNewLifeStarts();
    UpdatePropertiesByGameMode();
}

void GameProgressServiceSeveralMissions::UpdatePropertiesByGameMode() {
    const DifficultyMode difficulty = settings->DifficultyMode();
    // The first entry for a difficulty wins; a second one with the same difficulty is not reached.
    const int found = customGameModesProperties.FindIndex(
        [&](const CustomDifficultyModeProperties& entry) { return entry.difficulty == difficulty; });
    // Days count from zero: with 5 lives in the settings and 3 left, the day is 2, which selects
    // the third entry of `days`.
    const int day = settings->GameLifes() - settings->CurrentGameLifes();
    Log::Info(Format("Current day is {0}", day));
    if (found < 0) {
        Log::Warning("No day objects for the difficulty " + ToString(difficulty));
        return;
    }
    const CustomDifficultyModeProperties& entry = customGameModesProperties[found];
    // A list of three days covers 0 to 2, so day 3 ends here with a warning.
    if (!entry.days.HasIndex(day)) {
        Log::Warning(Format("No day {0} for the difficulty {1}", day, ToString(difficulty)));
        return;
    }
    for (const Ref<SceneObject>& object : entry.days[day].activeObjects) {
        Log::Info("Active object " + object->Name());
        object->SetActive(true);
    }
}

void GameProgressServiceSeveralMissions::InitializeGame(CancellationToken token) {
    UpdatePropertiesByGameMode();
    ProgressItemsList.Clear();
    for (const Ref<GameProgressItem>& item : progressItems) {
        ProgressItemsList.Add(item);
        item->Init();
    }
    Detach(OnEnableGameProgress(Location::Initial, token));
}

Task<> GameProgressServiceSeveralMissions::OnEnableGameProgress(Location location, CancellationToken token) {
    Log::Info(Format("Enable progress of game starting at location {0}", ToString(location)));
    // The first mission at the location is taken. With no match `currentGame` becomes null, and
    // the return below leaves the puzzles as they were.
    currentGame = ProgressItemsList.FirstOrDefault(
        [&](const Ref<IGameProgressItem>& item) { return item->StartLocation() == location; });
    if (!currentGame) {
        Log::Warning("No mission starts at location " + ToString(location));
        co_return;
    }
    const Location current = currentGame->StartLocation();
    for (const Ref<GameProgressItem>& item : progressItems) {
        // Puzzles of missions at the initial location are not switched off here, so they stay as
        // they are when a later mission starts.
        if (item->StartLocation() == Location::Initial || item->StartLocation() == current)
            continue;
        for (const Ref<IGamePuzzleItem>& puzzle : item->Puzzles()) {
            for (const Ref<SceneObject>& object : puzzle->ObjectsToSetActive())
                object->SetActive(false);
            for (const Ref<IInteractable>& interactable : puzzle->Interactables())
                interactable->SetEnabled(false);
        }
    }
    // This pass follows the one that switches off, so an object shared with another mission ends
    // up active.
    for (const Ref<IGamePuzzleItem>& puzzle : currentGame->Puzzles()) {
        for (const Ref<SceneObject>& object : puzzle->ObjectsToSetActive())
            object->SetActive(true);
        for (const Ref<IInteractable>& interactable : puzzle->Interactables())
            interactable->SetEnabled(true);
    }
    // Another location may replace `currentGame` during the delay; the copy makes sure that the
    // events achieved belong to the mission that began this wait.
    const Ref<IGameProgressItem> mission = currentGame;
    co_await timeAdapter->Delay(1000, token);
    for (const std::string& name : mission->AchieventEventNamesOnStart())
        if (!name.empty())
            checkableEventsProvider->GetCheckableEvent(name)->Achieve();
}

Task<> GameProgressServiceSeveralMissions::OnStartLocation(Location location, CancellationToken token) {
    // The task runs up to its delay before control returns, so `currentGame` below is already the
    // mission of the new location, or null if it has none.
    Detach(OnEnableGameProgress(location, token));
    // Plays even when no mission starts at the location.
    audioProvider->PlaySound(startMissionSoundName);
    if (currentGame) {
        // The title is shown without waiting for it, so `OnStartMission` is raised while it may
        // still be on screen.
        Detach(sceneTransitionView->ShowTitle(localizationService->GetLocalizedText(currentGame->ChapterName()),
                                              localizationService->GetLocalizedText(currentGame->StartMessage()),
                                              token));
        OnStartMission(currentGame);
    }
    co_return;
}

void OnNewLifeStarts::Start() {
    gameProgressService->OnNewLifeStarts.Subscribe(this, &OnNewLifeStarts::DoOnNewLifeStarts);
}

void OnNewLifeStarts::OnDestroy() {
    // Without a service there is nothing to unsubscribe from.
    if (gameProgressService)
        gameProgressService->OnNewLifeStarts.Unsubscribe(this, &OnNewLifeStarts::DoOnNewLifeStarts);
}

void AchieveEventIfSkinActivatedRP2::Start() {
    // The setting is read once, at start; changing it later does not achieve the event through
    // this component.
    if (settings->GetBoolProperty(skinSettingLabel))
        checkableEventsProvider->GetCheckableEvent(eventToAchieve)->Achieve();
}

} // namespace Tolbarrows::Data
