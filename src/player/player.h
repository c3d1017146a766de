/*
 * Keeps the character's own state, such as alive, standing or climbing, and ties together the
 * parts that move, look, carry and collapse. Other code works through `IPlayer` and `IClimber` and
 * reaches those parts by accessors. Posture chooses between paired values, as `Speed` and
 * `EyeHeight` do. Actions that take time return a `Task<>` and take a cancellation token, while
 * commands such as `Catch` and `Stun` give the caller nothing to await.
 */
#pragma once

#include "ai/api/targets.h"
#include "app/api/cancellation.h"
#include "app/api/time_adapter.h"
#include "player/api/controls.h"
#include "player/api/hands.h"
#include "player/api/player.h"
#include "player/body.h"
#include "player/camera.h"
#include "player/hands/crafter.h"
#include "player/hands/grabber.h"
#include "player/hands/selector.h"
#include "player/movement.h"
#include "state/api/settings.h"

namespace Tolbarrows::Game::Player {

/// The first-person character. It is alive or dead, never hurt. Its life events come before the state they report:
/// `OnLive` subscribers still read `Alive` as false, `OnKilledByEnemy` subscribers as true.
class Player : public Component, public virtual IPlayer, public virtual IClimber {
    // The full path is needed because this class has a method `PlayerMovement`, which hides the
    // type of the same name in class scope. The camera, hands and animator types below need it for
    // the same reason; `PlayerMovementClimb` has no such method and stays short.
    Ref<::Tolbarrows::Game::Player::PlayerMovement> playerMovementWalk;
    Ref<PlayerMovementClimb> playerMovementClimb;
    Ref<::Tolbarrows::Game::Player::PlayerCamera> playerCamera;
    Ref<::Tolbarrows::Game::Player::ItemsGrabber> itemsGrabber;
    Ref<::Tolbarrows::Game::Player::ItemsSelector> itemsSelector;
    Ref<::Tolbarrows::Game::Player::ItemsCrafter> itemsCrafter;
    Ref<::Tolbarrows::Game::Player::WeaponsRecharger> weaponsRecharger;
    Ref<::Tolbarrows::Game::Player::PlayerAnimator> playerAnimator;
    Ref<IA::Enemy::IRagdoll> ragDoll;
    Ref<IA::IZoneDetector> zoneDetector;
    Ref<ITarget> targetBehaviour;
    Ref<::Engine::Transform> checkPositionForEnemies;
    Ref<::Engine::Transform> playerFeetPosition;
    Ref<::Engine::Transform> cameraPositionOnFall;
    LayerMask checkStandupLayers;

    // Defaults for the two postures; `Speed` picks one of them by `isStanding`.
    float movementSpeedStandUp = 4;
    float movementSpeedBendDown = 1.5f;
    float heightStandUp = 1.2f;
    float heightBendDown = 0.4f;
    float heightModifier = 0;
    float stepOffsetStandup = 0.35f;
    float stepOffsetBendDown = 0.25f;
    // These start equal to the two body heights above, 1.2 and 0.4, but are separate values:
    // changing a body height here does not change them.
    float positionToCheckVisibleForEnemiesHeightStandUp = 1.2f;
    float positionToCheckVisibleForEnemiesHeightBendDown = 0.4f;
    float positionFeetStandup = 0;
    float positionFeetBendDown = 0;
    // With both defaults at 0.4, `EyeHeight` gives the same result in either posture; crouching
    // changes it only once the two differ.
    float eyesLocalPositionStandup = 0.4f;
    float eyesLocalPositionCrouch = 0.4f;

    // Listed as `SERVICE` rather than `FIELD` below, so they are not values set for each player.
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> cancellationTokenProvider;
    Ref<ISettings> settings;
    Ref<Input::IGameInputControllerManager> gameInputControllerManager;

public:
    // A new setting or service needs both a member and an entry in this list. Runtime state such
    // as `alive`, `climbing` and `activeMovement` is left out of it.
    COMPONENT(Player, Component, FIELD(playerMovementWalk), FIELD(playerMovementClimb), FIELD(playerCamera),
              FIELD(itemsGrabber), FIELD(itemsSelector), FIELD(itemsCrafter), FIELD(weaponsRecharger),
              FIELD(playerAnimator), FIELD(ragDoll), FIELD(zoneDetector), FIELD(targetBehaviour),
              FIELD(checkPositionForEnemies), FIELD(playerFeetPosition), FIELD(cameraPositionOnFall),
              FIELD(checkStandupLayers), FIELD(movementSpeedStandUp), FIELD(movementSpeedBendDown),
              FIELD(heightStandUp), FIELD(heightBendDown), FIELD(heightModifier), FIELD(stepOffsetStandup),
              FIELD(stepOffsetBendDown), FIELD(positionToCheckVisibleForEnemiesHeightStandUp),
              FIELD(positionToCheckVisibleForEnemiesHeightBendDown), FIELD(positionFeetStandup),
              FIELD(positionFeetBendDown), FIELD(eyesLocalPositionStandup), FIELD(eyesLocalPositionCrouch),
              SERVICE(timeAdapter), SERVICE(cancellationTokenProvider), SERVICE(settings),
              SERVICE(gameInputControllerManager), OPERATION(ForceDeath), OPERATION(Free), OPERATION(RestoreFall),
              OPERATION(SetHeightModifier), OPERATION(ChangeHeighModifierInstant));

    // ILiveDead
    bool CanBeCatched() const override { return canBeCatched; }
    // Only stores the flag. Both this and the stun flag start false; a scripted animation clears
    // this one before it plays and sets both to true at its end.
    void SetCanBeCatched(bool value) override { canBeCatched = value; }
    bool CanBeStunned() const override { return canBeStunned; }
    void SetCanBeStunned(bool value) override { canBeStunned = value; }

    // IPlayer
    Ref<IPlayerCamera> PlayerCamera() const override;
    /// Walking until the first run chose a mode.
    Ref<IPlayerMovement> PlayerMovement() const override;
    Ref<IPlayerAnimator> PlayerAnimator() const override;
    Ref<IItemsGrabber> ItemsGrabber() const override;
    Ref<IItemsSelector> ItemsSelector() const override;
    Ref<IItemsInteractor> ItemsInteractor() const override;
    Ref<IItemsCrafter> ItemsCrafter() const override;
    Ref<IWeaponsRecharger> WeaponsRecharger() const override;
    // No flag in this class records the permission to move or to look. Blocks do not add up either
    // for the callers here: one `SetCanMove(true)` is what they use to give movement back, whoever
    // took it.
    bool CanMove() const override;
    void SetCanMove(bool canMove) override;
    bool CanLook() const override;
    void SetCanLook(bool canLook) override;
    bool IsStanding() const override { return isStanding; }
    bool Alive() const override { return alive; }
    // Follows the posture at the moment of the call: 4 standing and 1.5 crouched with the
    // defaults. A result kept across a posture change is out of date.
    float Speed() const override { return isStanding ? movementSpeedStandUp : movementSpeedBendDown; }
    void SetHeightModifier(float value) override;
    Ref<IA::ZoneDetector> ZoneDetector() const override;
    Ref<ITarget> TargetBehaviour() const override { return targetBehaviour; }
    // This is the object that carries this component. The voices and external moves use the owner
    // of the movement's `CharacterController` instead, so do not assume the two are the same
    // object.
    Ref<::Engine::Transform> PlayerTransform() const override { return Owner(); }

    Task<> Spawn(Ref<::Engine::Transform> spawnTransform, bool visible, CancellationToken token) override;
    Task<> StandUp(CancellationToken token) override;
    Task<> BendDown(CancellationToken token) override;
    bool CanStandup() override;
    Task<> MoveTo(List<Ref<::Engine::Transform>> path, CancellationToken token) override;
    // The player may die while this runs, so a caller that gives control back afterwards checks
    // `Alive` first, as `ExternalMovesReceiver` does.
    Task<> MoveTo(Vector3 position, float duration, Curve curve, CancellationToken token) override;
    void Teleport(Ref<::Engine::Transform> targetTransform) override;
    Task<> LookAt(Vector3 position, CancellationToken token) override;
    Task<> JumpScare(Vector3 position, CancellationToken token) override;
    void GetHit() override;
    void Reset() override;
    void Restart() override;
    // The private `CatchAndAttach` takes the same arguments and is a task, but this returns
    // nothing, so a caller cannot await the attachment.
    void Catch(Ref<::Engine::Transform> transformToAttach, Vector3 offset) override;
    void Free() override;
    void RestoreFall() override;
    void ForceDeath() override;
    void ForceDeathWithoutDieEvent() override;
    void CallDiedEvent() override;
    void Stun(bool fallDown) override;
    void OnShoot(std::string triggerEventName) override;
    // The consequence that changes the height when a game ends uses this rather than
    // `SetHeightModifier`, to have the new height at once. The spelling is shared with the
    // `OPERATION` entry, so both must change together.
    void ChangeHeighModifierInstant(float value) override;

    // IClimber
    bool Climbing() const override { return climbing; }
    void Climb() override;
    void EndClimb() override;

    // This and `HeightModifier` do not override anything from the interfaces; a caller needs the
    // concrete `Player` to read them.
    bool UpdatingHeight() const { return updatingHeight; }
    float HeightModifier() const { return heightModifier; }

protected:
    void Start() override;

private:
    void Update() override;

    void SetAlive(bool value);
    void BeginScriptedMove();
    void EndScriptedMove();
    void SetIsStanding(bool value);
    Task<> UpdateHeight(bool smooth);
    Task<> Place(Vector3 position, Vector3 eulerAngles, CancellationToken token);
    void ArmFallDetector();
    void HandleFall();
    Task<> CatchAndAttach(Ref<::Engine::Transform> transformToAttach, Vector3 offset);
    void SetBodyBool(std::string_view name, bool value);
    void SetCarving(bool carving);
    void ForcePostureView(bool standing);
    float EyeHeight() const { return isStanding ? eyesLocalPositionStandup : eyesLocalPositionCrouch; }

    // Empty at first, which is why `PlayerMovement` has walking to fall back on.
    Ref<IPlayerMovement> activeMovement;
    bool alive = true;
    bool canBeCatched = false;
    bool canBeStunned = false;
    bool climbing = false;
    // Starts true, so the standing speed and eye height apply before any posture change.
    bool isStanding = true;
    bool updatingHeight = false;
    Ref<IPlayerFallDetector> fallDetector;
};

} // namespace Tolbarrows::Game::Player
