/*
 * Picks where an enemy starts: the fixed transform, or a random waypoint of a random walkable zone
 * when that is switched on and the object has zone limits.
 */
#include "ai/api/brain.h"

#include "ai/zones/zones.h"

namespace Tolbarrows::Game::IA::Enemy {

Ref<Transform> EnemyInitialStatePosition::BeginInTransform() const {
    const Ref<IAIZoneLimits> limits = Find<IAIZoneLimits>();
    if (!useRandomWaypoint || !limits)
        return beginInTransform;
    const List<Ref<ZoneTrigger>> zones = limits->WalkableZones();
    Ref<ZoneTrigger> zone = zones[Random::Range(0, zones.Count())];
    // Redraws only if some zone qualifies, as the loop could not end otherwise.
    if (zones.Any([](const Ref<ZoneTrigger>& candidate) { return candidate && candidate->AvailableAsStartPoint(); }))
        while (!zone || !zone->AvailableAsStartPoint())
            zone = zones[Random::Range(0, zones.Count())];
    const List<Ref<ZoneWaypointData>> waypoints = zone->Waypoints();
    return Ref<Transform>(waypoints[Random::Range(0, waypoints.Count())]->Owner());
}

} // namespace Tolbarrows::Game::IA::Enemy
