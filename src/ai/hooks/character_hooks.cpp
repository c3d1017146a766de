/*
 * Connects checkable events, triggers and rest events to characters' patrols, animations and
 * progress, and also turns objects. The checkable event hooks come in pairs, one for OnAchieve and
 * one for OnFail, that share their action. They differ in lifetime: destination hooks subscribe in
 * Start, progress hooks in Awake, and animation hooks on each enable, with a matching removal on
 * disable. RestingNPCAnimationPlayer keeps a step that progress calls move and the next rest
 * plays.
 */
#include "ai/hooks/character_hooks.h"

#include "platform/tween/tween.h"

namespace Tolbarrows::Game::IA::Enemy {

void ChangeNPCPatrolDestinationOnAchieveCheckableEvent::Start() {
    // The result of the lookup is used directly, so eventToCheckName has to name an event the
    // provider can return.
    checkableEventsProvider->GetCheckableEvent(eventToCheckName)
        ->OnAchieve.Subscribe(this, &ChangeNPCPatrolDestinationOnAchieveCheckableEvent::ChangeDestination);
}

void ChangeNPCPatrolDestinationOnFailCheckableEvent::Start() {
    checkableEventsProvider->GetCheckableEvent(eventToCheckName)
        ->OnFail.Subscribe(this, &ChangeNPCPatrolDestinationOnFailCheckableEvent::ChangeDestination);
}

void PlayEnemyAnimatorAnimationOnAchieveCheckableEvent::OnEnable() {
    checkableEventsProvider->GetCheckableEvent(checkableEventToCheck)
        ->OnAchieve.Subscribe(this, &PlayEnemyAnimatorAnimationOnAchieveCheckableEvent::Play);
}

// The event is looked up by name again, so checkableEventToCheck must not change while the hook is
// enabled, or the first subscription would stay behind.
void PlayEnemyAnimatorAnimationOnAchieveCheckableEvent::OnDisable() {
    checkableEventsProvider->GetCheckableEvent(checkableEventToCheck)
        ->OnAchieve.Unsubscribe(this, &PlayEnemyAnimatorAnimationOnAchieveCheckableEvent::Play);
}

void PlayEnemyAnimatorAnimationOnFailCheckableEvent::OnEnable() {
    checkableEventsProvider->GetCheckableEvent(checkableEventToCheck)
        ->OnFail.Subscribe(this, &PlayEnemyAnimatorAnimationOnFailCheckableEvent::Play);
}

void PlayEnemyAnimatorAnimationOnFailCheckableEvent::OnDisable() {
    checkableEventsProvider->GetCheckableEvent(checkableEventToCheck)
        ->OnFail.Unsubscribe(this, &PlayEnemyAnimatorAnimationOnFailCheckableEvent::Play);
}

void ProgressProgressableOnAchieveCheckableEvent::Awake() {
    // The lambda makes a virtual call, so the derived class that sets a fixed value needs only to
    // override DoProgress and inherits this subscription.
    checkableEventsProvider->GetCheckableEvent(eventToCheckName)->OnAchieve.Subscribe(this, [this] { DoProgress(); });
}

void ProgressProgressableOnAchieveCheckableEvent::DoProgress() {
    // Searched for at each event; without a progressable the event has no effect.
    if (const auto progressable = Find<Behaviour::IProgressableBehaviour>())
        progressable->Progress();
}

void ProgressProgressableOnFailCheckableEvent::Awake() {
    checkableEventsProvider->GetCheckableEvent(eventToCheckName)->OnFail.Subscribe(this, [this] { DoProgress(); });
}

void ProgressProgressableOnFailCheckableEvent::DoProgress() {
    if (const auto progressable = Find<Behaviour::IProgressableBehaviour>())
        progressable->Progress();
}

void ProgressProgressableToValueOnAnchieveCheckableEvent::DoProgress() {
    if (const auto progressable = Find<Behaviour::IProgressableBehaviour>())
        progressable->Progress(progressValue);
}

void ProgressProgressableToValueOnFailCheckableEvent::DoProgress() {
    if (const auto progressable = Find<Behaviour::IProgressableBehaviour>())
        progressable->Progress(progressValue);
}

void ChangeNPCPatrolDestinationOnTriggerEnter::OnTriggerEnter(Collider& other) {
    // The patrol comes from whatever entered, and a collider whose owner has none is ignored.
    if (const auto patrol = other.Owner().Find<Behaviour::NPCPatrolToSingleDestinationBehaviour>())
        patrol->SetWayPointDestination(newWaypoint);
}

void RestingNPCAnimationPlayer::Start() {
    if (restBehaviour)
        restBehaviour->OnStartResting.Subscribe(this, &RestingNPCAnimationPlayer::DoAnimation);
}

void RestingNPCAnimationPlayer::DoAnimation() {
    // The starting step is an editable field, so it may lie outside the list; then nothing plays.
    if (progress >= 0 && progress < animationPlayers.Count())
        animationPlayers[progress]->PlayAnimation();
}

void RestingNPCAnimationPlayer::Progress() {
    // Wraps to the first player after the last: with three, the steps run 0, 1, 2, 0. The count
    // test also prevents a division by zero.
    if (animationPlayers.Count() > 0)
        progress = (progress + 1) % animationPlayers.Count();
}

void RestingNPCAnimationPlayer::Progress(int _progressValue) {
    if (_progressValue >= 0 && _progressValue < animationPlayers.Count())
        progress = _progressValue;
}

std::string RestingNPCAnimationPlayer::Validate() const {
    return animationPlayers.Count() == 0 ? "animationPlayers needs at least one animation player" : std::string();
}

void SetAnimatorBooleanParameterOnResting::Start() {
    if (!restBehaviour)
        return;
    restBehaviour->OnStartResting.Subscribe(this, [this] { animator->SetBool(parameter, true); });
    restBehaviour->OnStopResting.Subscribe(this, [this] { animator->SetBool(parameter, false); });
}

void RotateInAxis::Update() {
    // Scaling by frame time keeps the speed independent of frame rate: at 90 degrees per second, a
    // 0.02 second frame adds 1.8 degrees.
    Owner().SetLocalRotation(Owner().LocalRotation() * Maths::AngleAxis(Time::DeltaTime() * DegreesPerSecond, Axis));
}

void RotateInAxisCustom::OnEnable() {
    const int start = Random::Range(0, 90);
    const Ref<Transform> transform = &Owner();
    // A swing left from an earlier enable would go on turning the object against the new one, so
    // it ends before the angles are set.
    Tweens::Kill(transform);
    Owner().SetEulerAngles(Axis * static_cast<float>(start));
    const Vector3 tilted = Owner().EulerAngles();
    Owner().SetEulerAngles({tilted.x, tilted.y, Random::Range(-zVariation, zVariation)});
    // The turn is added to the present rotation, so the start angle is subtracted. About the Y
    // axis without tilt, an amount of 120 and a start of 30 give a turn of 90, ending at 120.
    const Tween swing = Tweens::Rotate(transform, Axis * (RotateDegreesAmount - static_cast<float>(start)),
                                       animDuration, RotateMode::WorldAxisAdd)
                            .SetDelay(Random::Range(minDelay, maxDelay));
    // A curve without keys would hold the needle at its start.
    if (!curve.keys.empty())
        swing.SetEase(curve);
}

} // namespace Tolbarrows::Game::IA::Enemy
