#pragma once

#include "platform/physics/character_controller.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::Player {

class PlayerFallDetector;

/// What both ways of moving share: the body, the queued input and the switches. The last input keeps moving the body
/// every frame until `StopMovement`.
class PlayerMovementMode : public Component, public virtual IPlayerMovement {
protected:
    Ref<::Engine::CharacterController> characterController;
    Ref<IA::IZoneDetector> zoneDetector;
    Ref<::Engine::Transform> cameraTransform;

public:
    COMPONENT(PlayerMovementMode, Component, FIELD(characterController), FIELD(zoneDetector), FIELD(cameraTransform));

    void Move(Input::BidimensionalInput input) override;
    void StopMovement() override;
    bool CanMove() const override { return canMove; }
    void SetCanMove(bool value) override { canMove = value; }
    float Speed() const override { return speed; }
    void SetSpeed(float value) override { speed = value; }
    float SpeedModifier() const override { return currentSpeedModifier; }
    void SetSpeedModifier(float modifier) override { currentSpeedModifier = modifier; }
    Ref<::Engine::CharacterController> CharacterController() const override { return characterController; }
    Ref<IA::IZoneDetector> ZoneDetector() const override { return zoneDetector; }
    void SetCharacterControllerPositionAndRotation(Vector3 position, Vector3 eulerAngles) override;
    void SetCharaterHeightAndStepOffset(float height, float stepOffset) override;

protected:
    void Start() override;

    bool canMove = true;
    float currentSpeedModifier = 0;
    bool move = false;
    Input::BidimensionalInput movementInput;
    Ref<IPlayerAnimator> playerAnimator;
    float speed = 0;
};

/// Walking: the body falls at a constant speed, not an acceleration, and only while it may move. Testers can fly.
class PlayerMovement : public PlayerMovementMode {
    /// Percent, copied into `SpeedModifier` at the first run.
    float speedModifier = 0;
    /// Metres a second downwards.
    float gravity_factor = 9;

public:
    COMPONENT(PlayerMovement, PlayerMovementMode, FIELD(speedModifier), FIELD(gravity_factor), FIELD(speed),
              OPERATION(ToogleFlyMode));

    void ToogleFlyMode() override;
    bool FlyMode() const { return flyMode; }

protected:
    void Start() override;

private:
    void LateUpdate() override;
    void Walk(Input::BidimensionalInput input);
    void ApplyGravity();

    bool flyMode = false;
};

/// Climbing: the body moves along the view at 2 m/s, without gravity, whatever its speed says.
class PlayerMovementClimb : public PlayerMovementMode {
public:
    COMPONENT(PlayerMovementClimb, PlayerMovementMode);

    /// Never raised.
    Event<float> GetPlayerSpeed;

    void ToogleFlyMode() override {}

private:
    void LateUpdate() override;
    void ClimbWith(Input::BidimensionalInput input);
};

} // namespace Tolbarrows::Game::Player
