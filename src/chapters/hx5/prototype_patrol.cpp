// The laundry prototype's patrol with its alarm, its load, and the volumes that stage machines alone.

#include "chapters/hx5/prototype_patrol.h"

#include "platform/audio/audio.h"

namespace HX5::Game::IA::Enemy::Abilities {

void VXPrototypeObjectsAnimationManager::TakeTrash() {
    for (const Ref<SceneObject>& piece : trash)
        if (piece)
            piece->SetActive(true);
}

Task<> VXPrototypeObjectsAnimationManager::ThrowTrashPieces() {
    // The loop waits between pieces, so it walks a copy that later changes to the list cannot
    // disturb.
    const List<Ref<SceneObject>> pieces = trash;
    for (const Ref<SceneObject>& piece : pieces) {
        if (!piece)
            continue;
        piece->SetActive(false);
        // Empty entries are skipped without a wait. Three pieces vanish at about 0, 200 and 400
        // ms, and the task completes at about 600 ms.
        co_await timeAdapter->Delay(200);
    }
}

void VXMechDoAnimationOnTriggerEnter::HandleTriggerEnter(Collider& other) {
    // Colliders whose owner has no IVXMech are ignored, so other objects entering the volume do
    // not start the animation.
    if (other.Owner().Find<IVXMech>())
        EnemyDoAnimationOnTriggerEnter::HandleTriggerEnter(other);
}

} // namespace HX5::Game::IA::Enemy::Abilities

namespace HX5::Game::IA::Enemy::Behaviour {

// The walker's position takes precedence; the owner's own position serves when there is no
// animator or no walker.
Vector3 VXPrototypePatrolBehaviour::Position() const {
    if (enemyAnimator)
        if (const Ref<IEnemyWalker> walker = enemyAnimator->EnemyWalker())
            return walker->Position();
    return Owner().Position();
}

Task<> VXPrototypePatrolBehaviour::BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) {
    // A sighting left open by an earlier life would make DoOnSeePlayer return early, so the flag
    // is cleared before the patrol starts.
    seeingPlayer = false;
    co_await EnemyBehaviour::BeginBehaviour(animator, token);
    OnBeginPatrol();
    enemyAnimator->StartWalking(false);
    OnOpenEyes();
    if (transformToAnim1)
        OnTargetNewPositionFound(transformToAnim1->Position());
}

Task<State> VXPrototypePatrolBehaviour::DoOnTargetReached(CancellationToken) {
    // Anything not within 1 unit of the first place counts as the second: at a distance of 0.9 the
    // first animation plays, at 1.0 the second. Each branch then sends the patrol to the other
    // place, taking trash at the first and throwing it at the second.
    const bool atFirst = transformToAnim1 && glm::distance(Position(), transformToAnim1->Position()) < 1;
    if (atFirst) {
        co_await enemyAnimator->StopAtTransformAndPlayCustomAnimation(transformToAnim1, anim1, true, 0);
        OnReachPatrolWaypoint();
        if (transformToAnim2)
            OnTargetNewPositionFound(transformToAnim2->Position());
        if (objectsAnimationManager)
            objectsAnimationManager->TakeTrash();
    } else {
        co_await enemyAnimator->StopAtTransformAndPlayCustomAnimation(transformToAnim2, anim2, true, 0);
        OnReachPatrolWaypoint();
        if (transformToAnim1)
            OnTargetNewPositionFound(transformToAnim1->Position());
        if (objectsAnimationManager)
            objectsAnimationManager->ThrowTrash();
    }
    co_return GetNextState(Transition::TargetReached);
}

Task<State> VXPrototypePatrolBehaviour::DoOnSeePlayer(CancellationToken token) {
    const State answer = GetNextState(Transition::SeePlayer);
    // A sighting during the reaction gets the same next state at once, without a second alarm or a
    // second wait.
    if (seeingPlayer)
        co_return answer;
    seeingPlayer = true;
    co_await enemyAnimator->SeePlayerReaction(token);
    enemyAnimator->StopWalking();
    // The alarm runs detached, beside the delay that sets its length; StopAlarm ends it.
    Detach(DoAlarm(token));
    try {
        co_await timeAdapter->Delay(TimeSpan(seePlayerReactionTime), token);
    } catch (...) {
        // A life that ends during the alarm leaves it quiet and ready for the next sighting.
        StopAlarm();
        seeingPlayer = false;
        throw;
    }
    StopAlarm();
    enemyAnimator->StartWalking(false);
    seeingPlayer = false;
    co_return answer;
}

void VXPrototypePatrolBehaviour::ShowCheeks(bool alarm) {
    if (cheeks)
        cheeks->SetActive(!alarm);
    if (alarmCheeks)
        alarmCheeks->SetActive(alarm);
}

Task<> VXPrototypePatrolBehaviour::DoAlarm(CancellationToken token) {
    if (doAlarm)
        co_return;
    // The flag is set before the test for a running loop, since that loop reads it to decide
    // whether to go on. Stopped 100 ms into a flash and sounded again at 150 ms, the old loop
    // finds it true at its next check and no second loop starts.
    doAlarm = true;
    // An alarm stopped and sounded again within a flash goes on in the loop that still runs.
    if (alarmLooping)
        co_return;
    alarmLooping = true;
    Shared<IAudioResult> sound = audioProvider->Play3DSoundFollowingTransform(alarmAudioName, Owner());
    const auto playing = [&sound] { return sound && sound->ActingVariation(); };
    try {
        while (doAlarm) {
            ShowCheeks(true);
            // The sound is tested once per flash of 400 ms and started again if it has ended or
            // was stopped.
            if (!playing())
                sound = audioProvider->Play3DSoundFollowingTransform(alarmAudioName, Owner());
            co_await timeAdapter->Delay(200, token);
            ShowCheeks(false);
            co_await timeAdapter->Delay(200, token);
        }
    } catch (...) {
        // Both flags are cleared on cancellation; a loop flag left set would make every later
        // alarm return without flashing.
        ShowCheeks(false);
        doAlarm = false;
        alarmLooping = false;
        throw;
    }
    alarmLooping = false;
}

// The sound is stopped at once, while the loop finishes its current flash and so leaves the normal
// cheeks showing.
void VXPrototypePatrolBehaviour::StopAlarm() {
    doAlarm = false;
    audioProvider->Stop3DSoundOfTransform(alarmAudioName, Owner());
}

} // namespace HX5::Game::IA::Enemy::Behaviour
