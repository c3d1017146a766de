#pragma once

#include "app/api/audio.h"
#include "app/api/session.h"
#include "ui/api/canvas_root.h"

namespace Tolbarrows::Game {

/// Pauses by stopping game time, so every game-time wait stands still. Only the time scale and the flag change.
class PauseController final : public Service, public virtual IPauseController {
public:
    bool IsPaused() const override { return paused; }
    Task<bool> PauseGame(bool showMenu, CancellationToken token) override;
    void UnpauseGame(bool continueGame) override;
    void ForcePauseAndTimeScale(bool pause, float timeScale) override;

private:
    bool paused = false;
};

/// The game scene's pause: with the menu it also fades and filters the music, pauses the sounds and waits for the
/// player's choice. Leaving restores nothing; the level's end does. While the session says so, a pause with the menu
/// is refused, because nobody could yet hear the player leave.
class PauseViewController final : public Service, public virtual IPauseController {
public:
    bool IsPaused() const override { return paused; }
    Task<bool> PauseGame(bool showMenu, CancellationToken token) override;
    void UnpauseGame(bool continueGame) override;
    void ForcePauseAndTimeScale(bool pause, float timeScale) override;
    void SetMenuPauseAllowed(bool allowed) { menuPauseAllowed = allowed; }

    DESCRIBE(Service, SERVICE(audioProvider), SERVICE(canvasRoot), SERVICE(musicController));

private:
    Task<bool> RunPauseScreen(CancellationToken token);

    Ref<IAudioProvider> audioProvider;
    Ref<ICanvasRoot> canvasRoot;
    Ref<IMusicController> musicController;
    bool paused = false;
    bool menuPauseAllowed = true;
};

} // namespace Tolbarrows::Game
