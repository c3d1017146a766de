/*
 * Ties the player's body, camera, hands and animator together and holds the state that decides
 * what may happen to him. `activeMovement` points at the walking or the climbing mode and receives
 * the movement calls; `Start` sets it, and much of the code uses it unchecked. A life begins with
 * `Spawn`, which places the body, arms the fall detector and reports him alive, and ends through
 * `SetAlive(false)` or a forced death. Some coroutines are detached, so a call may return before
 * its effect is complete.
 */
#include "player/player.h"

#include "ai/zones/zone_detection.h"

#include "platform/navigation/nav_mesh_components.h"
#include "platform/physics/character_controller.h"
#include "player/body.h"
#include "player/camera.h"
#include "player/hands/crafter.h"
#include "player/hands/grabber.h"
#include "player/hands/selector.h"
#include "player/movement.h"

namespace Tolbarrows::Game::Player {

Ref<IPlayerCamera> Player::PlayerCamera() const {
    return playerCamera;
}
Ref<IPlayerMovement> Player::PlayerMovement() const {
    // Before `Start` no mode is active yet, so callers get the walking one.
    return activeMovement ? activeMovement : Ref<IPlayerMovement>(playerMovementWalk);
}
Ref<IPlayerAnimator> Player::PlayerAnimator() const {
    return playerAnimator;
}
Ref<IItemsGrabber> Player::ItemsGrabber() const {
    return itemsGrabber;
}
Ref<IItemsSelector> Player::ItemsSelector() const {
    return itemsSelector;
}
Ref<IItemsInteractor> Player::ItemsInteractor() const {
    return Owner().FindInChildren<IItemsInteractor>(true);
}
Ref<IItemsCrafter> Player::ItemsCrafter() const {
    return itemsCrafter;
}
Ref<IWeaponsRecharger> Player::WeaponsRecharger() const {
    return weaponsRecharger;
}

bool Player::CanMove() const {
    return activeMovement && activeMovement->CanMove();
}
void Player::SetCanMove(bool canMove) {
    if (activeMovement)
        activeMovement->SetCanMove(canMove);
}
bool Player::CanLook() const {
    return playerCamera->CanLook();
}
void Player::SetCanLook(bool canLook) {
    playerCamera->SetCanLook(canLook);
}

void Player::Start() {
    alive = false;
    // Has to come before `UpdateHeight`, which takes the controller from the active mode.
    activeMovement = playerMovementWalk;
    playerMovementWalk->SetCanMove(false);
    if (ragDoll)
        ragDoll->Initialize();
    SetIsStanding(true);
    Detach(UpdateHeight(true));
}

void Player::Update() {
    // The animator is fetched each frame and compared with `isStanding`, so a body that is swapped
    // or appears late still gets the right posture.
    const Ref<Animator> body = playerAnimator ? playerAnimator->BodyAnimator() : nullptr;
    if (body && body->HasParameter("standup") && body->GetBool("standup") != isStanding)
        body->SetBool("standup", isStanding);
}

void Player::SetAlive(bool value) {
    // The events go out before `alive` changes, so a listener that reads it still sees the old
    // value. Setting the same value again raises its event again.
    if (value)
        OnLive();
    else
        OnKilledByEnemy();
    alive = value;
}

void Player::SetIsStanding(bool value) {
    isStanding = value;
    playerMovementWalk->SetSpeed(Speed());
    playerMovementClimb->SetSpeed(Speed());
}

void Player::SetHeightModifier(float value) {
    heightModifier = value;
    // While he is bent down the target height ignores the modifier, which shows once he stands up.
    Detach(UpdateHeight(true));
}

void Player::ChangeHeighModifierInstant(float value) {
    heightModifier = value;
    Detach(UpdateHeight(false));
}

Task<> Player::StandUp(CancellationToken) {
    // A call made during a height change is dropped, not queued. Headroom is not tested here;
    // `CanStandup` answers that.
    if (isStanding || updatingHeight)
        co_return;
    SetIsStanding(true);
    co_await UpdateHeight(true);
}

Task<> Player::BendDown(CancellationToken) {
    if (!isStanding || updatingHeight)
        co_return;
    SetIsStanding(false);
    co_await UpdateHeight(true);
}

Task<> Player::UpdateHeight(bool smooth) {
    // Holds `updatingHeight` until the coroutine ends, the final wait included, so `StandUp` and
    // `BendDown` do nothing for that long. The height modifier setters do not test it.
    const FlagGuard busy(updatingHeight);
    const Ref<CharacterController> controller = activeMovement->CharacterController();
    // The two formulas differ on purpose when the modifier is not 0.
    const float lift =
        isStanding ? std::abs(((heightStandUp + heightModifier) - (heightModifier + heightBendDown)) * 0.5f) + 0.1f
                   : 0.1f - std::abs((heightStandUp + heightModifier - heightBendDown) * 0.5f);
    // With heights of 1.8 and 1.0 and no modifier, standing up lifts by 0.4 + 0.1 = 0.5 and
    // bending down lowers by 0.3. A modifier of 0.2 cancels out when standing but makes the drop
    // 0.4.
    controller->Move(Vectors::up * lift);
    const float height = isStanding ? heightStandUp + heightModifier : heightBendDown;
    if (smooth)
        co_await Tweens::To<float>(
            controller, [controller] { return controller->Height(); },
            [controller](float value) { controller->SetHeight(value); }, height, 0.3f)
            .Finished();
    else
        controller->SetHeight(height);
    // On the smooth path this waits for the tween, so the step offset, check point, feet and eyes
    // change in one go once the height is final.
    controller->SetStepOffset(isStanding ? stepOffsetStandup : stepOffsetBendDown);
    if (checkPositionForEnemies)
        checkPositionForEnemies->SetLocalPosition({0,
                                                   isStanding ? positionToCheckVisibleForEnemiesHeightStandUp
                                                              : positionToCheckVisibleForEnemiesHeightBendDown,
                                                   0});
    if (playerFeetPosition)
        playerFeetPosition->SetLocalPosition({0, isStanding ? positionFeetStandup : positionFeetBendDown, 0});
    playerCamera->SetMainTargetPosition({0, EyeHeight(), 0});
    ForcePostureView(isStanding);
    co_await Wait::RealSeconds(0.3);
}

void Player::ForcePostureView(bool standing) {
    const Ref<Input::IGameInputController> controls =
        gameInputControllerManager ? gameInputControllerManager->GameInputController() : nullptr;
    if (!controls)
        return;
    if (const Ref<Input::IGameInputView> view = standing ? controls->StandUpInputView() : controls->BendDownInputView())
        view->ForceAction();
}

bool Player::CanStandup() {
    const Ref<CharacterController> controller = activeMovement->CharacterController();
    const Vector3 position = controller->Owner().Position();
    // Both capsule ends coincide, so the cast sweeps a sphere whose top reaches 0.05 + 1.2 + 0.2 =
    // 1.45 above the position.
    const Vector3 start = position + Vectors::up * 0.05f;
    std::optional<RaycastHit> hit =
        Physics::CapsuleCast(start, start, 0.2f, Vectors::up, 1.2f, checkStandupLayers, QueryTriggers::Ignore);
    // Runs when the sweep found nothing, and tests all layers to catch obstacles outside
    // `checkStandupLayers`. Hitting his own controller counts as free space.
    if (!hit)
        hit = Physics::Raycast({position, Vectors::up}, 1.4f, LayerMask::All());
    return !hit || hit->collider == controller;
}

void Player::SetBodyBool(std::string_view name, bool value) {
    const Ref<Animator> body = playerAnimator ? playerAnimator->BodyAnimator() : nullptr;
    if (body && body->HasParameter(name))
        body->SetBool(name, value);
}

void Player::SetCarving(bool carving) {
    // A carving obstacle cuts its shape out of the navigation mesh, so agents path round the
    // stunned body.
    if (const Ref<NavMeshObstacle> obstacle = Owner().FindInChildren<NavMeshObstacle>(true))
        obstacle->SetCarving(carving);
}

Task<> Player::Place(Vector3 position, Vector3 eulerAngles, CancellationToken token) {
    playerAnimator->EndClimb();
    // A death while stunned or climbing never ran the way out of it: a new life starts upright, walking, uncarved.
    climbing = false;
    SetBodyBool("fall", false);
    SetCarving(false);
    activeMovement = playerMovementWalk;
    // Walking stays frozen after the placing; neither this nor `Spawn` calls `SetCanMove(true)`.
    playerMovementWalk->SetCanMove(false);
    if (ragDoll)
        ragDoll->Initialize();
    activeMovement->StopMovement();
    playerCamera->StopCameraMovement();

    const Ref<CharacterController> controller = activeMovement->CharacterController();
    // The controller is off while the transform is written, so that it cannot hold the body at its
    // old place.
    controller->EnableComponent(false);
    activeMovement->SetCharacterControllerPositionAndRotation(position, eulerAngles);
    playerCamera->SetCameraRotation(eulerAngles);
    // The rotation is read back and handed over as yaw, then pitch, so that smoothing starts from
    // the new view instead of swinging round from the old one.
    const Vector3 camera = playerCamera->GetCameraRotation();
    playerCamera->CameraMovement()->SetDesiredRotation(camera.y, camera.x);
    playerCamera->CameraMovement()->StartSmoothCamera();
    controller->EnableComponent(true);

    co_await timeAdapter->Delay(100, token);
    ArmFallDetector();
}

Task<> Player::Spawn(Ref<::Engine::Transform> spawnTransform, bool visible, CancellationToken token) {
    co_await Place(spawnTransform->Position(), spawnTransform->EulerAngles(), token);
    // Ghost difficulty overrides `visible`: he is set unseen even when it is true.
    if (targetBehaviour)
        targetBehaviour->SetIsVisible(visible &&
                                      settings->DifficultyMode() != ::Tolbarrows::Data::DifficultyMode::Ghost);
    itemsSelector->Begin();
    SetAlive(true);
    canBeCatched = true;
    canBeStunned = true;
    ArmFallDetector();
}

// May be called repeatedly, as `Place` and `Spawn` do in one life: `SubscribeUnique` keeps a fall
// from reaching `HandleFall` twice.
void Player::ArmFallDetector() {
    fallDetector = Find<IPlayerFallDetector>();
    if (!fallDetector)
        return;
    fallDetector->Initialize();
    fallDetector->OnFall.SubscribeUnique(this, &Player::HandleFall);
}

void Player::HandleFall() {
    // Unsubscribing first lets one fall cause one death; `ArmFallDetector` hooks it up again.
    fallDetector->OnFall.Unsubscribe(this, &Player::HandleFall);
    ForceDeath();
}

void Player::Restart() {
    if (fallDetector)
        ArmFallDetector();
}

void Player::Catch(Ref<::Engine::Transform> transformToAttach, Vector3 offset) {
    Detach(CatchAndAttach(transformToAttach, offset));
}

Task<> Player::CatchAndAttach(Ref<::Engine::Transform> transformToAttach, Vector3 offset) {
    SetCanMove(false);
    SetCanLook(false);
    // Stays off after the catch until `RestoreFall`, `EndScriptedMove` or a new `Spawn` turns it
    // on.
    canBeStunned = false;
    Detach(itemsGrabber->DropItem());
    OnCatched();
    co_await playerCamera->CameraMovement()->AttachToTransform(transformToAttach, offset, 0.15f,
                                                               cancellationTokenProvider->GetToken());
}

void Player::Free() {
    playerCamera->Free();
    SetCanMove(true);
    SetCanLook(true);
    playerCamera->CameraMovement()->StartSmoothCamera();
    playerCamera->SetMainTargetPosition({0, EyeHeight(), 0});
    itemsSelector->Begin();
}

void Player::Stun(bool fallDown) {
    // Read before the freeze below, which would make it false and rule out the fall. A player who
    // was already frozen is stunned without falling down.
    const bool couldMove = CanMove();
    SetCanMove(false);
    SetCanLook(false);
    activeMovement->StopMovement();
    Detach(itemsGrabber->DropItem());
    if (fallDown && couldMove) {
        SetBodyBool("fall", true);
        if (cameraPositionOnFall)
            playerCamera->SetMainTargetPosition(cameraPositionOnFall->LocalPosition());
        // Keeps the yaw and levels pitch and roll.
        playerCamera->SetCameraRotationWithLerp({0, playerCamera->GetCameraRotation().y, 0}, 0.25f);
    }
    OnPlayerStun();
    SetCarving(true);
}

void Player::RestoreFall() {
    // Undoes the fall and the carving but not the freeze; `Free` gives back moving and looking.
    SetBodyBool("fall", false);
    canBeStunned = true;
    SetCarving(false);
}

void Player::GetHit() {
    playerCamera->Free();
    Detach(itemsGrabber->DropItem());
    playerCamera->StartRagDollCamera();
    if (ragDoll)
        ragDoll->EnableRagdoll(IA::Enemy::DieReason::GENERAL);
    OnGetHitEvent();
}

Task<> Player::JumpScare(Vector3 position, CancellationToken) {
    SceneObject& body = activeMovement->CharacterController()->Owner();
    // Aims at the body's own height so that it turns without tilting: for a target at (3, 5, 2)
    // and a body at height 1 it looks at (3, 1, 2).
    body.LookAt({position.x, body.Position().y, position.z});
    SetBodyBool("fall", false);
    co_await itemsGrabber->DropItem();
    SetAlive(false);
    OnPlayerJumpscare();
}

void Player::ForceDeath() {
    SetCanMove(false);
    SetCanLook(false);
    // Written directly rather than through `SetAlive`, so `OnKilledByEnemy` is not raised and
    // listeners of `GetHit` already find him dead.
    alive = false;
    GetHit();
    OnDeadByAccident();
}

// The same end as `ForceDeath`, but without `OnGetHitEvent` and `OnDeadByAccident`;
// `CallDiedEvent` can raise the second one later.
void Player::ForceDeathWithoutDieEvent() {
    SetCanMove(false);
    SetCanLook(false);
    alive = false;
    playerCamera->Free();
    Detach(itemsGrabber->DropItem());
    playerCamera->StartRagDollCamera();
    if (ragDoll)
        ragDoll->EnableRagdoll(IA::Enemy::DieReason::GENERAL);
}

void Player::CallDiedEvent() {
    OnDeadByAccident();
}

void Player::Teleport(Ref<::Engine::Transform> targetTransform) {
    // Unlike `Place`, this leaves `alive`, the climb and `canMove` as they are, and it turns
    // looking on at the end.
    activeMovement->StopMovement();
    playerCamera->StopCameraMovement();
    const Ref<CharacterController> controller = activeMovement->CharacterController();
    controller->EnableComponent(false);
    activeMovement->SetCharacterControllerPositionAndRotation(targetTransform->Position(),
                                                              targetTransform->EulerAngles());
    controller->EnableComponent(true);
    playerCamera->SetMainTargetPosition({0, EyeHeight(), 0});
    const Vector3 angles = targetTransform->EulerAngles();
    playerCamera->SetCameraRotation(angles);
    playerCamera->CameraMovement()->SetDesiredRotation(angles.y, angles.x);
    playerCamera->SetCanLook(true);
}

void Player::BeginScriptedMove() {
    canBeCatched = false;
    canBeStunned = false;
    // Clears the queued input, which would otherwise go on moving the body during the script.
    activeMovement->StopMovement();
    playerCamera->StopCameraMovement();
}

// Looking stays off: the caller turns it back on.
void Player::EndScriptedMove() {
    // Both become true whatever they were before the move.
    canBeCatched = true;
    canBeStunned = true;
}

Task<> Player::MoveTo(List<Ref<::Engine::Transform>> path, CancellationToken token) {
    if (!alive)
        co_return;
    BeginScriptedMove();
    co_await playerAnimator->MoveByPath(std::move(path), token);
    EndScriptedMove();
}

Task<> Player::MoveTo(Vector3 position, float duration, Curve curve, CancellationToken token) {
    if (!alive)
        co_return;
    BeginScriptedMove();
    co_await playerAnimator->MoveByAnimationCurve(position, duration, std::move(curve), token);
    EndScriptedMove();
}

Task<> Player::LookAt(Vector3 position, CancellationToken token) {
    co_await playerAnimator->LookAt(position, token);
}

void Player::Reset() {
    if (itemsGrabber->CarryingItem())
        Detach(itemsGrabber->DropItem());
    itemsSelector->Stop();
    playerCamera->CameraMovement()->StartSmoothCamera();
    if (ragDoll)
        ragDoll->RestoreRagdoll();
}

void Player::Climb() {
    climbing = true;
    // The walking mode is stopped and frozen while it is still the active one. Left able to move,
    // its own `LateUpdate` would go on pulling the body down during the climb.
    activeMovement->StopMovement();
    activeMovement->SetCanMove(false);
    activeMovement = playerMovementClimb;
    activeMovement->SetCanMove(true);
    playerAnimator->Climb();
}

void Player::EndClimb() {
    climbing = false;
    activeMovement->StopMovement();
    activeMovement->SetCanMove(false);
    activeMovement = playerMovementWalk;
    // Walking is enabled even if he was frozen before the climb, as that state is not kept.
    activeMovement->SetCanMove(true);
    playerAnimator->EndClimb();
}

Ref<IA::ZoneDetector> Player::ZoneDetector() const {
    return zoneDetector.As<IA::ZoneDetector>();
}

void Player::OnShoot(std::string triggerEventName) {
    playerAnimator->PlayShootAnimation(std::move(triggerEventName));
}

} // namespace Tolbarrows::Game::Player
