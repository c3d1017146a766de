/*
 * Drives patrols as a loop of walk, arrival, idle wait and next walk. BeginBehaviour starts the
 * first walk; each arrival event detaches a wait, which picks a new destination only if the
 * behaviour is still current. Subclasses differ in the choice: a random point, a random waypoint
 * of a random zone, or the front of a list of headings. That last kind must be armed before it
 * begins, and it learns of its end from the walker's stop signal, not from the arrival event.
 */
#include "cutscenes/characters/patrols.h"

namespace Tolbarrows::Game::Character::Behaviour {

void CharacterPatrol::BeginBehaviour() {
    // Initialize may begin a current patrol again. The flag keeps the arrival listener single,
    // while a new destination is still picked each time.
    if (!subscribed) {
        onWalkerArriveToDestinationEvent->OnAchieve.Subscribe(this, &CharacterPatrol::HandleArrival);
        subscribed = true;
    }
    WalkToNewDestination();
}

void CharacterPatrol::EndBehaviour() {
    onWalkerArriveToDestinationEvent->OnAchieve.Unsubscribe(this, &CharacterPatrol::HandleArrival);
    subscribed = false;
}

void CharacterPatrol::HandleArrival(std::string) {
    Detach(IdleThenWalkOn());
}

Task<> CharacterPatrol::IdleThenWalkOn() {
    co_await timeAdapter->Delay(TimeSpan(idleTimeAfterReachDestination), ctProvider->GetToken());
    // Checked after the wait because ending the behaviour does not cancel a wait already running,
    // and the object may be gone by then.
    if (patrol && !IsDestroyed() && isCurrentCharacterBehaviour)
        WalkToNewDestination();
}

// Keeps the redraw loop finite. With points A, A, B and A as the previous one it returns true
// because of B; with A, A it returns false, a case that a test of the count alone would miss.
bool CharacterPatrolByTransforms::HasOtherThanPrevious() const {
    for (const Ref<::Engine::Transform>& point : transformsToWalk)
        if (point != previousTransformToWalk)
            return true;
    return false;
}

void CharacterPatrolByTransforms::WalkToNewDestination() {
    if (transformsToWalk.Empty())
        return;
    Ref<::Engine::Transform> next = transformsToWalk[Random::Range(0, transformsToWalk.Count())];
    // With one distinct point there is nothing else to draw: it walks there again.
    if (previousTransformToWalk && HasOtherThanPrevious())
        while (next == previousTransformToWalk)
            next = transformsToWalk[Random::Range(0, transformsToWalk.Count())];
    previousTransformToWalk = next;
    characterWalkerNavigation->WalkTo(next->Position());
}

std::string CharacterPatrolByTransforms::Validate() const {
    if (transformsToWalk.Empty())
        return "transformsToWalk needs at least one point";
    return {};
}

void CharacterPatrolByZones::WalkToNewDestination() {
    if (zones.Empty())
        return;
    const Ref<IA::ZoneWaypointData> waypoint = zones[Random::Range(0, zones.Count())]->GetRandomWaypoint();
    if (characterWalkerNavigation)
        characterWalkerNavigation->WalkTo(waypoint->Position());
}

std::string CharacterPatrolByZones::Validate() const {
    if (zones.Empty())
        return "zones needs at least one zone";
    return {};
}

void CharacterPatrolByDirections::Awake() {
    if (characterWalkerDirectionNavigation)
        characterWalkerDirectionNavigation->OnWalkerStopped.Subscribe(
            this, &CharacterPatrolByDirections::HandleWalkerStopped);
    // Only stores the configured route, replacing one handed over earlier. The available list
    // stays empty, so a patrol begun now walks nowhere until armed.
    InitializeDirections(directions);
}

void CharacterPatrolByDirections::InitializeDirections(List<Vector3> route) {
    storedDirections = std::move(route);
}

void CharacterPatrolByDirections::InitializeDirections() {
    // A copy, so the stored route stays whole for the next arming and its length can tell a fresh
    // route from a started one.
    availableDirections = storedDirections;
}

void CharacterPatrolByDirections::WalkToNewDestination() {
    if (!characterWalkerDirectionNavigation || availableDirections.Empty())
        return;
    // Every heading but the first of a freshly armed route waits before it.
    const bool makePauseAtStart = availableDirections.Count() < storedDirections.Count();
    // For a route of three the available counts are 3, 2, 1 against 3 stored, so the pause flag is
    // false, true, true.
    Detach(characterWalkerDirectionNavigation->StartWalk(availableDirections[0], makePauseAtStart));
    availableDirections.RemoveAt(0);
}

void CharacterPatrolByDirections::HandleWalkerStopped() {
    // Headings leave the list when their walk starts, so it is already empty during the last walk,
    // and the stop of that walk raises the end event.
    if (availableDirections.Empty())
        OnEndFollowDirections->AchieveEvent();
}

void InitializeCharacterPatrolByDirectionsOnEnable::OnEnable() {
    if (characterPatrolByDirections)
        characterPatrolByDirections->InitializeDirections();
}

Task<> InitializeCharacterPatrolByDirectionsOnInteract::DoOnInteract(CancellationToken) {
    // Refills the list without starting a walk; the first heading is taken when the patrol next
    // picks a destination.
    if (characterPatrolByDirections)
        characterPatrolByDirections->InitializeDirections();
    co_return;
}

} // namespace Tolbarrows::Game::Character::Behaviour
