/*
 * Turns look input into a first-person view: a look delta passes through a set of limits into a
 * desired (yaw, pitch), and the movement component holds that rotation together with the place the
 * camera belongs. The camera component sits in front of it for the rest of the game, with the look
 * switch, the far clip plane and direct access to the transform. Limits and movement are held
 * through handles that can be exchanged while the game runs. A small follower component lets a
 * level effect take over the view through the player.
 */
#pragma once

#include "environment/followers/followers.h"
#include "platform/render/camera.h"
#include "player/api/player.h"
#include "state/api/settings.h"

namespace Engine {
// Declared here without its header because these classes hold only handles to it.
class CharacterController;
}

namespace Tolbarrows::Game::Player {

/// One set of look limits and the orbit maths that keeps the view inside them.
class ICameraParameters : public virtual Object {
public:
    /// Answers the new desired (yaw, pitch).
    virtual Vector2 DoOrbit(Vector2 desiredRotation, Vector2 delta) = 0;
};

/// Look limits in degrees. Sensitivity and inversion are read from the settings at every call, so changes apply at
/// once; the frame time multiplies the delta.
class CameraParameters : public Component, public virtual ICameraParameters {
    // Both axes have their own switch next to their range. The switches start false, so a fresh
    // set limits nothing until one is turned on.
    bool limitX = false;
    float minX = 0;
    float maxX = 0;
    bool limitY = false;
    float minY = 0;
    float maxY = 0;
    Ref<ISettings> settings;

public:
    COMPONENT(CameraParameters, Component, FIELD(limitX), FIELD(minX), FIELD(maxX), FIELD(limitY), FIELD(minY),
              FIELD(maxY), SERVICE(settings));

    // The rotation comes in and goes out by value, and no field here stores it. The caller has to
    // keep the answer, or the orbit is lost.
    Vector2 DoOrbit(Vector2 desiredRotation, Vector2 delta) override;
    // The middle of both ranges: minX = -30 and maxX = 90 give 30. The switches are not consulted,
    // so an axis without a limit still yields the middle of whatever its fields hold, which is 0
    // by default.
    Vector2 Centre() const { return {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f}; }
};

/// Holds the desired yaw and pitch and moves the camera. The camera's object is a child of the body: its local position
/// is the eye point, and attaching lifts it onto another transform until `Free`.
class PlayerCameraMovement : public Component, public virtual IPlayerCameraMovement {
    Ref<Environment::FollowTransformSmooth> followSmooth;
    Ref<Environment::FollowRagdoll> followRagdoll;
    Ref<Environment::LookAtTransform> lookAt;
    Ref<::Engine::Transform> cameraTransform;
    Ref<::Engine::CharacterController> characterController;
    Ref<CameraParameters> walkCameraParams;
    Ref<CameraParameters> currentLimits;

public:
    COMPONENT(PlayerCameraMovement, Component, FIELD(followSmooth), FIELD(followRagdoll), FIELD(lookAt),
              FIELD(cameraTransform), FIELD(characterController), FIELD(walkCameraParams), FIELD(currentLimits));

    // Yaw comes first, the same order as in the (yaw, pitch) vectors that DoOrbit takes and
    // answers.
    void SetDesiredRotation(float yaw, float pitch) override;
    void ForceRotation() override;
    void StartSmoothCamera() override;
    // The three getters hand out the handles held here, so a caller that changes one of these
    // components changes the one this camera uses.
    Ref<Environment::FollowRagdoll> FollowRagdoll() const override { return followRagdoll; }
    Ref<Environment::LookAtTransform> LookAt() const override { return lookAt; }
    Ref<Environment::FollowTransformSmooth> FollowSmooth() const override { return followSmooth; }
    void LookAtTarget(Ref<::Engine::Transform> transformToLook) override;
    Task<> AttachToTransform(Ref<::Engine::Transform> transformToAttach, Vector3 offset, float attachTime,
                             CancellationToken token) override;
    Task<> AttachToTransformAndCopy(Ref<::Engine::Transform> transformToAttach, Vector3 offset, float attachTime,
                                    CancellationToken token) override;
    Task<> SetTransformToFollow(Ref<::Engine::Transform> transformToAttach, Vector3 offset, float attachTime,
                                CancellationToken token) override;
    void UpdateMovement() override;
    void SetCameraLimits(Ref<CameraParameters> limits) override;

    void Orbit(Vector2 delta);
    // The rotation that is asked for, which need not equal the one the transform has at this
    // moment.
    Vector2 DesiredRotation() const { return desiredRotation; }
    /// The eye point below the body, which the camera returns to when freed.
    void SetMainTargetPosition(Vector3 position);
    /// Back on the eye point, at once.
    void Detach();
    // Clears the look target alone; an attachment and the desired rotation stay as they are.
    void StopLookingAt() { lookAtTarget = nullptr; }
    // Derived from the handle itself, so there is no separate flag to keep in step when attachedTo
    // is set or cleared.
    bool Attached() const { return attachedTo.operator bool(); }

private:
    void LateUpdate() override;
    // copyRotation is the one argument the public attach calls do not have; it separates moving
    // with the target from also taking over its rotation.
    Task<> MoveOnto(Ref<::Engine::Transform> target, Vector3 offset, float attachTime, bool copyRotation,
                    CancellationToken token);

    Vector2 desiredRotation{};
    Vector3 mainTargetPosition{};
    Ref<::Engine::Transform> attachedTo;
    Vector3 attachOffset{};
    bool copyAttachedRotation = false;
    bool smoothFollow = false;
    // Null means there is nothing to look at. It is independent of attachedTo, so the camera can
    // have either, both or neither.
    Ref<::Engine::Transform> lookAtTarget;
};

/// The first-person camera. Where the player looks is its transform's forward axis.
class PlayerCamera : public Component, public virtual IPlayerCamera {
    // Must be set: the rotation accessors below use it without a check.
    Ref<::Engine::Transform> cameraTransform;
    Ref<::Engine::CharacterController> characterController;
    Ref<::Engine::Camera> cam;
    Ref<::Engine::Camera> itemsCamera;
    Ref<::Engine::Transform> stunedTransformStandUp;
    Ref<::Engine::Transform> stunedTransformCrouch;
    Ref<PlayerCameraMovement> playerCameraMovement;
    // Two far distances, 1000 for the normal view and 30 for the darker one. The first can be
    // replaced at run time by SetDefaultFarClipPlane.
    float defaultFarClipPlane = 1000;
    float darkerFarClipPlane = 30;
    Color darkerBackgroundColor{0, 0, 0, 1};
    Ref<ISettings> settings;

public:
    COMPONENT(PlayerCamera, Component, FIELD(cameraTransform), FIELD(characterController), FIELD(cam),
              FIELD(itemsCamera), FIELD(stunedTransformStandUp), FIELD(stunedTransformCrouch),
              FIELD(playerCameraMovement), FIELD(defaultFarClipPlane), FIELD(darkerFarClipPlane),
              FIELD(darkerBackgroundColor), SERVICE(settings));

    Ref<::Engine::Transform> Transform() const override { return cameraTransform; }
    void Free() override;
    // Writes the same flag as SetCanLook. Stops are not counted, so one SetCanLook(true) allows
    // looking again after several of them.
    void StopCameraMovement() override { canLook = false; }
    bool CanLook() const override { return canLook; }
    void SetCanLook(bool value) override { canLook = value; }
    void MoveCamera(Input::BidimensionalInput input) override;
    Ref<IPlayerCameraMovement> CameraMovement() const override { return cameraMovement; }
    void SetCameraMovement(Ref<IPlayerCameraMovement> movement) override { cameraMovement = movement; }

    Ref<::Engine::Camera> Camera() const override { return cam; }
    Vector3 GetCameraRotation() const override { return cameraTransform->EulerAngles(); }
    // Writes straight to the transform and leaves the movement's desired rotation untouched.
    void SetCameraRotation(Vector3 eulerAngles) override { cameraTransform->SetEulerAngles(eulerAngles); }
    void SetCameraRotationWithLerp(Vector3 eulerAngles, float lerpTime) override;
    void SetMainTargetPosition(Vector3 position) override;
    void StartRagDollCamera() override;
    void ShakeCameraStrong() override;
    void ShakeCameraSoft() override;
    // Answers 0 when there is no camera, so 0 has to be read as "no camera" and not as a distance.
    float CameraFarClipPlane() const override { return cam ? cam->farClipPlane : 0; }
    void SetCameraFarClipPlane(float distance) override;
    float DefaultFarClipPlane() const override { return defaultFarClipPlane; }
    // Stores the value without touching the camera: after SetDefaultFarClipPlane(500) a camera
    // drawing to 1000 still draws to 1000.
    void SetDefaultFarClipPlane(float distance) override { defaultFarClipPlane = distance; }
    void RestoreFarClipPlane() override;
    void StartCamera() override;
    void SetRenderItems(bool render) override;
    void SetStunedTransform(bool standingUp) override;

protected:
    void Start() override;

private:
    void LateUpdate() override;

    bool canLook = true;
    // What CameraMovement() answers, kept apart from playerCameraMovement above. It starts empty
    // and is not a registered field, so it has to be assigned before callers can use it.
    Ref<IPlayerCameraMovement> cameraMovement;
};

/// Makes the camera copy a scene transform while a level effect runs.
class PlayerCameraFollowTransform : public Component {
    Ref<::Engine::Transform> transformToFollow;
    Ref<IPlayer> player;

public:
    COMPONENT(PlayerCameraFollowTransform, Component, FIELD(transformToFollow), SERVICE(player),
              OPERATION(FollowTransform), OPERATION(FreeFollow));

    void FollowTransform();
    void FreeFollow();
    bool Following() const { return follow; }

private:
    void Update() override;

    // Not a registered field, so the component starts out not following.
    bool follow = false;
};

} // namespace Tolbarrows::Game::Player
