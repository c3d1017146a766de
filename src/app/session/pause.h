#pragma once

#include "app/api/audio.h"
#include "app/api/session.h"
#include "ui/api/canvas_root.h"

namespace Tolbarrows::Game {

/// The paused flag that both pauses keep, and the forced switch that raises nothing and touches no sound.
class PauseFlag : public Service, public virtual IPauseController {
public:
    bool IsPaused() const override { return paused; }
    void ForcePauseAndTimeScale(bool pause, float timeScale) override;

protected:
    bool paused = false;
};

/// Pauses by stopping game time, so every game-time wait stands still. Only the time scale and the flag change.
class PauseController final : public PauseFlag {
public:
    Task<bool> PauseGame(bool showMenu, CancellationToken token) override;
    void UnpauseGame(bool continueGame) override;
};

/// The game scene's pause: with the menu it also fades and filters the music, pauses the sounds and waits for the
/// player's choice. Leaving restores nothing; the level's end does. While the session says so, a pause with the menu
/// is refused, because nobody could yet hear the player leave. So is one while the transition curtain is up: the
/// curtain draws over the pause screen and takes its clicks, and a curtain that was fading in on game time would stand
/// still under the pause, so the screen could never be left.
class PauseViewController final : public PauseFlag {
public:
    Task<bool> PauseGame(bool showMenu, CancellationToken token) override;
    void UnpauseGame(bool continueGame) override;
    void SetMenuPauseAllowed(bool allowed) { menuPauseAllowed = allowed; }

    DESCRIBE(PauseFlag, SERVICE(audioProvider), SERVICE(canvasRoot), SERVICE(musicController));

private:
    Task<bool> RunPauseScreen(CancellationToken token);
    bool CurtainUp() const;

    Ref<IAudioProvider> audioProvider;
    Ref<ICanvasRoot> canvasRoot;
    Ref<IMusicController> musicController;
    bool menuPauseAllowed = true;
};

} // namespace Tolbarrows::Game
