#pragma once

#include "player/api/input_value.h"

namespace Engine {
class Animator;
class Camera;
class CharacterController;
} // namespace Engine

namespace Tolbarrows::Game::Environment {
class FollowRagdoll;
class FollowTransformSmooth;
class LookAtTransform;
} // namespace Tolbarrows::Game::Environment

namespace Tolbarrows::Game::IA {
class IZoneDetector;
class ZoneDetector;
} // namespace Tolbarrows::Game::IA

namespace Tolbarrows::Game::IA::Enemy {
class ITarget;
}

namespace Tolbarrows::Game::Player {

class CameraParameters;
class IItemsCrafter;
class IItemsGrabber;
class IItemsInteractor;
class IItemsSelector;
class IWeaponsRecharger;

} // namespace Tolbarrows::Game::Player

namespace Tolbarrows::Utils {

/// The life events of something enemies can catch and kill. The player has no health: it is alive or dead.
class ILiveDead : public virtual Object {
public:
    Event<> OnLive;
    /// Raised by the jump scare, which is how an enemy's kill ends.
    Event<> OnKilledByEnemy;
    Event<> OnCatched;
    /// Deaths that no enemy dealt: falls and forced deaths.
    Event<> OnDeadByAccident;

    virtual bool CanBeCatched() const = 0;
    virtual void SetCanBeCatched(bool canBeCatched) = 0;
    /// False while stunned, held by an enemy or moved along a scripted path.
    virtual bool CanBeStunned() const = 0;
    virtual void SetCanBeStunned(bool canBeStunned) = 0;
};

} // namespace Tolbarrows::Utils

namespace Tolbarrows::Game::Player {

/// Drives the camera towards a desired yaw and pitch.
class ICameraMovement : public virtual Object {
public:
    /// A pitch above 180 is stored as that value minus 360.
    virtual void SetDesiredRotation(float yaw, float pitch) = 0;
    virtual void ForceRotation() = 0;
    virtual void StartSmoothCamera() = 0;
};

/// The player's camera movement and the three followers that move the camera for it.
class IPlayerCameraMovement : public virtual ICameraMovement {
public:
    virtual Ref<::Tolbarrows::Game::Environment::FollowRagdoll> FollowRagdoll() const = 0;
    virtual Ref<::Tolbarrows::Game::Environment::LookAtTransform> LookAt() const = 0;
    virtual Ref<::Tolbarrows::Game::Environment::FollowTransformSmooth> FollowSmooth() const = 0;
    virtual void LookAtTarget(Ref<::Engine::Transform> transformToLook) = 0;
    /// Ends once attached; the camera then stays on the transform.
    virtual Task<> AttachToTransform(Ref<::Engine::Transform> transformToAttach, Vector3 offset, float attachTime,
                                     CancellationToken token) = 0;
    virtual Task<> AttachToTransformAndCopy(Ref<::Engine::Transform> transformToAttach, Vector3 offset,
                                            float attachTime, CancellationToken token) = 0;
    virtual Task<> SetTransformToFollow(Ref<::Engine::Transform> transformToAttach, Vector3 offset, float attachTime,
                                        CancellationToken token) = 0;
    virtual void UpdateMovement() = 0;
    /// Empty limits restore the walking ones.
    virtual void SetCameraLimits(Ref<CameraParameters> limits) = 0;
};

/// A first-person camera: where the player looks is its transform's forward axis.
class ICamera : public virtual Object {
public:
    virtual Ref<::Engine::Transform> Transform() const = 0;
    virtual void Free() = 0;
    virtual void StopCameraMovement() = 0;
    virtual bool CanLook() const = 0;
    virtual void SetCanLook(bool canLook) = 0;
    virtual void MoveCamera(Input::BidimensionalInput input) = 0;
    virtual Ref<IPlayerCameraMovement> CameraMovement() const = 0;
    virtual void SetCameraMovement(Ref<IPlayerCameraMovement> movement) = 0;
};

/// The player's camera with the second camera that draws the held item.
class IPlayerCamera : public virtual ICamera {
public:
    virtual Ref<::Engine::Camera> Camera() const = 0;
    /// Euler angles in degrees.
    virtual Vector3 GetCameraRotation() const = 0;
    virtual void SetCameraRotation(Vector3 eulerAngles) = 0;
    virtual void SetCameraRotationWithLerp(Vector3 eulerAngles, float lerpTime) = 0;
    virtual void SetMainTargetPosition(Vector3 position) = 0;
    virtual void StartRagDollCamera() = 0;
    virtual void ShakeCameraStrong() = 0;
    virtual void ShakeCameraSoft() = 0;
    virtual float CameraFarClipPlane() const = 0;
    virtual void SetCameraFarClipPlane(float distance) = 0;
    virtual float DefaultFarClipPlane() const = 0;
    virtual void SetDefaultFarClipPlane(float distance) = 0;
    /// Back to the far plane of the current "Darker" mode.
    virtual void RestoreFarClipPlane() = 0;
    /// Lets the camera follow input again.
    virtual void StartCamera() = 0;
    virtual void SetRenderItems(bool render) = 0;
    virtual void SetStunedTransform(bool standingUp) = 0;
};

/// One of the two ways the body moves: walking or climbing. The player keeps exactly one active.
class IPlayerMovement : public virtual Object {
public:
    virtual void Move(Input::BidimensionalInput input) = 0;
    virtual void StopMovement() = 0;
    /// Testers' free flight: no gravity, no collisions with the level, no occlusion culling. A second call undoes it.
    virtual void ToogleFlyMode() = 0;
    virtual bool CanMove() const = 0;
    virtual void SetCanMove(bool canMove) = 0;
    /// Metres a second.
    virtual float Speed() const = 0;
    virtual void SetSpeed(float speed) = 0;
    /// Percent added to the speed.
    virtual float SpeedModifier() const = 0;
    virtual void SetSpeedModifier(float modifier) = 0;
    /// Its position is the player's position for every distance test.
    virtual Ref<::Engine::CharacterController> CharacterController() const = 0;
    virtual Ref<::Tolbarrows::Game::IA::IZoneDetector> ZoneDetector() const = 0;
    virtual void SetCharacterControllerPositionAndRotation(Vector3 position, Vector3 eulerAngles) = 0;
    virtual void SetCharaterHeightAndStepOffset(float height, float stepOffset) = 0;
};

/// What the climb-area detector calls on the climbing character.
class IClimber : public virtual Object {
public:
    virtual bool Climbing() const = 0;
    virtual void Climb() = 0;
    virtual void EndClimb() = 0;
};

/// The hands' animations as the player drives them.
class IPlayerAnimator : public virtual Object {
public:
    /// The hands' animator, not the body's.
    virtual Ref<::Engine::Animator> Animator() const = 0;
    virtual void Walk(float walkSpeed) = 0;
    virtual void Idle() = 0;
    virtual void Climb() = 0;
    virtual void EndClimb() = 0;
};

/// The player character as every other part sees it; nothing reaches the class itself.
class IPlayer : public virtual ILiveDead {
public:
    Event<> OnPlayerStun;
    Event<> OnGetHitEvent;
    Event<> OnPlayerJumpscare;

    virtual Ref<IPlayerCamera> PlayerCamera() const = 0;
    /// The active movement mode.
    virtual Ref<IPlayerMovement> PlayerMovement() const = 0;
    virtual Ref<IPlayerAnimator> PlayerAnimator() const = 0;
    virtual Ref<IItemsGrabber> ItemsGrabber() const = 0;
    /// May be empty.
    virtual Ref<IItemsSelector> ItemsSelector() const = 0;
    virtual Ref<IItemsInteractor> ItemsInteractor() const = 0;
    virtual Ref<IItemsCrafter> ItemsCrafter() const = 0;
    virtual Ref<IWeaponsRecharger> WeaponsRecharger() const = 0;
    virtual bool CanMove() const = 0;
    virtual void SetCanMove(bool canMove) = 0;
    virtual bool CanLook() const = 0;
    virtual void SetCanLook(bool canLook) = 0;
    virtual bool IsStanding() const = 0;
    virtual bool Alive() const = 0;
    /// The walking speed of the posture.
    virtual float Speed() const = 0;
    /// Starts a smooth change of height; `ChangeHeighModifierInstant` changes it at once.
    virtual void SetHeightModifier(float heightModifier) = 0;
    virtual Ref<::Tolbarrows::Game::IA::ZoneDetector> ZoneDetector() const = 0;
    virtual Ref<ITarget> TargetBehaviour() const = 0;
    virtual Ref<::Engine::Transform> PlayerTransform() const = 0;

    virtual Task<> Spawn(Ref<::Engine::Transform> spawnTransform, bool visible, CancellationToken token) = 0;
    virtual Task<> StandUp(CancellationToken token) = 0;
    virtual Task<> BendDown(CancellationToken token) = 0;
    /// Room above the head: a capsule cast on the stand-up layers, then a ray that may meet only the player.
    virtual bool CanStandup() = 0;
    /// Walks the waypoints in order, uncatchable and unstunnable on the way; at once when the player is dead.
    virtual Task<> MoveTo(List<Ref<::Engine::Transform>> path, CancellationToken token) = 0;
    virtual Task<> MoveTo(Vector3 position, float duration, Curve curve, CancellationToken token) = 0;
    virtual void Teleport(Ref<::Engine::Transform> targetTransform) = 0;
    virtual Task<> LookAt(Vector3 position, CancellationToken token) = 0;
    /// Death by an enemy: raises `OnKilledByEnemy`, then `OnPlayerJumpscare`.
    virtual Task<> JumpScare(Vector3 position, CancellationToken token) = 0;
    virtual void GetHit() = 0;
    /// Drops the held item, stops the selection, smooths the camera and restores the ragdoll after a life.
    virtual void Reset() = 0;
    virtual void Restart() = 0;
    virtual void Catch(Ref<::Engine::Transform> transformToAttach, Vector3 offset) = 0;
    virtual void Free() = 0;
    virtual void RestoreFall() = 0;
    /// Accidental death: raises `OnDeadByAccident`.
    virtual void ForceDeath() = 0;
    virtual void ForceDeathWithoutDieEvent() = 0;
    virtual void CallDiedEvent() = 0;
    virtual void Stun(bool fallDown) = 0;
    virtual void OnShoot(std::string triggerEventName) = 0;
    virtual void ChangeHeighModifierInstant(float heightModifier) = 0;
};

} // namespace Tolbarrows::Game::Player
