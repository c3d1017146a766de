/*
 * Turns look input into a desired yaw and pitch, and places the first-person camera by following
 * that rotation, an attached transform or a look target. Input goes through the camera to its
 * movement, where the current limits scale and clamp it; the late update then turns the body and
 * blends the camera. Scripted views share the same camera transform, so leaving one means
 * detaching, which stops tweens and puts the camera back at its rest position under the body.
 */
#include "player/camera.h"

#include "app/api/cancellation.h"
#include "platform/physics/character_controller.h"

namespace Tolbarrows::Game::Player {

// The rotation holds yaw in x and pitch in y, while `delta` is crossed: its y drives yaw and its x
// drives pitch. With sensitivity 100, a frame of 0.02 s and a `delta.y` of -0.5, yaw grows by 1
// degree. The clamped value is what gets stored, so pushing against a limit builds up nothing to
// undo.
Vector2 CameraParameters::DoOrbit(Vector2 desiredRotation, Vector2 delta) {
    const bool invertY = settings->GetBoolProperty("InvertY");
    const float sensitivity = settings->GetFloatProperty("SensivityValue");
    float yaw = desiredRotation.x - delta.y * sensitivity * Time::DeltaTime();
    if (limitX)
        yaw = std::clamp(yaw, minX, maxX);
    float pitch = desiredRotation.y + (invertY ? -1.0f : 1.0f) * delta.x * sensitivity * Time::DeltaTime();
    if (limitY)
        pitch = std::clamp(pitch, minY, maxY);
    return {yaw, pitch};
}

void PlayerCameraMovement::SetDesiredRotation(float yaw, float pitch) {
    // Euler angles read back from a transform may run up to 360, and the pitch clamp compares
    // plain numbers: 350 has to become -10, or it would be clamped to the upper limit.
    desiredRotation = {yaw, pitch > 180 ? pitch - 360 : pitch};
}

void PlayerCameraMovement::Orbit(Vector2 delta) {
    // Without limits, input has no effect on the rotation.
    if (currentLimits)
        desiredRotation = currentLimits->DoOrbit(desiredRotation, delta);
}

void PlayerCameraMovement::UpdateMovement() {
    // The camera hangs below the body: it blends from where it looked, not from where the body's turn took it.
    const Quaternion current = cameraTransform->Rotation();
    // The body takes only the yaw and stays upright; pitch goes to the camera alone.
    characterController->Owner().SetRotation(Maths::FromEuler({0, desiredRotation.x, 0}));
    const Quaternion wanted = Maths::FromEuler({desiredRotation.y, desiredRotation.x, 0});
    // The blend covers `DeltaTime * 20` of the remaining turn: 0.4 of it in a frame of 0.02 s, and
    // all of it from 0.05 s on, where the cap prevents overshoot.
    cameraTransform->SetRotation(Maths::Lerp(current, wanted, std::min(Time::DeltaTime() * 20, 1.0f)));
}

void PlayerCameraMovement::ForceRotation() {
    cameraTransform->SetRotation(Maths::FromEuler({desiredRotation.y, desiredRotation.x, 0}));
}

void PlayerCameraMovement::StartSmoothCamera() {
    characterController->EnableComponent(true);
    Detach();
    // The camera is first set to the desired rotation, so the blend in `UpdateMovement` has no
    // distance left and that call in effect turns the body to match.
    ForceRotation();
    UpdateMovement();
}

void PlayerCameraMovement::LookAtTarget(Ref<::Engine::Transform> transformToLook) {
    lookAtTarget = transformToLook;
}

void PlayerCameraMovement::SetMainTargetPosition(Vector3 position) {
    // Stored as a position local to the body and applied at once by `Detach`, which also ends any
    // attachment.
    mainTargetPosition = position;
    Detach();
}

void PlayerCameraMovement::Detach() {
    // Tweens go first, since a running one would keep writing the transform. The look target is
    // not cleared here; `StopLookingAt` is a separate call.
    Tweens::Kill(cameraTransform);
    attachedTo = nullptr;
    if (cameraTransform->Parent() != Ref<SceneObject>(characterController->Owner()))
        cameraTransform->SetParent(characterController->Owner());
    cameraTransform->SetLocalPosition(mainTargetPosition);
}

Task<> PlayerCameraMovement::MoveOnto(Ref<::Engine::Transform> target, Vector3 offset, float attachTime,
                                      bool copyRotation, CancellationToken token) {
    // Cleared during the tween, or `LateUpdate` would pull the camera towards the old target at
    // the same time.
    attachedTo = nullptr;
    // The goal is sampled once, so a target that moves meanwhile is caught up by `LateUpdate`
    // after the attachment. The offset is in world axes and does not turn with the target.
    Tween move = Tweens::Sequence().Append(Tweens::Move(cameraTransform, target->Position() + offset, attachTime));
    if (copyRotation)
        move.Join(Tweens::Rotate(cameraTransform, target->Rotation(), attachTime));
    co_await AwaitAsync(move, token);
    attachedTo = target;
    attachOffset = offset;
    copyAttachedRotation = copyRotation;
}

Task<> PlayerCameraMovement::AttachToTransform(Ref<::Engine::Transform> transformToAttach, Vector3 offset,
                                               float attachTime, CancellationToken token) {
    smoothFollow = false;
    co_await MoveOnto(transformToAttach, offset, attachTime, false, token);
}

Task<> PlayerCameraMovement::AttachToTransformAndCopy(Ref<::Engine::Transform> transformToAttach, Vector3 offset,
                                                      float attachTime, CancellationToken token) {
    smoothFollow = false;
    co_await MoveOnto(transformToAttach, offset, attachTime, true, token);
}

Task<> PlayerCameraMovement::SetTransformToFollow(Ref<::Engine::Transform> transformToAttach, Vector3 offset,
                                                  float attachTime, CancellationToken token) {
    smoothFollow = true;
    co_await MoveOnto(transformToAttach, offset, attachTime, false, token);
}

void PlayerCameraMovement::LateUpdate() {
    if (attachedTo) {
        const Vector3 target = attachedTo->Position() + attachOffset;
        // Attached, it snaps its position within 0.3 m; following, it only closes in.
        const float closing = std::min(Time::DeltaTime() * 10, 1.0f);
        // In frames of 0.02 s each step closes a fifth of the gap: from 1 m to a still target, six
        // steps leave about 0.26 m, and the next one snaps.
        if (smoothFollow || glm::distance(cameraTransform->Position(), target) > 0.3f)
            cameraTransform->SetPosition(Maths::Lerp(cameraTransform->Position(), target, closing));
        else
            cameraTransform->SetPosition(target);
        if (copyAttachedRotation)
            cameraTransform->SetRotation(Maths::Lerp(cameraTransform->Rotation(), attachedTo->Rotation(), closing));
    }
    // Runs last, so a look target overrides a copied rotation.
    if (lookAtTarget)
        cameraTransform->LookAt(lookAtTarget->Position());
}

void PlayerCameraMovement::SetCameraLimits(Ref<CameraParameters> limits) {
    if (!limits) {
        currentLimits = walkCameraParams;
        return;
    }
    currentLimits = limits;
    // New limits also recentre the view; going back to the walking ones keeps the current rotation
    // until the next input clamps it.
    desiredRotation = limits->Centre();
}

void PlayerCamera::Start() {
    cameraMovement = playerCameraMovement;
}

void PlayerCamera::LateUpdate() {
    // With looking blocked, nothing here blends the camera back, so a scripted rotation holds.
    if (canLook && cameraMovement)
        cameraMovement->UpdateMovement();
}

void PlayerCamera::MoveCamera(Input::BidimensionalInput input) {
    if (canLook)
        playerCameraMovement->Orbit({-input.vertical, -input.horizontal});
}

void PlayerCamera::Free() {
    playerCameraMovement->StopLookingAt();
    playerCameraMovement->Detach();
    // Takes the present view as the desired one; otherwise the next `UpdateMovement` would swing
    // back to the rotation from before the scripted view.
    const Vector3 angles = GetCameraRotation();
    playerCameraMovement->SetDesiredRotation(angles.y, angles.x);
}

void PlayerCamera::SetCameraRotationWithLerp(Vector3 eulerAngles, float lerpTime) {
    Tweens::Rotate(cameraTransform, eulerAngles, lerpTime, RotateMode::Shortest);
}

void PlayerCamera::SetMainTargetPosition(Vector3 position) {
    playerCameraMovement->SetMainTargetPosition(position);
}

void PlayerCamera::StartRagDollCamera() {
    // The controller stays off until `StartSmoothCamera` enables it again.
    characterController->EnableComponent(false);
    playerCameraMovement->StopLookingAt();
}

void PlayerCamera::ShakeCameraStrong() {
    Tweens::ShakePosition(cameraTransform, Vector3(0.3f), 0.5f, 10, true);
}

void PlayerCamera::ShakeCameraSoft() {
    Tweens::ShakePosition(cameraTransform, Vector3(0.1f), 0.5f, 10, true);
}

void PlayerCamera::SetCameraFarClipPlane(float distance) {
    if (cam)
        cam->farClipPlane = distance;
}

void PlayerCamera::RestoreFarClipPlane() {
    // The setting is read at the call, so a later change shows only after another call.
    SetCameraFarClipPlane(settings->GetBoolProperty("Darker") ? darkerFarClipPlane : defaultFarClipPlane);
}

void PlayerCamera::StartCamera() {
    if (cam) {
        if (settings->GetBoolProperty("Darker")) {
            cam->clearFlags = CameraClear::SolidColor;
            cam->backgroundColor = darkerBackgroundColor;
        } else {
            cam->clearFlags = CameraClear::Skybox;
        }
    }
    RestoreFarClipPlane();
}

void PlayerCamera::SetRenderItems(bool render) {
    if (itemsCamera)
        itemsCamera->EnableComponent(render);
}

void PlayerCamera::SetStunedTransform(bool standingUp) {
    Free();
    const Ref<::Engine::Transform> view = standingUp ? stunedTransformStandUp : stunedTransformCrouch;
    // Only the view's height becomes the rest position: a local (0.2, 0.4, 0.1) gives (0, 0.4, 0).
    // The full pose must be set after this, because `Detach` inside the call overwrites the
    // position.
    SetMainTargetPosition({0, view->LocalPosition().y, 0});
    cameraTransform->SetPositionAndRotation(view->Position(), view->Rotation());
}

void PlayerCameraFollowTransform::FollowTransform() {
    follow = true;
    player->SetCanLook(false);
}

void PlayerCameraFollowTransform::FreeFollow() {
    follow = false;
    // Looking is allowed again whatever its state was before the follow began.
    player->SetCanLook(true);
}

void PlayerCameraFollowTransform::Update() {
    if (!follow || !transformToFollow)
        return;
    const Ref<::Engine::Transform> camera = player->PlayerCamera()->Transform();
    // Copies the pose outright each frame, with no blend.
    camera->SetPositionAndRotation(transformToFollow->Position(), transformToFollow->Rotation());
}

} // namespace Tolbarrows::Game::Player
