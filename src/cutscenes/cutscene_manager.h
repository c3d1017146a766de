#pragma once

#include "app/api/session.h"
#include "cutscenes/api/cutscenes.h"
#include "cutscenes/cutscene.h"
#include "player/api/controls.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::Cutscenes {

/// The level's cutscenes and the flow around each play: the game is paused and hidden, the skip button offered, and
/// afterwards the game is given back as the caller asks, also when the flow fails. Plays that overlap are not queued;
/// they share `IsPlaying`, the pause and the sky, and the first to end clears and unpauses them. A cutscene with a sky
/// of its own shows it until it stops; then the designer's default sky and ambient colour are set.
class CutsceneManager final : public Component, public virtual ICutsceneManager {
    List<Ref<Cutscene>> cutscenes;
    Color defaultSkyboxColor{0.2f, 0.2f, 0.22f, 1};
    Ref<Material> defaultSkyboxMaterial;
    Ref<::Tolbarrows::Data::ISettings> settings;
    Ref<::Tolbarrows::Game::Input::IGameInputControllerManager> gameInputControllerManager;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<::Tolbarrows::Game::IPauseController> _pauseController;
    Ref<::Tolbarrows::Game::Player::IPlayer> player;

    List<Ref<ICutscene>> cutscenesList;
    bool isPlaying = false;
    std::string lastCutscenePlayedName;

protected:
    void Awake() override;

public:
    COMPONENT(CutsceneManager, Component, FIELD(cutscenes), FIELD(defaultSkyboxColor), FIELD(defaultSkyboxMaterial),
              SERVICE(settings), SERVICE(gameInputControllerManager), SERVICE(canvasRoot), SERVICE(_pauseController),
              OPTIONAL_SERVICE(player), OPERATION(StopCutscenes));

    List<Ref<ICutscene>> Cutscenes() const override { return cutscenesList; }
    Task<> PlayCutscene(std::string name, float fadeOutTime, bool keepActiveOnEnd, bool showGameOnEnd,
                        CancellationToken token) override;
    bool IsPlaying() const override { return isPlaying; }
    /// A name that no cutscene has stops nothing.
    void StopCutscene(std::string cutsceneName) override;
    void StopCutscene(Ref<ICutscene> cutscene) override;
    void StopCutscenes() override;
    Task<> PlayCutscene(Ref<ICutscene> cutscene, float fadeOutDuration, bool keepActiveOnEnd, bool showGameOnEnd,
                        CancellationToken token) override;
    std::string LastCutscenePlayedName() const override { return lastCutscenePlayedName; }

private:
    Ref<ICutscene> Named(const std::string& name) const;
    void HideGame(const Ref<ICutscene>& cutscene, CancellationToken token);
    Task<> ShowGame(Ref<ICutscene> cutscene, CancellationToken token);
    void ShowSky(const Ref<ICutscene>& cutscene);
    void RestoreDefaultSky();
};

} // namespace Tolbarrows::Game::Cutscenes
