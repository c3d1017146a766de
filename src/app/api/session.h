#pragma once

#include "prelude.h"

namespace Tolbarrows::Game {

/// Anything that can be played as a game sequence: the main game, a tutorial, a minigame. The answer is the sequence's
/// result, such as whether it was won.
class IGame : public virtual Object {
public:
    virtual Task<bool> PlayGameSequence(CancellationToken token) = 0;
};

/// The component base of a playable game, which the launcher starts.
class TolbarrowsGame : public Component, public virtual IGame {
public:
    COMPONENT(TolbarrowsGame, Component);
};

/// Where the session stands. `OnClickStartGame` is declared for listeners but the main game never raises it.
class IMainGame : public virtual Object {
public:
    Event<> OnStartSession;
    Event<> OnClickStartGame;
    /// In every game, once the level scene has loaded.
    Event<> OnMainGameStart;
    Event<> OnMainGameEnd;
    Event<> OnGameOver;
    Event<> OnGameBackToMenu;
    Event<> OnMainGamePlayerDeath;
    Event<> OnMainGameCompleted;
    Event<> OnMainGameTotalCompleted;

    virtual int CurrentGameLoops() const = 0;
};

/// The start and end of a game and of its level. The calls only raise their events; nothing calls `EndLevel`.
class IGameRestarter : public virtual Object {
public:
    Event<> OnEndGame;
    Event<> OnStartGame;
    /// The level is ready and the player placed, just before the first life.
    Event<> OnStartLevel;
    Event<> OnEndLevel;

    virtual void EndGame() = 0;
    virtual void StartGame() = 0;
    virtual void StartLevel() = 0;
    virtual void EndLevel() = 0;
};

/// The pause. `PauseGame` answers true to go on playing and false to leave the game; after false the game stays paused
/// for the session to end the life.
class IPauseController : public virtual Object {
public:
    Event<> OnPauseGame;
    /// Just before the game resumes.
    Event<> OnContinueGame;

    virtual bool IsPaused() const = 0;
    virtual Task<bool> PauseGame(bool showMenu, CancellationToken token) = 0;
    virtual void UnpauseGame(bool continueGame) = 0;
    /// Sets the flag and the time scale directly, without events.
    virtual void ForcePauseAndTimeScale(bool pause, float timeScale) = 0;
};

/// The store's review prompt. `Show` only raises `OnShowEvent`; the platform's review component does the rest.
class IInAppReviewManager : public virtual Object {
public:
    Event<> OnInitialize;
    Event<> OnShowEvent;

    virtual void Initialize() = 0;
    virtual void Show() = 0;
};

} // namespace Tolbarrows::Game
