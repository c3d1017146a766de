#pragma once

#include "app/api/audio.h"
#include "environment/api/noise.h"
#include "platform/animation/animator.h"
#include "platform/physics/character_controller.h"
#include "player/api/player.h"
#include "player/hands/grabber.h"
#include "state/api/settings.h"

namespace Tolbarrows::Game::Player {

/// Drives the body animator and the scripted moves of the body and the camera. Its `Animator` is the hands' one.
class PlayerAnimator : public Component, public virtual IPlayerAnimator {
    Ref<::Engine::Transform> cameraTransform;
    Ref<::Engine::CharacterController> characterController;
    Ref<::Engine::Animator> animator;
    Ref<ItemsGrabberAnimator> itemsGrabberAnimator;
    Ref<::Engine::Animator> animatorForShoot;

public:
    COMPONENT(PlayerAnimator, Component, FIELD(cameraTransform), FIELD(characterController), FIELD(animator),
              FIELD(itemsGrabberAnimator), FIELD(animatorForShoot));

    Ref<::Engine::Animator> Animator() const override;
    void Walk(float walkSpeed) override { currentSpeed = walkSpeed; }
    void Idle() override { currentSpeed = 0; }
    void Climb() override;
    void EndClimb() override;

    /// The body's animator, with "walkSpeed", "standup", "fall" and "climb".
    Ref<::Engine::Animator> BodyAnimator() const { return animator; }
    float CurrentSpeed() const { return currentSpeed; }
    void PlayShootAnimation(std::string triggerEvent);
    /// Half a second a waypoint, whatever its distance.
    Task<> MoveByPath(List<Ref<::Engine::Transform>> transformsPath, CancellationToken token);
    Task<> MoveByAnimationCurve(Vector3 position, float duration, Curve curve, CancellationToken token);
    Task<> LookAt(Vector3 position, CancellationToken token);

private:
    void LateUpdate() override;

    float currentSpeed = 0;
};

/// Turns a long time without ground into a fall, decided on landing.
class IPlayerFallDetector : public virtual Object {
public:
    Event<> OnFall;

    virtual void Initialize() = 0;
};

/// A fall counts every moment without ground but climbing; only a landing after `MaxFallTime` or more raises `OnFall`,
/// once per `Initialize`.
class PlayerFallDetector : public Component, public virtual IPlayerFallDetector {
    Ref<::Engine::CharacterController> characterController;

public:
    float MaxFallTime = 1;

    COMPONENT(PlayerFallDetector, Component, FIELD(characterController), FIELD(MaxFallTime));

    void Initialize() override;
    bool CanFall() const { return canFall; }
    void SetCanFall(bool value) { canFall = value; }
    float CurrentFallTime() const { return currentFallTime; }
    bool PlayerIsFalling() const { return playerIsFalling; }

private:
    void Update() override;

    float currentFallTime = 0;
    bool playerIsFalling = false;
    bool canFall = false;
    Ref<IClimber> climber;
};

/// Reports the tag of what the body's moves touch: floors, and walls and objects too.
class FloorDetector : public Component, public IControllerHitListener {
public:
    COMPONENT(FloorDetector, Component);

    Event<std::string> OnFloorTagChanged;

    void OnControllerColliderHit(const ControllerColliderHit& hit) override;

private:
    std::string lastTag;
};

/// Footsteps by surface, played by the body clips' events, and the step noise that enemies hear.
class PlayerSoundEvents : public Component {
    Ref<FloorDetector> floorDetector;
    Environment::Noise::NoiseIntensity stepNoiseIntensity = Environment::Noise::NoiseIntensity::Weak;
    bool doNoiseOnStep = false;
    std::string carpetStep = "PlayerCarpetStep";
    std::string cementStep = "PlayerCementStep";
    std::string tileStep = "PlayerTileStep";
    std::string metalStep = "PlayerMetalStep";
    std::string trashStep = "PlayerTrashStep";
    std::string crouchMetalStep = "PlayerMetalCrawl";
    std::string crouchTrashStep = "PlayerTrashCrawl";
    std::string crouchNormalStep = "PlayerNormalCrawl";
    std::string climbStepName;
    Ref<IAudioProvider> audioProvider;
    Ref<Environment::Noise::INoiseManager> noiseManager;
    Ref<ISettings> settings;

public:
    COMPONENT(PlayerSoundEvents, Component, FIELD(floorDetector), FIELD(stepNoiseIntensity), FIELD(doNoiseOnStep),
              FIELD(carpetStep), FIELD(cementStep), FIELD(tileStep), FIELD(metalStep), FIELD(trashStep),
              FIELD(crouchMetalStep), FIELD(crouchTrashStep), FIELD(crouchNormalStep), FIELD(climbStepName),
              SERVICE(audioProvider), SERVICE(noiseManager), SERVICE(settings), OPERATION(OnStep),
              OPERATION(OnCrawlStep), OPERATION(OnClimbStep), OPERATION(PlaySound));

    Environment::Noise::NoiseIntensity StepNoiseIntensity() const { return stepNoiseIntensity; }
    void SetStepNoiseIntensity(Environment::Noise::NoiseIntensity value) { stepNoiseIntensity = value; }
    void OnStep();
    void OnCrawlStep();
    void OnClimbStep();
    void PlaySound(std::string soundName);
    void UpdateFloorTag(std::string tag) { lastSurface = std::move(tag); }
    const std::string& LastSurface() const { return lastSurface; }

protected:
    void Start() override;

private:
    void ReportNoise(Environment::Noise::NoiseIntensity noise);

    std::string lastSurface;
};

} // namespace Tolbarrows::Game::Player
