#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Environment {

/// Makes its object trail a target late in each frame: eased onto the player's camera point, or, once an attach has
/// finished, onto another transform with an offset, snapping within 0.3 m. A cancelled attach still ends attached.
class FollowTransformSmooth final : public Component {
    Ref<Transform> transformToFollow;
    Ref<Transform> currentTransformToFollow;
    float smoothTime = 0.1f;
    Vector3 velocity{0};
    Vector3 followOffset{0};

public:
    bool Attached = false;

    COMPONENT(FollowTransformSmooth, Component, FIELD(transformToFollow), FIELD(smoothTime));

    float SmoothTime() const { return smoothTime; }
    void SetSmoothTime(float value) { smoothTime = value; }
    Ref<Transform> CurrentTransformToFollow() const { return currentTransformToFollow; }

    void SetTransformToFollowPosition(Vector3 pos);
    Task<> AttachToTransform(Ref<Transform> transformToAttach, Vector3 offset, float attachTime,
                             CancellationToken cancellationToken);
    Task<> AttachToTransformAndCopy(Ref<Transform> transformToAttach, Vector3 offset, float attachTime,
                                    CancellationToken cancellationToken);
    /// Follows another transform by the rules of the current state, without changing it.
    Task<> SetTransformToFollow(Ref<Transform> transformToAttach, Vector3 offset, float attachTime,
                                CancellationToken cancellationToken);
    void Disattach();
    void JumpToTarget();

private:
    void Start() override { currentTransformToFollow = transformToFollow; }
    void LateUpdate() override;
};

/// Glues its object to a ragdoll point at every physics step.
class FollowRagdoll final : public Component {
    Ref<Transform> transformToFollow;

public:
    COMPONENT(FollowRagdoll, Component, FIELD(transformToFollow));

    /// Faces as the point does and moves onto it in 0.1 s.
    Task<> StartCamera();

private:
    void FixedUpdate() override;
};

/// Keeps its object turned towards a target, with the world's up kept up.
class LookAtTransform final : public Component {
    Ref<Transform> transformToFollow;

public:
    COMPONENT(LookAtTransform, Component, FIELD(transformToFollow));

    /// An empty target stops the turning.
    void SetTransformToFollow(Ref<Transform> target) { transformToFollow = std::move(target); }

private:
    void LateUpdate() override;
};

} // namespace Tolbarrows::Game::Environment
