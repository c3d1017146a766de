#pragma once

#include "ai/api/targets.h"
#include "app/api/cancellation.h"
#include "app/api/session.h"
#include "cutscenes/api/cutscenes.h"
#include "environment/api/noise.h"
#include "platform/physics/character_controller.h"
#include "player/api/player.h"
#include "state/settings/settings.h"
#include "state/support/app_doubles.h"

namespace Testing {

using namespace Tolbarrows::Game::Environment::Noise;

/// The player as enemies meet it: a character controller that tests move by hand, and the flags a test sets. It
/// stands for the player character, which another part of the game builds.
class StandInMovement final : public Component, public virtual IPlayerMovement {
public:
    COMPONENT(StandInMovement, Component);

    void Move(::Tolbarrows::Game::Input::BidimensionalInput) override {}
    void StopMovement() override {}
    void ToogleFlyMode() override {}
    bool CanMove() const override { return true; }
    void SetCanMove(bool) override {}
    float Speed() const override { return 0; }
    void SetSpeed(float) override {}
    float SpeedModifier() const override { return 0; }
    void SetSpeedModifier(float) override {}
    Ref<::Engine::CharacterController> CharacterController() const override {
        return Find<::Engine::CharacterController>();
    }
    Ref<::Tolbarrows::Game::IA::IZoneDetector> ZoneDetector() const override { return {}; }
    void SetCharacterControllerPositionAndRotation(Vector3, Vector3) override {}
    void SetCharaterHeightAndStepOffset(float, float) override {}
};

class StandInPlayer final : public Component, public virtual IPlayer {
public:
    COMPONENT(StandInPlayer, Component, FIELD(target));
    Ref<SceneObject> target;
    bool alive = true;
    bool canMove = true;
    bool standing = true;
    bool canStandUp = true;
    bool canBeStunned = true;
    int hits = 0;
    int catches = 0;
    int frees = 0;

    bool CanBeCatched() const override { return true; }
    void SetCanBeCatched(bool) override {}
    bool CanBeStunned() const override { return canBeStunned; }
    void SetCanBeStunned(bool value) override { canBeStunned = value; }
    Ref<IPlayerCamera> PlayerCamera() const override { return {}; }
    Ref<IPlayerMovement> PlayerMovement() const override { return Find<StandInMovement>(); }
    Ref<IPlayerAnimator> PlayerAnimator() const override { return {}; }
    Ref<IItemsGrabber> ItemsGrabber() const override { return {}; }
    Ref<IItemsSelector> ItemsSelector() const override { return {}; }
    Ref<IItemsInteractor> ItemsInteractor() const override { return {}; }
    Ref<IItemsCrafter> ItemsCrafter() const override { return {}; }
    Ref<IWeaponsRecharger> WeaponsRecharger() const override { return {}; }
    bool CanMove() const override { return canMove; }
    void SetCanMove(bool value) override { canMove = value; }
    bool CanLook() const override { return true; }
    void SetCanLook(bool) override {}
    bool IsStanding() const override { return standing; }
    bool Alive() const override { return alive; }
    float Speed() const override { return 0; }
    void SetHeightModifier(float) override {}
    Ref<::Tolbarrows::Game::IA::ZoneDetector> ZoneDetector() const override { return {}; }
    Ref<ITarget> TargetBehaviour() const override { return target ? target->Find<ITarget>() : Ref<ITarget>{}; }
    Ref<Transform> PlayerTransform() const override { return &Owner(); }
    Task<> Spawn(Ref<Transform>, bool, CancellationToken) override { co_return; }
    Task<> StandUp(CancellationToken) override { co_return; }
    Task<> BendDown(CancellationToken) override { co_return; }
    bool CanStandup() override { return canStandUp; }
    Task<> MoveTo(List<Ref<Transform>>, CancellationToken) override { co_return; }
    Task<> MoveTo(Vector3, float, Curve, CancellationToken) override { co_return; }
    void Teleport(Ref<Transform>) override {}
    Task<> LookAt(Vector3, CancellationToken) override { co_return; }
    Task<> JumpScare(Vector3, CancellationToken) override {
        alive = false;
        OnKilledByEnemy();
        OnPlayerJumpscare();
        co_return;
    }
    void GetHit() override { ++hits; }
    void Reset() override {}
    void Restart() override {}
    void Catch(Ref<Transform>, Vector3) override { ++catches; }
    void Free() override { ++frees; }
    void RestoreFall() override {}
    void ForceDeath() override {}
    void ForceDeathWithoutDieEvent() override {}
    void CallDiedEvent() override {}
    void Stun(bool) override {}
    void OnShoot(std::string) override {}
    void ChangeHeighModifierInstant(float) override {}
};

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
class NoCutscenes final : public Service, public virtual ICutsceneManager {
public:
    List<Ref<ICutscene>> Cutscenes() const override { return {}; }
    Task<> PlayCutscene(std::string, float, bool, bool, CancellationToken) override { co_return; }
    bool IsPlaying() const override { return false; }
    void StopCutscene(std::string) override {}
    void StopCutscene(Ref<ICutscene>) override {}
    void StopCutscenes() override {}
    Task<> PlayCutscene(Ref<ICutscene>, float, bool, bool, CancellationToken) override { co_return; }
    std::string LastCutscenePlayedName() const override { return {}; }
};

/// Binds the scene's player and settings, and stand-ins for the services of other parts of the game.
class EnemyWorldBindings final : public Installer {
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
    }
};

} // namespace Testing
