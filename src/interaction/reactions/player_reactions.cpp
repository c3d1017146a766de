/*
 * Carries, walks, teleports and otherwise changes the player when something is used. Transport is
 * the part with state: BeginTransport hangs the character under a target and remembers its old
 * parent and scene, and FreePlayer, a death or the end of the game puts it back through
 * RestoreParent. The scripted walk takes control away from the player and returns it through a
 * scope guard. The remaining reactions mostly pass one call on to a player service.
 */
#include "interaction/reactions/player_reactions.h"
#include "ai/api/zones.h"
#include "platform/physics/character_controller.h"
#include "player/api/hands.h"
#include "player/api/input_views.h"
#include "ui/api/window.h"

namespace Tolbarrows::Game::Interaction {

namespace {

using ::Tolbarrows::UI::Utilities::ViewExtensions::GetFirstViewOfType;

// Gives null when there is no input controller at the moment, so callers test the result before
// they show or hide the view.
Ref<IGameMovementInputView> MovementView(const Ref<IGameInputControllerManager>& controls) {
    const Ref<IGameInputController> controller = controls->GameInputController();
    return controller ? GetFirstViewOfType<IGameMovementInputView>(controller->InputViews()) : nullptr;
}

Ref<IGameInputView> PauseButton(const Ref<IGameInputControllerManager>& controls) {
    const Ref<IGameInputController> controller = controls->GameInputController();
    return controller ? controller->PauseGameInputView() : nullptr;
}

} // namespace

// Carrying

void AttachPlayerToTransformOnInteract::Start() {
    // These stay subscribed between transports, which is why the handler first checks that one is
    // running.
    player->OnKilledByEnemy.Subscribe(this, &AttachPlayerToTransformOnInteract::HandlePlayerDeath);
    player->OnDeadByAccident.Subscribe(this, &AttachPlayerToTransformOnInteract::HandlePlayerDeath);
}

Task<> AttachPlayerToTransformOnInteract::DoOnInteract(CancellationToken token) {
    co_await BeginTransport(transformToAttach, token);
}

Task<> AttachPlayerToTransformOnInteract::BeginTransport(Ref<Transform> target, CancellationToken token) {
    // A second start during a transport would record the carrying target as the home parent, and
    // the player could not be put back.
    if (transportingPlayer)
        co_return;
    // RestoreParent removes this subscription itself, so it lasts for one transport.
    gameRestarter->OnEndGame.Subscribe(this, &AttachPlayerToTransformOnInteract::RestoreParent);
    player->Teleport(target);
    const Ref<CharacterController> controller = player->PlayerMovement()->CharacterController();
    // The character is the player's own root here, so its place is its old parent, or the root of its old scene.
    if (&controller->Owner() != &*player->PlayerTransform())
        homeParent = player->PlayerTransform();
    else
        homeParent = controller->Owner().Parent();
    // Read before SetParent, because a child belongs to the scene of its new parent and the old
    // scene would be lost.
    homeScene = controller->Owner().GetScene();
    controller->Owner().SetParent(target);
    if (disableCollisions)
        controller->EnableComponent(false);
    if (const Ref<IGameMovementInputView> movement = MovementView(gameInputControllerManager))
        co_await movement->Hide(token);
    transportingPlayer = true;
    // The player leaves by teleport and not on foot, so the hint of the current zone is told of
    // the exit here. A missing detector or hint is skipped.
    if (const Ref<IA::IZoneDetector> zones = player->PlayerMovement()->ZoneDetector())
        if (const Ref<IA::IHintTrigger> hint = zones->CurrentHintTrigger())
            hint->DoOnExitZone();
}

// Ends a transport at the given place and does nothing when none is running, so it can be called
// at any time. The movement view is shown without waiting for it and with an empty token, so
// nothing cancels it.
void AttachPlayerToTransformOnInteract::FreePlayer(Ref<Transform> where) {
    if (!transportingPlayer)
        return;
    player->Teleport(where);
    RestoreParent();
    // Enabled whether or not disableCollisions had switched it off; for a controller that stayed
    // on this changes nothing.
    player->PlayerMovement()->CharacterController()->EnableComponent(true);
    if (const Ref<IGameMovementInputView> movement = MovementView(gameInputControllerManager))
        Detach(movement->Show(CancellationToken{}));
    transportingPlayer = false;
}

void AttachPlayerToTransformOnInteract::RestoreParent() {
    if (const Ref<IPlayerMovement> movement = player->PlayerMovement()) {
        SceneObject& character = movement->CharacterController()->Owner();
        character.SetParent(homeParent);
        // Only an object without a parent can be moved between scenes, so this follows SetParent.
        // With a home parent the character is already back in that parent's scene.
        if (!homeParent && homeScene)
            character.MoveToScene(homeScene);
    }
    gameRestarter->OnEndGame.Unsubscribe(this, &AttachPlayerToTransformOnInteract::RestoreParent);
}

// Puts the character back in the hierarchy but does not teleport it, so a dead player stays where
// the death happened.
void AttachPlayerToTransformOnInteract::HandlePlayerDeath() {
    if (!transportingPlayer)
        return;
    RestoreParent();
    player->PlayerMovement()->CharacterController()->EnableComponent(true);
    transportingPlayer = false;
}

Task<> BasicTeleportAnimation::Play(CancellationToken token) {
    // The end pose is stored before the two steps run. It is either the character's present pose,
    // which leaves the player in place, or that of this object. No animation runs between the two
    // steps.
    if (usePlayerPosition) {
        const Ref<CharacterController> controller = player->PlayerMovement()->CharacterController();
        animationEndPosition = controller->Owner().Position();
        animationEndRotation = controller->Owner().EulerAngles();
    } else {
        animationEndPosition = Owner().Position();
        animationEndRotation = Owner().EulerAngles();
    }
    co_await PreparePlayerForAnimation(token);
    co_await EndAnimation(token);
}

// Scripted walk

void MovePlayerToPositionOnInteract::SetCollidersEnabled(bool enabled) {
    // Used both before and after the walk; a collider may have been destroyed in between, so empty
    // references are skipped.
    for (const Ref<::Engine::Collider>& collider : collidersToAvoid)
        if (collider)
            collider->EnableComponent(enabled);
}

Task<> MovePlayerToPositionOnInteract::DoOnInteract(CancellationToken token) {
    // Hidden with an empty token and not awaited, so cancelling the walk cannot interrupt it and
    // the walk need not wait for it.
    if (const Ref<IGameInputView> pause = PauseButton(gameInputControllerManager))
        Detach(pause->Hide(CancellationToken{}));
    SetCollidersEnabled(false);
    player->SetCanMove(false);
    player->SetCanLook(false);
    // A cancelled or failed walk gives all of this back too, or the player would be left frozen.
    const ScopeGuard restore([this] {
        // The guard can run while the scene is being torn down, so the player, the camera and the
        // input manager are each tested first.
        if (player) {
            if (const Ref<IPlayerCamera> camera = player->PlayerCamera()) {
                const Vector3 rotation = camera->GetCameraRotation();
                // The walk may have turned the camera, so the desired rotation is set to the
                // present one before looking is allowed again; otherwise the view could swing back
                // to an older direction. The y angle goes first and the x angle second.
                camera->CameraMovement()->SetDesiredRotation(rotation.y, rotation.x);
            }
            player->SetCanMove(true);
            player->SetCanLook(true);
        }
        SetCollidersEnabled(true);
        if (gameInputControllerManager)
            if (const Ref<IGameInputView> pause = PauseButton(gameInputControllerManager))
                Detach(pause->Show(CancellationToken{}));
    });
    // A path too low for a standing player needs a crouch first. It is forced through the crouch
    // input, followed by a short wait before the walk; a cancellation during that wait still runs
    // the guard.
    if (!canPassStandingUp && player->IsStanding()) {
        if (const Ref<IGameInputController> controller = gameInputControllerManager->GameInputController())
            if (const Ref<IGameInputView> crouch = controller->BendDownInputView())
                crouch->ForceAction();
        co_await timeAdapter->Delay(100, token);
    }
    co_await player->MoveTo(path, token);
}

// Teleports

Task<> InstantTeleportPlayerOnInteract::DoOnInteract(CancellationToken token) {
    // Without a transition the player is moved at once and nothing is awaited; the crouch is
    // started but not waited for.
    if (!doTransition) {
        if (startCrouching)
            Detach(player->BendDown(token));
        player->Teleport(targetTransform);
        co_return;
    }
    // The order hides the jump: the game is paused and the transition view fully shown before the
    // teleport. The game resumes before the view is hidden, and the reaction ends without waiting
    // for the hiding.
    co_await pauseController->PauseGame(false, token);
    co_await sceneTransitionView->Show(token);
    player->Teleport(targetTransform);
    if (startCrouching)
        Detach(player->BendDown(token));
    pauseController->UnpauseGame(true);
    Detach(sceneTransitionView->Hide(token));
}

Task<> FreePlayerFromTransportOnInteract::DoOnInteract(CancellationToken) {
    // Without a running transport this has no effect, because FreePlayer checks for one.
    attachPlayerTransform->FreePlayer(transformToReach);
    return {};
}

Task<> UseTeleportOnInteract::DoOnInteract(CancellationToken token) {
    teleportZonesController->OnEnterZone(teleportZone, token);
    return {};
}

// Simple player reactions

Task<> ChangePlayerHeightOnInteract::DoOnInteract(CancellationToken) {
    player->ChangeHeighModifierInstant(heightModifier);
    return {};
}

Task<> ChangePlayerSpeedOnInteract::DoOnInteract(CancellationToken) {
    player->PlayerMovement()->SetSpeedModifier(speedModifier);
    return {};
}

void ChangePlayerAnimatorParameterOnInteract::HandleEnable() {
    // The animator sits below the player's camera, so it is searched for at enabling when the
    // field is empty, and then kept. If none is found yet, this enabling writes nothing and the
    // next one searches again.
    if (!animator)
        animator = player->PlayerCamera()->Transform()->FindInChildren<Animator>();
    if (animator)
        AnimatorParameterOnInteract::HandleEnable();
}

Task<> StunPlayerOnInteract::DoOnInteract(CancellationToken) {
    player->Stun(true);
    return {};
}

Task<> PlayerCameraFollowTransformOnInteract::DoOnInteract(CancellationToken) {
    playerFollowTransform->FollowTransform();
    return {};
}

Task<> FreePlayerCameraFollowTransformOnInteract::DoOnInteract(CancellationToken) {
    playerFollowTransform->FreeFollow();
    return {};
}

Task<> SwapPlayerOnInteract::DoOnInteract(CancellationToken) {
    // Choosing the player who is already current does not set the ID again.
    if (playerSwapper->CurrentPlayerID() != swapToPlayerID)
        playerSwapper->SetCurrentPlayerID(swapToPlayerID);
    return {};
}

Task<> BeginPlayerItemsSelectorOnInteract::DoOnInteract(CancellationToken) {
    player->ItemsSelector()->Begin();
    return {};
}

Task<> StopPlayerItemsSelectorOnInteract::DoOnInteract(CancellationToken) {
    player->ItemsSelector()->Stop();
    return {};
}

void UnselectOnInteract::Awake() {
    // A Selectable given in the field wins over the one on this object. With neither, the reaction
    // does nothing.
    if (!selectable)
        selectable = Find<Selectable>();
}

Task<> UnselectOnInteract::DoOnInteract(CancellationToken) {
    if (selectable)
        selectable->Unselect();
    return {};
}

} // namespace Tolbarrows::Game::Interaction
