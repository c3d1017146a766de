/*
 * Moves or turns an object after a target: eased in LateUpdate, glued in FixedUpdate, or by
 * looking at it alone. The eased follower holds a home target, transformToFollow, and a current
 * one, from which LateUpdate takes its goal. The attach coroutines switch the current target and
 * offset before their tween starts and set Attached only after it, so LateUpdate sees the new
 * target while still in the old mode. Disattach brings back the home target.
 */
#include "environment/followers/followers.h"

namespace Tolbarrows::Game::Environment {

namespace {

/// A cancellation kills the tween where it is, and the wait ends normally.
Task<> AwaitTween(Tween tween, CancellationToken token) {
    // Held until the coroutine ends, so that a cancellation can reach the tween during the whole
    // wait.
    const CancellationRegistration registration = token.Register([tween] { tween.Kill(); });
    if (tween.IsActive())
        co_await tween.Finished();
}

} // namespace

// Moves the home target in its parent's space and follows it again; Attached keeps its value.
void FollowTransformSmooth::SetTransformToFollowPosition(Vector3 pos) {
    transformToFollow->SetLocalPosition(pos);
    currentTransformToFollow = transformToFollow;
}

Task<> FollowTransformSmooth::AttachToTransform(Ref<Transform> transformToAttach, Vector3 offset, float attachTime,
                                                CancellationToken cancellationToken) {
    co_await SetTransformToFollow(transformToAttach, offset, attachTime, cancellationToken);
    Attached = true;
}

// Also turns the object to the target's angles, which are read once here, together with the move.
Task<> FollowTransformSmooth::AttachToTransformAndCopy(Ref<Transform> transformToAttach, Vector3 offset,
                                                       float attachTime, CancellationToken cancellationToken) {
    currentTransformToFollow = transformToAttach;
    followOffset = offset;
    const Tween move = Tweens::Sequence()
                           .Append(Tweens::Move(&Owner(), transformToAttach->Position() + offset, attachTime))
                           .Join(Tweens::Rotate(&Owner(), transformToAttach->EulerAngles(), attachTime));
    co_await AwaitTween(move, cancellationToken);
    Attached = true;
}

Task<> FollowTransformSmooth::SetTransformToFollow(Ref<Transform> transformToAttach, Vector3 offset, float attachTime,
                                                   CancellationToken cancellationToken) {
    currentTransformToFollow = transformToAttach;
    followOffset = offset;
    const Tween move = Tweens::Move(&Owner(), transformToAttach->Position() + offset, attachTime);
    co_await AwaitTween(move, cancellationToken);
}

void FollowTransformSmooth::Disattach() {
    // followOffset stays set, but the unattached branch of LateUpdate does not read it.
    currentTransformToFollow = transformToFollow;
    Attached = false;
}

// Needs a current target, and leaves followOffset out.
void FollowTransformSmooth::JumpToTarget() {
    Owner().SetPosition(currentTransformToFollow->Position());
    Owner().LookAt(Owner().Position() + currentTransformToFollow->Forward());
}

void FollowTransformSmooth::LateUpdate() {
    if (!currentTransformToFollow)
        return;
    const Vector3 target = currentTransformToFollow->Position();
    if (!Attached) {
        Owner().SetPosition(Maths::SmoothDamp(Owner().Position(), target, velocity, smoothTime, Time::DeltaTime()));
        return;
    }
    Tweens::Rotate(&Owner(), currentTransformToFollow->EulerAngles(), smoothTime * 2);
    // A gap of 0.5 to the target itself, offset left out, eases with smoothTime; a gap of 0.2
    // passes 0 and snaps.
    const float time = glm::distance(Owner().Position(), target) > 0.3f ? smoothTime : 0;
    Owner().SetPosition(
        Maths::SmoothDamp(Owner().Position(), target + followOffset, velocity, time, Time::DeltaTime()));
}

Task<> FollowRagdoll::StartCamera() {
    Owner().LookAt(Owner().Position() + transformToFollow->Forward());
    co_await AwaitTween(Tweens::Move(&Owner(), transformToFollow->Position(), 0.1f), {});
}

void FollowRagdoll::FixedUpdate() {
    Owner().SetPositionAndRotation(transformToFollow->Position(), transformToFollow->Rotation());
}

void LookAtTransform::LateUpdate() {
    if (transformToFollow)
        Owner().LookAt(transformToFollow->Position(), Vectors::up);
}

} // namespace Tolbarrows::Game::Environment
