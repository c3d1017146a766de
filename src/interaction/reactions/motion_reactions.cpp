/*
 * Runs the reactions that move, turn, shake, push or switch scene objects, colliders, navigation
 * parts and animators when something is used. Reactions that await their tween, delay or animation
 * last as long as it does; the others do their work and return a finished task at once. Several
 * look up a missing component on their own object at first use and keep it in the field for later
 * runs. Only the camera animation uses its cancellation token, so cancelling does not stop the
 * tweens or the delay here.
 */
#include "interaction/reactions/motion_reactions.h"
#include "app/api/cancellation.h"
#include "interaction/items/collisions.h"
#include "interaction/selection/selectable.h"

namespace Tolbarrows::Game::Interaction {
namespace {

// The engine's vector normalising: too short a vector has no direction.
Vector3 Direction(Vector3 vector) {
    // Normalising a zero vector would divide by zero and spread NaN into the body, so it gives
    // zero force instead. A customForce of (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8); with
    // a forceMultiplier of 10 the push is (0, 6, 8).
    return glm::length(vector) > 0.00001f ? glm::normalize(vector) : Vector3(0);
}

} // namespace

Task<> AddForceOnInteract::DoOnInteract(CancellationToken) {
    if (!rb)
        rb = Find<Rigidbody>();
    if (!rb)
        return {};
    // A kinematic body ignores forces, so this must come before AddForce. The body stays under
    // physics afterwards.
    if (rb->IsKinematic())
        rb->SetKinematic(false);
    const Vector3 direction = useCustomForce ? Direction(customForce) : player->PlayerCamera()->Transform()->Forward();
    const Vector3 force = direction * forceMultiplier;
    const Vector3 torque = Direction(customTorqueForce) * forceMultiplier;
    // The rotation is read once, before either call, so force and torque are turned by the same
    // pose.
    const Quaternion bodyRotation = rb->Owner().Rotation();
    rb->AddForce(relativeForce ? bodyRotation * force : force, forceMode);
    rb->AddTorque(relativeTorque ? bodyRotation * torque : torque, forceMode);
    if (ignoreCollisionOfCharacters) {
        const Layer ignoring = Layer::Named("IgnoreCharacters");
        rb->Owner().SetLayer(ignoring);
        // Setting a layer on an object does not reach its children, so each collider's object gets
        // it too: those the Selectable lists, or without one, every collider found below the body.
        if (const Ref<Selectable> selectable = rb->Owner().Find<Selectable>()) {
            for (const Ref<Collider>& collider : selectable->Collider())
                collider->Owner().SetLayer(ignoring);
        } else
            for (const Ref<Collider>& collider : rb->Owner().FindAllInChildren<Collider>())
                collider->Owner().SetLayer(ignoring);
    }
    return {};
}

Task<> AddRotationToObjectOnInteract::DoOnInteract(CancellationToken) {
    // Without this, a turn started halfway through another would add to a half-finished pose. With
    // an addRotation of 90 degrees, a second use at 30 degrees first jumps to 90 and then ends at
    // 180, not 120.
    Tweens::Kill(objectToMoveTransform, true);
    Tweens::LocalRotate(objectToMoveTransform, addRotation, animDuration, RotateMode::LocalAxisAdd);
    return {};
}

Task<> RotateOnInteract::DoOnInteract(CancellationToken) {
    const Tween sequence = Tweens::Sequence().Append(
        Tweens::LocalRotate(transformToRotate, finalRotation, animDuration).SetEase(rotateCurve));
    co_await AwaitAsync(sequence);
}

Task<> MoveObjectOnInteract::DoOnInteract(CancellationToken) {
    // The body is looked up on this reaction's own object, which need not be the object that
    // moves.
    if (!rb)
        rb = Find<Rigidbody>();
    if (rb)
        rb->SetKinematic(false);
    const Ref<Transform> moved = objectToMoveTransform;
    const Tween turn = localMovement ? Tweens::LocalRotate(moved, finalRotation, animDuration)
                                     : Tweens::Rotate(moved, finalRotation, animDuration);
    const Tween move = localMovement ? Tweens::LocalMove(moved, finalPosition, animDuration)
                                     : Tweens::Move(moved, finalPosition, animDuration);
    // Join starts the move together with the turn appended just before it, and both take
    // animDuration, so the sequence lasts that long and not twice as long. Each part keeps its own
    // curve.
    const Tween sequence = Tweens::Sequence().Append(turn.SetEase(rotateCurve)).Join(move.SetEase(movementCurve));
    co_await AwaitAsync(sequence);
}

Task<> DoShakeRotationOnInteract::DoOnInteract(CancellationToken) {
    co_await AwaitAsync(Tweens::ShakeRotation(transformToShake, strength, duration, vibrato, fadeOut, randomness));
}

Task<> DisableColliderOnInteract::DoOnInteract(CancellationToken) {
    collider->EnableComponent(false);
    return {};
}

Task<> EnableColliderOnInteract::DoOnInteract(CancellationToken) {
    collider->EnableComponent(true);
    return {};
}

Task<> EnableCollisionDetectionOnInteract::DoOnInteract(CancellationToken) {
    co_await timeAdapter->Delay(TimeSpan(detectCollisionsDelay));
    // Collisionable is looked up only after the delay, so it has to be on the object at that
    // moment.
    Owner().Require<Collisionable>()->SetFireEventsEnabled(true);
}

Task<> EnablePhysicsOnInteract::DoOnInteract(CancellationToken) {
    if (!rb)
        rb = Find<Rigidbody>();
    if (rb)
        rb->SetKinematic(false);
    return {};
}

Task<> DisableNavmeshObstacleOnInteract::DoOnInteract(CancellationToken) {
    if (!obstacle)
        obstacle = Find<NavMeshObstacle>();
    if (obstacle)
        obstacle->EnableComponent(false);
    return {};
}

Task<> EnableNavmeshObstacleOnInteract::DoOnInteract(CancellationToken) {
    if (!obstacle)
        obstacle = Find<NavMeshObstacle>();
    if (obstacle)
        obstacle->EnableComponent(true);
    return {};
}

Task<> ActivateNavMeshLinkOnInteract::DoOnInteract(CancellationToken) {
    if (!navmeshLink)
        return {};
    // With an areaValue of 3, a link in area 3 becomes not walkable and the next use sets it to 3
    // again. A link in any other area is set to 3 first, whatever the flag says.
    if (desactivateIfActivated && navmeshLink->Area() == areaValue)
        navmeshLink->SetArea(Areas::notWalkable);
    else
        navmeshLink->SetArea(areaValue);
    return {};
}

Task<> EnableConnectorOnInteract::DoOnInteract(CancellationToken) {
    if (done && doOnce)
        return {};
    if (!connector->connectorEnabled)
        connector->connectorEnabled = true;
    else if (disactiveIfActived)
        connector->connectorEnabled = false;
    // The use counts as done even when it changed nothing, as with a connector that was already
    // enabled and disactiveIfActived off. With doOnce off, repeated uses switch the connector back
    // and forth if disactiveIfActived is on.
    done = true;
    return {};
}

Task<> UpdateZoneTriggerOnInteract::DoOnInteract(CancellationToken) {
    zoneTrigger->UpdateWps();
    return {};
}

Task<> AnimatorFloatParameterOnInteract::DoOnInteract(CancellationToken) {
    animator->SetFloat(parameterName, parameterValue);
    return {};
}

void AnimatorParameterOnInteract::OnEnable() {
    HandleEnable();
}

void AnimatorParameterOnInteract::HandleEnable() {
    animator->SetBool(parameterName, parameterValueController);
}

void AnimatorParameterOnInteract::Start() {
    // OnEnable runs before Start, so the first enabling has already written the field's initial
    // false. With parameterValue true this stores false, and enablings go on writing false until a
    // use stores true.
    parameterValueController = !parameterValue;
}

Task<> AnimatorParameterOnInteract::DoOnInteract(CancellationToken) {
    animator->SetBool(parameterName, parameterValue);
    parameterValueController = parameterValue;
    return {};
}

Task<> AnimatorRandomFloatParameterOnInteract::DoOnInteract(CancellationToken) {
    // The whole-number draw leaves out its upper bound, hence the added 1: a maximum of 3 draws
    // from 0 to 3. The cast cuts off fractions, so 2.7 draws 0, 1 or 2.
    const float value = convertToInt ? static_cast<float>(Random::Range(0, static_cast<int>(parameterMaxValue) + 1))
                                     : Random::Range(0.0f, parameterMaxValue);
    animator->SetFloat(parameterName, value);
    return {};
}

Task<> AnimateCameraOnInteract::DoOnInteract(CancellationToken token) {
    const Ref<IInteractable> interactable = Owner().Require<IInteractable>();
    const Ref<Player::IPlayAnimation> animation = animationDummy;
    // Thrown before anything is switched off, so there is nothing to restore.
    if (!animation)
        throw std::runtime_error(Owner().Path() + " has no animation to play");
    // The guard below holds its own copies of this list and of the interactable, so it does not
    // depend on this component still existing when the animation ends.
    const List<Ref<Collider>> colliders = collidersToAvoid;
    for (const Ref<Collider>& collider : colliders)
        collider->EnableComponent(false);
    interactable->SetEnabled(false);
    // A failed or cancelled animation must not leave the object unusable or the colliders off.
    const ScopeGuard restore([interactable, colliders] {
        if (interactable)
            interactable->SetEnabled(true);
        for (const Ref<Collider>& collider : colliders)
            if (collider)
                collider->EnableComponent(true);
    });
    co_await animation->Play(token);
}

} // namespace Tolbarrows::Game::Interaction
