#pragma once

#include "ai/api/targets.h"
#include "app/api/cancellation.h"
#include "app/api/session.h"
#include "app/null_services.h"
#include "app/session/pause.h"
#include "cutscenes/api/cutscenes.h"
#include "environment/api/noise.h"
#include "platform/physics/character_controller.h"
#include "platform/storage/localization.h"
#include "player/api/player.h"
#include "state/events/checkable_events.h"
#include "state/settings/settings.h"
#include "state/support/app_doubles.h"
#include "ui/api/messages.h"
#include "ui/api/view.h"

namespace Testing {

using namespace Tolbarrows::Game::Environment::Noise;

/// The player as enemies meet it: a character controller that tests move by hand, and the flags a test sets. It
/// stands for the player character, which another part of the game builds.
class StandInMovement final : public Component, public NullPlayerMovement {
public:
    COMPONENT(StandInMovement, Component);

    Ref<::Engine::CharacterController> CharacterController() const override {
        return Find<::Engine::CharacterController>();
    }
};

/// The player's camera, where a test puts it.
class StandInCamera final : public Component, public NullPlayerCamera {
public:
    COMPONENT(StandInCamera, Component);
    Ref<::Engine::Transform> Transform() const override { return &Owner(); }
};

class StandInPlayer final : public Component, public NullPlayer {
public:
    COMPONENT(StandInPlayer, Component, FIELD(target), FIELD(camera));
    Ref<SceneObject> target;
    Ref<SceneObject> camera;
    bool alive = true;
    bool canMove = true;
    bool standing = true;
    bool canStandUp = true;
    bool canBeStunned = true;
    int hits = 0;
    int catches = 0;

    bool CanBeStunned() const override { return canBeStunned; }
    void SetCanBeStunned(bool value) override { canBeStunned = value; }
    Ref<IPlayerMovement> PlayerMovement() const override { return Find<StandInMovement>(); }
    bool CanMove() const override { return canMove; }
    void SetCanMove(bool value) override { canMove = value; }
    bool IsStanding() const override { return standing; }
    bool Alive() const override { return alive; }
    Ref<ITarget> TargetBehaviour() const override { return target ? target->Find<ITarget>() : Ref<ITarget>{}; }
    Ref<Transform> PlayerTransform() const override { return &Owner(); }
    Ref<IPlayerCamera> PlayerCamera() const override {
        return camera ? camera->Find<IPlayerCamera>() : Ref<IPlayerCamera>{};
    }
    bool CanStandup() override { return canStandUp; }
    Task<> JumpScare(Vector3, CancellationToken) override {
        alive = false;
        OnKilledByEnemy();
        OnPlayerJumpscare();
        co_return;
    }
    void GetHit() override { ++hits; }
    void Catch(Ref<Transform>, Vector3) override { ++catches; }
    void Stun(bool) override { ++stuns; }
    void Free() override { ++frees; }
    int stuns = 0;
    int frees = 0;
};

/// The player as the scenes of these tests write it: its object at the middle of the body, its target on it.
inline std::string PlayerYaml(Vector3 feet) {
    return Format(R"(
- name: Player
  layer: Player
  position: [{0}, {1}, {2}]
  components:
    - CharacterController: {{radius: 0.4, height: 1.8}}
    - StandInMovement
    - StandInPlayer: {{target: ., camera: Head}}
    - PlayerTargetBehaviour: {{feetPos: Feet, targetCollidersCheckPositionFree: {{Collider: ., CheckPosition: Head}}}}
  children:
    - {{name: Head, position: [0, 0.7, 0], components: [StandInCamera]}}
    - {{name: Feet, position: [0, -0.9, 0]}}
)",
                  feet.x, feet.y + 0.9f, feet.z);
}

/// Announces the noises a test makes, to every listener at once, as the level's noise manager does.
class NoiseBoard final : public Service, public virtual INoiseManager {
public:
    bool SilentMode() const override { return false; }
    void SetSilentMode(bool) override {}
    void AddNoise(Vector3 position, NoiseIntensity intensity, float) override { AddNoise(position, intensity); }
    void AddNoise(Vector3 position, NoiseIntensity intensity) override {
        added.push_back(intensity);
        OnNoise(position, Location::Initial, intensity);
    }
    void SetToSilence() override {}
    std::vector<NoiseIntensity> added;
};

class StandInRestarter final : public Service, public virtual IGameRestarter {
public:
    void EndGame() override { OnEndGame(); }
    void StartGame() override { OnStartGame(); }
    void StartLevel() override { OnStartLevel(); }
    void EndLevel() override { OnEndLevel(); }
};

class ApplicationToken final : public Service, public virtual ICancellationTokenProvider {
public:
    CancellationSource source;
    void CancelToken() override {
        source.Cancel();
        source = {};
    }
    CancellationToken GetToken() override { return source.Token(); }
};

/// A level without cutscenes.
class NoCutscenes final : public Service, public NullCutsceneManager {};

/// The HUD's message line: it keeps the texts it was asked to show.
class MessageLine final : public ::Tolbarrows::Views::View, public virtual ::Tolbarrows::Views::IGameMessageView {
public:
    COMPONENT(MessageLine, View);
    std::vector<std::string> shown;

    void SetMessage(std::string) override {}
    Task<> ShowMessage(std::string message, float, float, CancellationToken, Color) override {
        shown.push_back(std::move(message));
        co_return;
    }
    Task<> ShowMessage(std::string message, float, CancellationToken token, Color color) override {
        return ShowMessage(std::move(message), 0, 0, token, color);
    }
    Task<> ShowMessage(std::string message, CancellationToken token, Color color) override {
        return ShowMessage(std::move(message), 0, 0, token, color);
    }
};

/// A canvas whose views are the message lines of the loaded scenes.
class MessageLineCanvas final : public Service, public NullCanvasRoot {
public:
    List<Ref<::Tolbarrows::Views::View>> GameViews() const override {
        List<Ref<::Tolbarrows::Views::View>> views;
        for (const Ref<MessageLine>& line : Scenes::FindAll<MessageLine>(true))
            views.Add(line);
        return views;
    }
};

/// The game's texts, in its first language; a key without a text stands for itself.
class ContentTexts final : public Service, public NullLocalizationService {
public:
    std::string GetLocalizedText(std::string key) override { return Localization::Translate(key).value_or(key); }
};

/// Binds the scene's player and settings, and stand-ins for the services of other parts of the game.
class EnemyWorldBindings : public Installer {
public:
    COMPONENT(EnemyWorldBindings, Installer, FIELD(player), FIELD(settings));
    Ref<SceneObject> player;
    Ref<SceneObject> settings;

    void InstallBindings(Container& container) override {
        using namespace Tolbarrows::Data;
        container.Bind<IPlayer, ILiveDead>().FromInstance(player->Find<StandInPlayer>());
        container.Bind<ISettings, IPersistentDataSaver>().FromInstance(settings->Find<Settings>());
        container.Bind<IAudioProvider>().To<RecordingAudio>();
        container.Bind<ITimeAdapter>().To<GameTime>();
        container.Bind<INoiseManager>().To<NoiseBoard>();
        container.Bind<IGameRestarter>().To<StandInRestarter>();
        container.Bind<ICancellationTokenProvider>().To<ApplicationToken>();
        container.Bind<ICutsceneManager>().To<NoCutscenes>();
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>();
        container.Bind<ICanvasRoot>().To<MessageLineCanvas>();
        container.Bind<ILocalizationService>().To<ContentTexts>();
        container.Bind<IPauseController>().To<::Tolbarrows::Game::PauseController>();
    }
};

} // namespace Testing
