#pragma once

#include "app/api/minigame.h"
#include "player/api/controls.h"
#include "player/api/input_views.h"
#include "puzzles/api/starting_puzzles.h"
#include "state/api/checkable_events.h"
#include "state/chapter_save/hint_save_module.h"
#include "ui/api/transition.h"

namespace HX5::Game {

/// The board minigame: while a run lasts the player holds the minigame's tool and plays on the board, whose rules,
/// win and end are the level's checkable events; a skip button lets the player give up and the level finish the run.
/// A run that ends before the win resets the board. It always answers false: the level's events tell the win.
class HX5Minigame final : public Tolbarrows::Game::MiniGame {
    std::string checkableEventToEndMinigame;
    std::string checkableEventToWinMinigame;
    std::string checkableEventToAchieveOnSkip;
    std::string checkableEventToEndSkip;
    Ref<Tolbarrows::Game::Interaction::IGrabbable> miniGameTool;
    Ref<Tolbarrows::Game::Puzzles::IBoard> board;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<Tolbarrows::Game::Input::IGameInputControllerManager> gameInputControllerManager;
    Ref<Tolbarrows::Views::ISceneTransitionView> transitionView;
    Ref<Tolbarrows::Game::IGameRestarter> gameRestarter;

public:
    COMPONENT(HX5Minigame, MiniGame, FIELD(checkableEventToEndMinigame), FIELD(checkableEventToWinMinigame),
              FIELD(checkableEventToAchieveOnSkip), FIELD(checkableEventToEndSkip), FIELD(miniGameTool), FIELD(board),
              SERVICE(checkableEventsProvider), SERVICE(gameInputControllerManager), SERVICE(transitionView),
              SERVICE(gameRestarter));

    Task<bool> PlayMinigameSequence(CancellationToken token) override;
    void WinMiniGame() { won = true; }
    bool Won() const { return won; }
    /// A run is waiting for its end.
    bool Running() const { return running; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Ref<SceneObject> ToolObject() const;
    void Skip();
    Task<> DoSkip(CancellationToken token);
    void EndSkip();
    void End();
    void BackToMenu();

    bool won = false;
    bool running = false;
    CompletionSource<bool> ended;
    Ref<Tolbarrows::Game::Input::IGameInputSkipEventView> skipView;
    CancellationToken runToken;
};

} // namespace HX5::Game

namespace HX5::Config {

/// The chapter's data services: the data manager and the hint book's save module, each a copy of its template made
/// when the container is built.
class DataManagerModule final : public Installer {
    Ref<SceneObject> dataManager;
    Ref<SceneObject> hintSaveLoadDataModule;

public:
    COMPONENT(DataManagerModule, Installer, FIELD(dataManager), FIELD(hintSaveLoadDataModule));

    void InstallBindings(Container& container) override;
};

} // namespace HX5::Config
