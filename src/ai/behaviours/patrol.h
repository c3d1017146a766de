#pragma once

#include "ai/api/enemy_behaviour.h"
#include "ai/zones/zones.h"

#include <optional>

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

/// Walks from waypoint to waypoint of the zone graph and idles at each. With `canChangeZone` it leaves its location
/// after a number of waypoints, or toward a noise in another location.
class EnemyPatrolBehaviour : public EnemyBehaviour, public virtual IEnemyPatrolBehaviour {
protected:
    bool canChangeZone = false;
    float minIdleTime = 2;
    float maxIdleTime = 10;
    int patrolZonesCounterMax = 7;
    Ref<IZonesDataProvider> zonesDataProvider;

public:
    COMPONENT(EnemyPatrolBehaviour, EnemyBehaviour, FIELD(canChangeZone), FIELD(minIdleTime), FIELD(maxIdleTime),
              FIELD(patrolZonesCounterMax), SERVICE(zonesDataProvider));

    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;
    Task<State> DoOnTargetReached(CancellationToken token) override;
    Task<State> DoOnSeePlayer(CancellationToken token) override;
    Task<State> DoOnHearNoise(Vector3 noisePosition, IA::Location noiseLocation, CancellationToken token) override;
    void SetBehaviourFinished() override;
    virtual Ref<ZoneWaypointData> GetNewDestination();

    bool ChangingZone() const { return changingZone; }
    int PatrolZonesCounter() const { return patrolZonesCounter; }

protected:
    void Awake() override;
    void Update() override;

    Ref<IZoneDetector> zoneDetector;
    Ref<ILocationChanger> locationChanger;
    int patrolZonesCounter = 0;
    bool changingZone = false;
    bool forceNextPosition = false;
    Vector3 nextPositionForced{};
    Ref<ZoneWaypointData> currentWP;

private:
    bool ShouldChangeZone() const { return patrolZonesCounter > patrolZonesCounterMax; }
    Task<> WaitInIdleRandomTime();
    void EndIdle();
    void OnEnterLocation(IA::Location location);
    void Announce(const Ref<ZoneWaypointData>& waypoint);

    std::optional<CompletionSource<bool>> tcsIdle;
    bool countdownIdle = false;
    float secondsIdle = 0;
    bool finished = false;
    // Counts the noise destinations, so that an arrival whose idle a noise cut short keeps the noise's.
    int noiseDestinations = 0;
};

/// A patrol that sometimes walks to one of a designer's extra waypoints.
class EnemyMixWpAndTransformsPatrolBehaviour final : public EnemyPatrolBehaviour {
    List<Ref<ZoneWaypointData>> otherDestinations;
    float probToSelectOtherDestinations = 0.5f;

public:
    COMPONENT(EnemyMixWpAndTransformsPatrolBehaviour, EnemyPatrolBehaviour, FIELD(otherDestinations),
              FIELD(probToSelectOtherDestinations));

    Ref<ZoneWaypointData> GetNewDestination() override;
};

/// A fixed path walked forward and back, without repeating its ends.
class WayPointsPathProvider : public Component {
protected:
    List<Ref<ZoneWaypointData>> waypointsPath;

public:
    COMPONENT(WayPointsPathProvider, Component, FIELD(waypointsPath), OPERATION(Reset));

    virtual Ref<ZoneWaypointData> GetNextWayPoint();
    virtual void Reset();

private:
    int currentWayPoint = -1;
    bool goingBack = false;
};

/// A fixed path walked in a loop.
class CycleWayPointsPathProvider final : public WayPointsPathProvider {
public:
    COMPONENT(CycleWayPointsPathProvider, WayPointsPathProvider);

    Ref<ZoneWaypointData> GetNextWayPoint() override;
    void Reset() override { currentWayPoint = 0; }

private:
    int currentWayPoint = 0;
};

/// A patrol along a path provider's waypoints; it leaves its location only toward a noise.
class EnemyPatrolPathBehaviour final : public EnemyPatrolBehaviour {
    Ref<WayPointsPathProvider> wpPathProvider;

public:
    COMPONENT(EnemyPatrolPathBehaviour, EnemyPatrolBehaviour, FIELD(wpPathProvider));

    Ref<ZoneWaypointData> GetNewDestination() override;
};

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
