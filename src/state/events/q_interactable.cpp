/*
 * Decides whether an interaction may happen and runs its effects. `QInteractable::Interact` tests
 * the switch and the conditions, then hands over to a runner that starts the effects and waits for
 * them all. The effects raise flags, play tweens, switch components or enter another interactable,
 * while a failed condition can start a different interaction through its event.
 */
#include "state/events/q_interactable.h"

namespace Tolbarrows::Data {

Task<> Interact::Run(CancellationToken token) {
    // This also ends loops: an effect that leads back to its own interactable returns here instead
    // of recursing.
    if (running)
        co_return;
    const FlagGuard busy(running);
    co_await WhenAll(RunEffects(token));
}

List<Task<>> Interact::RunEffects(CancellationToken token) {
    List<Task<>> tasks;
    // List order matters for effects that never wait: each has finished before the next one
    // starts.
    for (const Ref<IQInteractionEffect>& effect : interactionEffects)
        tasks.Add(effect->Run(token));
    return tasks;
}

Task<> QInteractable::Interact(CancellationToken token) {
    // When the switch is off the conditions are not evaluated, so none of them announces a
    // failure.
    if (!canInteract || !CheckConditions())
        co_return;
    // The local share keeps the runner alive across the wait, even if `interact` is replaced
    // meanwhile.
    const Shared<::Tolbarrows::Data::Interact> runner = interact;
    co_await runner->Run(token);
}

bool QInteractable::CheckConditions() {
    // An empty list passes. Conditions after the first failure are not run and so announce
    // nothing.
    for (const Ref<QCheckCondition>& condition : checkConditions)
        if (!condition->Run())
            return false;
    return true;
}

void QInteractable::BuildInteract() {
    interact = MakeShared<::Tolbarrows::Data::Interact>(FindAll<IQInteractionEffect>());
}

bool QCheckCondition::Run() {
    // The inequality flips the answer when inverted: a check that gives true with
    // `invertCondition` set yields false and counts as a failure.
    const bool result = Check() != invertCondition;
    if (!result)
        OnConditionFails();
    return result;
}

void InteractQInteractableOnConditionFails::Start() {
    condition = Owner().Require<QCheckCondition>();
    condition->OnConditionFails.Subscribe(this, &InteractQInteractableOnConditionFails::HandleConditionFails);
}

void InteractQInteractableOnConditionFails::HandleConditionFails() {
    Detach(qInteractable->Interact(ctp->GetToken()));
}

bool CheckRotation::Check() {
    const Quaternion a = transformToCheck->Rotation();
    const Quaternion b = desiredRotation->Rotation();
    // For unit quaternions this dot product is the cosine of half the angle between them, so the
    // threshold lets through a difference of about 0.16 degrees.
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w > 0.999999f;
}

Task<> AchieveEvent::Run(CancellationToken) {
    // Without `once`, subscribers are notified again even if the flag is already achieved.
    provider->GetQEvent(eventID)->Achieve(false);
    co_return;
}

Task<> FailEvent::Run(CancellationToken) {
    provider->GetQEvent(eventID)->Fail(false);
    co_return;
}

Task<> AnimateDoor::Run(CancellationToken token) {
    doorCollider->EnableComponent(false);
    // The move is joined to the turn, not appended, so at 0.5 seconds the whole sequence takes 0.5
    // and not 1.
    const Tween sequence = Tweens::Sequence()
                               .Append(Tweens::Rotate(doorTransform, finalTransform->EulerAngles(), animationSeconds,
                                                      RotateMode::Shortest))
                               .Join(Tweens::Move(doorTransform, finalTransform->Position(), animationSeconds))
                               .SetEase(animationCurve);
    co_await AwaitAsync(sequence, token);
    doorCollider->EnableComponent(true);
}

Task<> RotateTransform::Run(CancellationToken token) {
    const Tween rotation =
        Tweens::Rotate(transformToRotate, finalRotation->EulerAngles(), animationSeconds, RotateMode::Shortest)
            .SetEase(animationCurve);
    co_await AwaitAsync(rotation, token);
}

Task<> DebugLog::Run(CancellationToken) {
    Log::Info(log);
    co_return;
}

Task<> DisableCollider::Run(CancellationToken) {
    colliderToDisable->EnableComponent(false);
    co_return;
}

Task<> DisableQInteractable::Run(CancellationToken) {
    // The switch is read only when an interaction begins, so one already running continues.
    qInteractable->Disable();
    co_return;
}

Task<> EnableQInteractable::Run(CancellationToken) {
    qInteractable->Enable();
    co_return;
}

Task<> InteractQInteractable::Run(CancellationToken token) {
    // If the other interactable is off, busy or fails a condition, this returns early and the
    // effect counts as done.
    co_await qInteractable->Interact(token);
}

} // namespace Tolbarrows::Data
