/*
 * Gives non-hostile characters their ways of walking, resting, following and being startled, and
 * steers one of them through a list of places. The behaviours announce destinations and answer the
 * next state through GetNextState. NPCDestinationsManager works from outside: progress flags
 * choose an entry, whose transform goes to the character's IDestinationSettable. In
 * NPCGoToCheckLocationBehaviour that transform is only stored, and the walk to it begins at the
 * next arrival.
 */
#include "ai/behaviours/npc.h"

#include "ai/behaviours/rest.h"
#include "platform/animation/animation_clip.h"
#include "platform/physics/character_controller.h"
#include "platform/tween/tween.h"

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

Task<> NPCGoToCheckLocationBehaviour::BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) {
    co_await EnemyBehaviour::BeginBehaviour(animator, token);
    enemyAnimator->StartWalking(false);
    OnOpenEyes();
}

// A call made while a reaction plays returns at once, so a second sighting goes on to its state
// change without waiting for the first reaction to end.
Task<> NPCGoToCheckLocationBehaviour::GetScared(CancellationToken token) {
    if (gettingScared)
        co_return;
    gettingScared = true;
    ScopeGuard done([this] { gettingScared = false; });
    co_await enemyAnimator->SeePlayerReaction(token);
}

Task<State> NPCGoToCheckLocationBehaviour::DoOnTargetReached(CancellationToken) {
    // The transform's position is read at arrival, so a place that has moved since it was set is
    // found where it is now. It is kept afterwards, and later arrivals announce it again until
    // another is set.
    if (nextDestination) {
        OnTargetNewPositionFound(nextDestination->Position());
        OnOpenEyes();
    }
    co_return GetNextState(Transition::TargetReached);
}

Task<State> NPCGoToCheckLocationBehaviour::DoOnSeePlayer(CancellationToken token) {
    // Shut before the reaction, so the eyes are closed while it plays; the next begin opens them
    // again.
    OnCloseEyes();
    co_await GetScared(token);
    co_return GetNextState(Transition::SeePlayer);
}

Task<> NPCRestBehaviour::BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) {
    co_await EnemyBehaviour::BeginBehaviour(animator, token);
    enemyAnimator->Rest();
    OnOpenEyes();
}

Task<State> NPCRestBehaviour::DoOnSeePlayer(CancellationToken) {
    OnCloseEyes();
    co_await enemyAnimator->StopAtTransformAndPlayCustomAnimation(Ref<Transform>(Owner()), scareRestingClips, true, 0);
    noiseManager->AddNoise(Owner().Position(), NoiseIntensity::Alarm);
    co_return GetNextState(Transition::SeePlayer);
}

Task<> NPCRestInteractableBehaviour::BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) {
    co_await EnemyBehaviour::BeginBehaviour(animator, token);
    OnStartResting();
    OnCloseEyes();
}

// Replaces the base chase's begin instead of extending it: no see-player reaction is played, and
// the target comes from the player service. Without that service the target is null, and the
// follow loop asks `seeTarget` for one.
Task<> NPCFollowPlayerBehaviour::BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) {
    enemyAnimator = std::move(animator);
    target = player ? player->TargetBehaviour() : nullptr;
    OnOpenEyes();
    enemyAnimator->StartWalking(true);
    // Must come before the eye-opening loop, whose condition is the flag that this call sets; in
    // the other order that loop would end at once.
    Detach(StartFollowingPlayer(token));
    Detach(OpenEyesEachSeconds(1.5f, token));
    OnStartFollowingPlayer();
    co_return;
}

Task<> NPCFollowPlayerBehaviour::OpenEyesEachSeconds(float seconds, CancellationToken token) {
    // A cancelled wait ends at once, so the loop ends with the token rather than spin.
    while (FollowingPlayer() && !token.IsCancelled()) {
        co_await timeAdapter->Delay(TimeSpan(seconds), token);
        if (token.IsCancelled())
            break;
        OnOpenEyes();
    }
}

// Unlike the base chase's handler, this leaves `updatingPlayerPosition` set, so the follow loop
// carries on after an arrival.
Task<State> NPCFollowPlayerBehaviour::DoOnTargetReached(CancellationToken token) {
    enemyAnimator->StopWalking();
    co_await timeAdapter->Delay(1500, token);
    OnOpenEyes();
    co_return GetNextState(Transition::TargetReached);
}

Task<State> NPCFollowPlayerBehaviour::DoOnSeePlayer(CancellationToken token) {
    const Ref<IPlayerMovement> movement = player ? player->PlayerMovement() : nullptr;
    const Ref<IEnemyWalker> walker = enemyAnimator ? enemyAnimator->EnemyWalker() : nullptr;
    // Starts the run only for a player more than 1.5 away: at 2 the character sets off, at 1 it is
    // left as it is.
    if (movement && movement->CharacterController() && walker &&
        glm::distance(movement->CharacterController()->Owner().Position(), walker->Position()) > 1.5f)
        enemyAnimator->StartWalking(true);
    return EnemyFollowPlayerBehaviour::DoOnSeePlayer(token);
}

// The noise changes the state only; its position is not taken as a destination.
Task<State> NPCFollowPlayerBehaviour::DoOnHearNoise(Vector3, IA::Location, CancellationToken) {
    co_return GetNextState(Transition::HearNoise);
}

// Announces the place once in place of the base's loop. `updatingPlayerPosition` is never set
// here, so FollowingPlayer() stays false for this character.
Task<> NPCFollowTransformBehaviour::StartFollowingPlayer(CancellationToken) {
    if (transformToFollow)
        OnTargetNewPositionFound(transformToFollow->Position());
    co_return;
}

Task<State> NPCFollowTransformBehaviour::DoOnTargetReached(CancellationToken) {
    enemyAnimator->StopWalking();
    // The turn of 0.8 s is not awaited; the next state is answered while it still runs.
    if (transformToFollow)
        Tweens::Rotate(Ref<Transform>(Owner()), transformToFollow->Rotation(), 0.8f);
    co_return GetNextState(Transition::TargetReached);
}

Task<State> NPCFollowTransformBehaviour::DoOnHearNoise(Vector3, IA::Location, CancellationToken) {
    co_return GetNextState(Transition::HearNoise);
}

// Draws a zone first and leaves the waypoint to it, so a zone's chance does not grow with the
// number of its waypoints. The index relies on Range leaving out its upper bound.
Ref<ZoneWaypointData> PatrolToSelectFromListDestination::GetNewDestination() {
    if (zones.Count() == 0)
        return {};
    return zones[Random::Range(0, zones.Count())]->GetRandomWaypoint();
}

// Disables the places and then enables the first one. Nothing is sent to the character yet; that
// waits for an achieved flag or a call of GoToNextDestination.
void NPCDestinationsManager::Awake() {
    npcDestinationSettable = Find<IDestinationSettable>();
    for (const DestinationCheckableEvents& entry : destinationsWithEventsToCheck) {
        for (const std::string& name : entry.events)
            checkableEventsProvider->GetCheckableEvent(name)->OnAchieve.Subscribe(
                this, &NPCDestinationsManager::OnAchieveEvent);
        if (entry.destination)
            entry.destination->SetActive(false);
    }
    nextDestinationEvents = 0;
    if (destinationsWithEventsToCheck.Count() > 0 && destinationsWithEventsToCheck[0].destination)
        destinationsWithEventsToCheck[0].destination->SetActive(true);
}

// An entry without events counts as achieved.
bool NPCDestinationsManager::AllAchieved(const DestinationCheckableEvents& entry) {
    return !entry.events.Any(
        [&](const std::string& name) { return !checkableEventsProvider->GetCheckableEvent(name)->Achieved(); });
}

void NPCDestinationsManager::Send(const DestinationCheckableEvents& entry) {
    if (entry.destination)
        entry.destination->SetActive(true);
    if (npcDestinationSettable)
        npcDestinationSettable->SetNextDestination(entry.destination);
}

// Walks the list from the start until an entry has a flag missing, and sends the last complete
// entry before it. With the first two of three complete, the second is sent; with the first
// incomplete, the index is still 0 and the first is sent. Places passed on the way are disabled,
// and Send enables the chosen one again.
void NPCDestinationsManager::OnAchieveEvent() {
    nextDestinationEvents = 0;
    for (int index = 0; index < destinationsWithEventsToCheck.Count(); ++index) {
        const DestinationCheckableEvents& entry = destinationsWithEventsToCheck[index];
        if (entry.destination)
            entry.destination->SetActive(false);
        if (!AllAchieved(entry)) {
            Send(destinationsWithEventsToCheck[nextDestinationEvents]);
            return;
        }
        nextDestinationEvents = index;
    }
    if (destinationsWithEventsToCheck.Count() == 0)
        return;
    Send(destinationsWithEventsToCheck[nextDestinationEvents]);
    for (const DestinationCheckableEvents& entry : destinationsWithEventsToCheck)
        for (const std::string& name : entry.events)
            checkableEventsProvider->GetCheckableEvent(name)->Fail();
}

void NPCDestinationsManager::GoToNextDestination() {
    if (!destinationsWithEventsToCheck.HasIndex(nextDestinationEvents))
        return;
    // Picked before the flags are achieved, because OnAchieveEvent may move
    // `nextDestinationEvents` in the meantime. The call at the end still sends this entry's place.
    const DestinationCheckableEvents entry = destinationsWithEventsToCheck[nextDestinationEvents];
    for (const std::string& name : entry.events)
        checkableEventsProvider->GetCheckableEvent(name)->Achieve();
    if (npcDestinationSettable)
        npcDestinationSettable->SetNextDestination(entry.destination);
}

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
