/*
 * Makes an enemy wander between waypoints, idle at each, and move to another location after enough
 * of them or when a noise calls it there. An arrival drives the cycle: DoOnTargetReached idles,
 * asks the virtual GetNewDestination for a place and announces it. The idle is a completion source
 * that Update completes when its time is up and EndIdle completes early. Derived patrols replace
 * only the choice of the place, some with a path provider that keeps its own position on the path.
 */
#include "ai/behaviours/patrol.h"

#include "platform/navigation/nav_mesh_agent.h"

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

void EnemyPatrolBehaviour::Awake() {
    SetMyState(State::Patrol);
    zoneDetector = Find<IZoneDetector>();
    locationChanger = Find<ILocationChanger>();
    if (locationChanger)
        locationChanger->OnStartInNewLocation.Subscribe(this, &EnemyPatrolBehaviour::OnEnterLocation);
}

// A missing waypoint announces nothing, so the destination held so far stands.
void EnemyPatrolBehaviour::Announce(const Ref<ZoneWaypointData>& waypoint) {
    if (waypoint)
        OnTargetNewPositionFound(waypoint->Position());
}

Task<> EnemyPatrolBehaviour::BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) {
    finished = false;
    changingZone = false;
    co_await EnemyBehaviour::BeginBehaviour(animator, token);
    OnBeginPatrol();
    enemyAnimator->StartWalking(false);
    OnOpenEyes();
    Announce(GetNewDestination());
    // Reset after the first pick, which has raised it, so the opening waypoint does not count
    // towards a change of zone.
    patrolZonesCounter = 0;
}

// `changingZone` records which kind of place was picked: an exit, on which DoOnTargetReached may
// leave the location, or an ordinary waypoint.
Ref<ZoneWaypointData> EnemyPatrolBehaviour::GetNewDestination() {
    if (canChangeZone) {
        ++patrolZonesCounter;
        if (ShouldChangeZone()) {
            changingZone = true;
            currentWP = zonesDataProvider->GetWaypointToEscapeFromCurrentLocation(zoneDetector);
            return currentWP;
        }
    }
    currentWP = {};
    changingZone = false;
    return zonesDataProvider->GetDestinationToPatrol(zoneDetector, Owner().Position());
}

Task<State> EnemyPatrolBehaviour::DoOnTargetReached(CancellationToken token) {
    if (changingZone && locationChanger && zonesDataProvider->IsInEscapeZone(zoneDetector, Owner().Position())) {
        enemyAnimator->StopWalking();
        co_await locationChanger->LeaveLocation(token);
        changingZone = false;
        patrolZonesCounter = 0;
    }
    // Set by a noise from another location: the walk to the exit came first, and now the enemy
    // heads for the noise itself without idling.
    if (forceNextPosition) {
        forceNextPosition = false;
        OnTargetNewPositionFound(nextPositionForced);
    } else {
        const int noisesBefore = noiseDestinations;
        co_await WaitInIdleRandomTime();
        // A noise's destination, or a finished patrol, outlives the idle that they cut short.
        if (finished || noiseDestinations != noisesBefore)
            co_return GetNextState(Transition::TargetReached);
        Announce(GetNewDestination());
    }
    enemyAnimator->StartWalking();
    co_return GetNextState(Transition::TargetReached);
}

Task<> EnemyPatrolBehaviour::WaitInIdleRandomTime() {
    OnReachPatrolWaypoint();
    enemyAnimator->StopWalking();
    tcsIdle = CompletionSource<bool>();
    // Awaited through a copy, since a later idle replaces `tcsIdle`.
    const CompletionSource<bool> idle = *tcsIdle;
    secondsIdle = Random::Range(minIdleTime, maxIdleTime);
    countdownIdle = true;
    // This wait takes no token, so only Update or EndIdle can end it. Code that must cut an idle
    // short has to call EndIdle, as the sight, noise and finish handlers do.
    co_await idle;
}

void EnemyPatrolBehaviour::Update() {
    if (!tcsIdle || tcsIdle->IsCompleted() || !countdownIdle)
        return;
    // The source completes on the update after the time has run out: with 0.01 s left, one frame
    // takes it below zero and the next one ends the idle.
    if (secondsIdle > 0) {
        secondsIdle -= Time::DeltaTime();
    } else {
        countdownIdle = false;
        tcsIdle->TrySetResult(true);
    }
}

void EnemyPatrolBehaviour::EndIdle() {
    if (tcsIdle && !tcsIdle->IsCompleted()) {
        countdownIdle = false;
        tcsIdle->TrySetResult(true);
    }
}

Task<State> EnemyPatrolBehaviour::DoOnSeePlayer(CancellationToken token) {
    EndIdle();
    return EnemyBehaviour::DoOnSeePlayer(token);
}

// `finished` is set before the idle ends, so that the waiting DoOnTargetReached finds it and
// announces no further waypoint.
void EnemyPatrolBehaviour::SetBehaviourFinished() {
    finished = true;
    EndIdle();
}

Task<State> EnemyPatrolBehaviour::DoOnHearNoise(Vector3 noisePosition, IA::Location noiseLocation, CancellationToken) {
    EndIdle();
    // A noise from SilentLocation still ends the idle and changes the state, but gives no
    // destination.
    if (noiseLocation != IA::Location::SilentLocation) {
        ++noiseDestinations;
        const float distance = glm::distance(Owner().Position(), noisePosition);
        OnPatrolHearNoise(distance);
        OnTargetNewPositionFound(noisePosition);
        if (locationChanger && locationChanger->Location() == noiseLocation) {
            OnPatrolHearNoise(distance);
            changingZone = false;
            OnTargetNewPositionFound(noisePosition);
        } else if (canChangeZone && locationChanger) {
            // The noise lies in another location, so the enemy walks to the exit first. The
            // noise's position is kept in `nextPositionForced` for the arrival there, as
            // announcing the exit replaces it as the destination.
            changingZone = true;
            locationChanger->ForceNextLocation(noiseLocation);
            forceNextPosition = true;
            nextPositionForced = noisePosition;
            currentWP = zonesDataProvider->GetWaypointToEscapeFromCurrentLocation(zoneDetector);
            Announce(currentWP);
            if (enemyAnimator)
                enemyAnimator->StartWalking();
        }
    }
    co_return GetNextState(Transition::HearNoise);
}

void EnemyPatrolBehaviour::OnEnterLocation(IA::Location location) {
    const Ref<ZoneTrigger> zone = zonesDataProvider->GetStartZoneForLocation(zoneDetector, location);
    // A location without a start zone or waypoint leaves the enemy patrolling on from where it stands.
    if (zone && zone->Waypoints().Count() > 0) {
        const Ref<ZoneWaypointData> waypoint = zone->GetRandomWaypoint();
        // Warp places the agent on the waypoint without walking. The zone is then forced, before
        // the detector is used below to choose the first patrol destination.
        if (const Ref<NavMeshAgent> agent = Find<NavMeshAgent>())
            agent->Warp(waypoint->Position());
        zoneDetector->ForceZone(zone);
    }
    changingZone = false;
    if (enemyAnimator)
        enemyAnimator->StartWalking(false);
    OnOpenEyes();
    Announce(zonesDataProvider->GetDestinationToPatrol(zoneDetector, Owner().Position()));
    patrolZonesCounter = 0;
}

// With a probability of 0.25, about one pick in four comes from the extra list. Such a pick
// bypasses the base method, so it does not count towards a change of zone.
Ref<ZoneWaypointData> EnemyMixWpAndTransformsPatrolBehaviour::GetNewDestination() {
    if (Random::Range(0.0f, 1.0f) < probToSelectOtherDestinations && otherDestinations.Count() > 0)
        return otherDestinations[Random::Range(0, otherDestinations.Count())];
    return EnemyPatrolBehaviour::GetNewDestination();
}

Ref<ZoneWaypointData> EnemyPatrolPathBehaviour::GetNewDestination() {
    if (!wpPathProvider) {
        Log::Error("AI " + Owner().Name() + " Patrol path error!");
        return {};
    }
    return wpPathProvider->GetNextWayPoint();
}

// Goes up the path and back without repeating the ends: after Reset, three waypoints give 0, 1, 2,
// 1, 0, 1. With a single waypoint the index swings between 0 and -1, and the clamp keeps it on 0.
Ref<ZoneWaypointData> WayPointsPathProvider::GetNextWayPoint() {
    if (waypointsPath.Count() == 0)
        return {};
    if (!goingBack) {
        ++currentWayPoint;
        if (currentWayPoint >= waypointsPath.Count() - 1)
            goingBack = true;
    } else {
        --currentWayPoint;
        if (currentWayPoint <= 0)
            goingBack = false;
    }
    return waypointsPath[std::clamp(currentWayPoint, 0, waypointsPath.Count() - 1)];
}

void WayPointsPathProvider::Reset() {
    // GetNextWayPoint steps before it reads, so -1 makes waypoint 0 the first one answered.
    currentWayPoint = -1;
    goingBack = false;
}

Ref<ZoneWaypointData> CycleWayPointsPathProvider::GetNextWayPoint() {
    if (waypointsPath.Count() == 0)
        return {};
    // Reads before it steps, unlike the base version: from 0, three waypoints give 0, 1, 2 and
    // then 0 again.
    const Ref<ZoneWaypointData> next = waypointsPath[currentWayPoint];
    currentWayPoint = (currentWayPoint + 1) % waypointsPath.Count();
    return next;
}

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
