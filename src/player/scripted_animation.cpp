/*
 * Runs a scripted scene in three stages: control is taken from the player, a clip plays on a dummy
 * with the camera attached, and the player is placed where the camera ended and given control
 * back. `DummyAnimation::EndAnimation` must record the end pose before it calls the base version,
 * which reads it. Meanwhile the clip's events start actions that wait out their own delay and then
 * throw or slide an object, without holding up the clip.
 */
#include "player/scripted_animation.h"

namespace Tolbarrows::Game::Player {

namespace {

/// Presses the posture button that brings the player to `standing`, through the same path as a press.
void ForcePosture(const Ref<IPlayer>& player, const Ref<Input::IGameInputControllerManager>& controls, bool standing) {
    const Ref<Input::IGameInputController> set = controls->GameInputController();
    if (!set)
        return;
    // Does nothing when the posture already matches or the button's view is missing, so the call
    // may be repeated.
    if (!player->IsStanding() && standing) {
        if (const Ref<Input::IGameInputView> view = set->StandUpInputView())
            view->ForceAction();
    } else if (player->IsStanding() && !standing) {
        if (const Ref<Input::IGameInputView> view = set->BendDownInputView())
            view->ForceAction();
    }
}

// Null when there is no current set of controls, so callers test the result.
Ref<Input::IGameInputView> PauseButton(const Ref<Input::IGameInputControllerManager>& controls) {
    const Ref<Input::IGameInputController> set = controls->GameInputController();
    return set ? set->PauseGameInputView() : nullptr;
}

} // namespace

Ref<::Engine::Transform> PlayAnimation::Transform() const {
    return Owner();
}

Task<> PlayAnimation::PreparePlayerForAnimation(CancellationToken token) {
    player->SetCanBeCatched(false);
    // Detached, so the button's hiding does not delay the steps below.
    if (const Ref<Input::IGameInputView> pause = PauseButton(gameInputControllerManager))
        Detach(pause->Hide(token));
    // What was blocked is not remembered: `EndAnimation` gives control back by its own switches,
    // not by the earlier state.
    if (blockPlayerMoveOnStart && player->CanMove())
        player->SetCanMove(false);
    if (blockPlayerLookOnStart && player->CanLook())
        player->SetCanLook(false);
    player->PlayerMovement()->StopMovement();
    player->PlayerCamera()->StopCameraMovement();
    ForcePosture(player, gameInputControllerManager, startStandup);
    gameInputControllerManager->ForceHide();
    co_return;
}

Task<> PlayAnimation::EndAnimation(CancellationToken token) {
    const Ref<IPlayerCamera> camera = player->PlayerCamera();
    // The camera is released from the dummy before it is placed, so the pose set below is no
    // longer tied to that body.
    camera->Free();
    player->PlayerMovement()->SetCharacterControllerPositionAndRotation(animationEndPosition, animationEndRotation);
    camera->Transform()->SetPosition(animationEndPosition);
    camera->Transform()->SetEulerAngles(animationEndRotation);
    const Vector3 angles = camera->GetCameraRotation();
    // The look control gets the new angles too, so that it continues from this pose rather than
    // the one before the clip. The vertical axis goes first: angles of (10, 90, 0) are passed as
    // 90, then 10.
    camera->CameraMovement()->SetDesiredRotation(angles.y, angles.x);
    co_await timeAdapter->Delay(100);
    ForcePosture(player, gameInputControllerManager, endStandup);
    // The controls were hidden whatever the switches said, so they come back whenever movement is given back.
    if (unblockPlayerMoveOnEnd) {
        if (!player->CanMove())
            player->SetCanMove(true);
        co_await gameInputControllerManager->Show(token);
    }
    // Comes after the awaited `Show`, so with both switches on the player can move before being
    // able to look.
    if (unblockPlayerLookOnEnd && !player->CanLook())
        player->SetCanLook(true);
    if (const Ref<Input::IGameInputView> pause = PauseButton(gameInputControllerManager))
        Detach(pause->Show(token));
    // Both become true whatever they were before the clip.
    player->SetCanBeCatched(true);
    player->SetCanBeStunned(true);
}

Task<> DummyAnimation::Play(CancellationToken token) {
    co_await PreparePlayerForAnimation(token);
    // Awaited, so the clip starts only once the camera has reached the dummy.
    co_await player->PlayerCamera()->CameraMovement()->AttachToTransformAndCopy(Owner(), {},
                                                                                preparePlayerForAnimationTime, token);
    animator->EnableComponent(true);
    animator->Rebind();
    animator->Play(customAnimation->AssetName());
    // Waits for the clip's own length, not for the animator to report an end. A clip of 4 seconds
    // played at half speed would be left at its middle.
    co_await timeAdapter->Delay(TimeSpan(customAnimation->Length()), token);
    co_await EndAnimation(token);
    // Only now, because `EndAnimation` reads the camera's pose while the dummy still holds it;
    // resetting the animator earlier could move it.
    animator->EnableComponent(false);
    animator->Rebind();
}

Task<> DummyAnimation::EndAnimation(CancellationToken token) {
    const Ref<::Engine::Transform> camera = player->PlayerCamera()->Transform();
    animationEndPosition = camera->Position();
    animationEndRotation = camera->EulerAngles();
    co_await PlayAnimation::EndAnimation(token);
}

void DummyAnimationEvents::StartActionEvent() {
    OnStartAction();
    // Looked up at each event, after the subscribers of `OnStartAction` have been called.
    for (const Ref<IDummyAnimationAction>& action : FindAll<IDummyAnimationAction>())
        Detach(action->DOStartAction());
}

void DummyAnimationEvents::EndActionEvent() {
    OnEndAction();
    for (const Ref<IDummyAnimationAction>& action : FindAll<IDummyAnimationAction>())
        Detach(action->DOEndAction());
}

// The derived actions await this first, so their effect and sound come after the delay.
Task<> DummyAnimationAction::DOStartAction() {
    co_await timeAdapter->Delay(TimeSpan(startActionDelay));
}

Task<> DummyAnimationAction::DOEndAction() {
    co_await timeAdapter->Delay(TimeSpan(endActionDelay));
}

void DummyAnimationAction::PlayStartSound(Ref<::Engine::Transform> transform) {
    if (transform && !startActionSoundName.empty())
        audioProvider->Play3DSoundAtTransform(startActionSoundName, transform);
}

void DummyAnimationAction::PlayEndSound(Ref<::Engine::Transform> transform) {
    if (transform && !endActionSoundName.empty())
        audioProvider->Play3DSoundAtTransform(endActionSoundName, transform);
}

void DummyAnimationApplyForceAction::Awake() {
    // An action without a body must keep both switches off, since the body is used without a test
    // once they are on.
    if (!bodyToApplyForce)
        return;
    startPos = bodyToApplyForce->Owner().Position();
    startEuler = bodyToApplyForce->Owner().EulerAngles();
}

Task<> DummyAnimationApplyForceAction::DOStartAction() {
    if (!startAction)
        co_return;
    co_await DummyAnimationAction::DOStartAction();
    // A kinematic body ignores forces, so this must come before the impulse.
    if (bodyToApplyForce->IsKinematic())
        bodyToApplyForce->SetKinematic(false);
    bodyToApplyForce->AddForce(applyForce, ForceMode::Impulse);
    PlayStartSound(bodyToApplyForce->Owner());
}

Task<> DummyAnimationApplyForceAction::DOEndAction() {
    if (!endAction)
        co_return;
    co_await DummyAnimationAction::DOEndAction();
    // Physics lets go of the body first, so that it stays where the next line puts it.
    bodyToApplyForce->SetKinematic(true);
    bodyToApplyForce->Owner().SetPositionAndRotation(startPos, Maths::FromEuler(startEuler));
    PlayEndSound(bodyToApplyForce->Owner());
}

void DummyAnimationMoveAction::Awake() {
    if (bodyToApplyMovement)
        startPos = bodyToApplyMovement->Position();
}

Task<> DummyAnimationMoveAction::DOStartAction() {
    if (!startAction)
        co_return;
    co_await DummyAnimationAction::DOStartAction();
    // The target is relative to the position when the delay ends: from (1, 0, 0), a movement of
    // (0, 0, 2) leads to (1, 0, 2). The slide is not awaited, so the sound plays as it begins.
    Tweens::Move(bodyToApplyMovement, bodyToApplyMovement->Position() + applyMovement, movementDuration);
    PlayStartSound(bodyToApplyMovement);
}

Task<> DummyAnimationMoveAction::DOEndAction() {
    // Stands before the switch is tested, so the slide stops even when the object is not put back.
    // A slide still running would also overwrite the position set below.
    Tweens::Kill(bodyToApplyMovement);
    if (!endAction)
        co_return;
    co_await DummyAnimationAction::DOEndAction();
    bodyToApplyMovement->SetPosition(startPos);
    PlayEndSound(bodyToApplyMovement);
}

} // namespace Tolbarrows::Game::Player
