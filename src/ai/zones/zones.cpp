/*
 * Chooses where an enemy goes next on a graph of zones, whose links come from connectors and drop
 * out while their door is shut. OnStartGame gathers the graph and has to run before the
 * destination queries, which start from the detector's current and previous zones and return one
 * waypoint or null. Escape zones are passed over as neighbours and have queries of their own. The
 * rest gathers a zone's waypoints, starts hint reactions and finds the location of a point.
 */
#include "ai/zones/zones.h"

#include "app/api/audio_zones.h"
#include "environment/api/teleport.h"
#include "environment/api/triggers.h"
#include "interaction/api/doors.h"
#include "platform/physics/collider.h"

#include <algorithm>

namespace Tolbarrows::Game::IA {

Ref<ZoneWaypointData> ZoneTrigger::GetRandomWaypoint() {
    // The zone must have at least one waypoint here; RandomWaypointOf is the variant that accepts
    // an empty or null zone.
    return waypoints[Random::Range(0, waypoints.Count())];
}

std::string ZoneTrigger::LocationName() const {
    // Without a localization service the stored key itself is returned.
    return localizationService ? localizationService->GetLocalizedText(locationName) : locationName;
}

Ref<IAudioZone> ZoneTrigger::AudioZone() const {
    return Find<IAudioZone>();
}

Ref<ITeleportZone> ZoneTrigger::TeleportZone() const {
    return Find<ITeleportZone>();
}

void ZoneTrigger::UpdateWps() {
    // Both lists are rebuilt from the hierarchy. A marker moved to another zone leaves this one
    // here, but joins the other only when that zone's own UpdateWps runs.
    waypoints = FindAllInChildren<ZoneWaypointData>();
    hidingPlaceWaypoints = FindAllInChildren<HidingPlaceZoneWaypointData>();
}

void HintTrigger::DoOnEnterZone() {
    for (const Ref<OnTrigger>& reaction : FindAllInChildren<OnTrigger>())
        Detach(reaction->DoOnTriggerEnter(ctProvider->GetToken()));
}

void HintTrigger::DoOnExitZone() {
    for (const Ref<OnTrigger>& reaction : FindAllInChildren<OnTrigger>())
        Detach(reaction->DoOnTriggerExit(ctProvider->GetToken()));
}

bool ZoneConnection::Passable() const {
    if (!door)
        return true;
    const Ref<Interaction::IOpenClose> openable = door->Find<Interaction::IOpenClose>();
    // A door object with nothing that opens blocks the link for good, which is why ValidateDoors
    // reports it.
    return openable && openable->IsOpen();
}

std::string ZoneConnector::ValidateDoors() const {
    for (const ZoneConnection& connection : connections)
        if (connection.door && !connection.door->Find<Interaction::IOpenClose>())
            return "the link's door " + connection.door->Path() + " has nothing that opens";
    return {};
}

namespace {

Ref<ZoneTrigger> PreviousOrCurrent(const Ref<ZoneTrigger>& previous, const Ref<ZoneTrigger>& current) {
    // Without a previous zone the current one stands in, so the zone the enemy came from and the
    // one it is in are then the same.
    return previous ? previous : current;
}

bool IsEscapeZone(const Ref<ZoneTrigger>& zone) {
    // The exact type is compared, so a class derived from EscapeZoneTrigger would count as an
    // ordinary zone.
    return zone && IsExactly<EscapeZoneTrigger>(*zone);
}

/// A zone may be admitted more than once, which makes it likelier in the draw.
void AddZoneAsOptionToList(const Ref<IZoneDetector>& detector, const Ref<ZoneTrigger>& zone,
                           List<Ref<ZoneTrigger>>& candidates) {
    // A detector without limits admits every zone.
    if (const Ref<IAIZoneLimits> limits = detector->ZoneLimits(); limits && !limits->WalkableZones().Contains(zone))
        return;
    // Two passable links to B and one to C put B in twice, so B is drawn two times in three.
    candidates.Add(zone);
}

template <class T>
Ref<T> PickOrNone(const List<Ref<T>>& list) {
    if (list.Count() == 0)
        return {};
    return list[Random::Range(0, list.Count())];
}

Ref<ZoneWaypointData> RandomWaypointOf(const Ref<ZoneTrigger>& zone) {
    return zone ? PickOrNone(zone->Waypoints()) : Ref<ZoneWaypointData>();
}

/// The zone's waypoints but the one nearest to `position`: an enemy that has just arrived stands short of it by as much
/// as its reach, and must not be sent there again.
List<Ref<ZoneWaypointData>> WaypointsAwayFrom(const Ref<ZoneTrigger>& zone, Vector3 position) {
    // Waypoints returns a copy, so the removal below does not touch the zone's own list.
    List<Ref<ZoneWaypointData>> waypoints = zone->Waypoints();
    // A lone waypoint is kept, even if the enemy is standing at it, so that there is still
    // somewhere to go.
    if (waypoints.Count() < 2)
        return waypoints;
    int nearest = 0;
    // With distances 4, 1 and 3 the second waypoint is dropped; on a tie the earlier one goes.
    for (int index = 1; index < waypoints.Count(); ++index)
        if (glm::distance(waypoints[index]->Position(), position) <
            glm::distance(waypoints[nearest]->Position(), position))
            nearest = index;
    waypoints.RemoveAt(nearest);
    return waypoints;
}

} // namespace

void ZonesDataProvider::OnStartGame() {
    // Only the lists are fixed here. Doors and `connectorEnabled` are read at every query, so
    // switching them needs no new call.
    connectors = Scenes::FindAll<ZoneConnector>();
    zones = Scenes::FindAll<ZoneTrigger>();
    escapeZones = Scenes::FindAll<EscapeZoneTrigger>();
    enterZones = Scenes::FindAll<EnterZoneTrigger>();
}

template <class Visit>
void ZonesDataProvider::ForEachConnectionTouching(const Ref<ZoneTrigger>& zone, Visit visit) const {
    // Without this check a null zone would match every link that has an empty end.
    if (!zone)
        return;
    for (const Ref<ZoneConnector>& connector : connectors) {
        if (!connector || !connector->connectorEnabled)
            continue;
        for (const ZoneConnection& connection : connector->connections)
            if ((connection.zoneA.Get() == zone.Get() || connection.zoneB.Get() == zone.Get()) && connection.Passable())
                visit(connection);
    }
}

bool ZonesDataProvider::IsConnected(const Ref<ZoneTrigger>& zone) const {
    // Doors are left out of account on purpose: this tells a zone that is merely shut in from one
    // with no link. Links of a disabled connector do not count.
    for (const Ref<ZoneConnector>& connector : connectors)
        if (connector && connector->connectorEnabled)
            for (const ZoneConnection& connection : connector->connections)
                if (zone && (connection.zoneA.Get() == zone.Get() || connection.zoneB.Get() == zone.Get()))
                    return true;
    return false;
}

Ref<ZoneWaypointData> ZonesDataProvider::GetDestinationToPatrol(Ref<IZoneDetector> detector, Vector3 currentPosition) {
    const Ref<ZoneTrigger> current = detector->CurrentZone();
    const Ref<ZoneTrigger> previous = detector->PreviousZone();
    if (!current)
        Log::Debug("Ha pedido destination para patrol y el currentZone es null (para que no da tiempo a tener zona al "
                   "pedir destino muy rapido o algo...)");
    // The draw gives 0 to 9, so 8 and 9 keep the enemy in its zone one time in five, provided
    // there is another waypoint to walk to.
    if (current && current->Waypoints().Count() > 1 && Random::Range(0, 10) >= 8)
        return PickOrNone(WaypointsAwayFrom(current, currentPosition));

    const Ref<ZoneTrigger> from = PreviousOrCurrent(previous, current);
    List<Ref<ZoneTrigger>> candidates;
    // The way back is there unless a door shut behind the enemy.
    bool wayBack = !current || from.Get() == current.Get();
    // Both ends of each link are looked at. In B, coming from A, with links A-B and B-C, A sets
    // `wayBack` and C becomes a candidate. The limits apply to candidates only, not to the way
    // back.
    ForEachConnectionTouching(current, [&](const ZoneConnection& connection) {
        for (const Ref<ZoneTrigger>& end : {connection.zoneA, connection.zoneB}) {
            if (end && end.Get() == from.Get())
                wayBack = true;
            if (end && end.Get() != current.Get() && end.Get() != from.Get() && !IsEscapeZone(end))
                AddZoneAsOptionToList(detector, end, candidates);
        }
    });
    // The current zone cannot be null in this branch, because `wayBack` starts true for a null
    // one.
    if (candidates.Count() == 0 && !wayBack) {
        // Shut in: the round goes on over this zone's own waypoints.
        const List<Ref<ZoneWaypointData>> elsewhere = WaypointsAwayFrom(current, currentPosition);
        return elsewhere.Count() > 0 ? PickOrNone(elsewhere) : RandomWaypointOf(current);
    }
    // In a dead end there are no candidates, and the enemy turns back to the zone it came from.
    const Ref<ZoneTrigger> target = candidates.Count() > 0 ? PickOrNone(candidates) : from;
    if (target && target->Waypoints().Count() > 0)
        return RandomWaypointOf(target);
    // Reached when the target is null or has no waypoints; the result is null if `from` has none
    // either.
    return RandomWaypointOf(from);
}

Ref<ZoneWaypointData> ZonesDataProvider::GetDestinationToSearch(Ref<IZoneDetector> detector, Vector3 lastSeenPosition) {
    const Ref<ZoneTrigger> current = detector->CurrentZone();
    const Ref<ZoneTrigger> from = PreviousOrCurrent(detector->PreviousZone(), current);
    List<Ref<ZoneTrigger>> preferred, fallback;
    // The zone the enemy came from goes to `fallback` and other neighbours to `preferred`. In B,
    // coming from A, with links to A and C, the search goes to C, and to A only if C is not
    // admitted or its link is shut.
    ForEachConnectionTouching(current, [&](const ZoneConnection& connection) {
        const Ref<ZoneTrigger> other = connection.zoneA.Get() == current.Get() ? connection.zoneB : connection.zoneA;
        if (!other || IsEscapeZone(other))
            return;
        AddZoneAsOptionToList(detector, other, other.Get() != from.Get() ? preferred : fallback);
    });
    Ref<ZoneTrigger> chosen = preferred.Count() > 0 ? PickOrNone(preferred) : PickOrNone(fallback);
    if (!chosen) {
        // Behind doors that are shut the search stays in this zone; a zone without any link is a fault of the level.
        if (!IsConnected(current))
            Log::Error("ERROR: No puede haber una zona sin conexion a otra");
        if (!current || current->Waypoints().Count() == 0)
            return {};
        // This is the zone's own list, not a copy, so the sort changes its order for later readers
        // and no code may rely on the order of waypoints.
        List<Ref<ZoneWaypointData>>& list = current->WaypointList();
        // With waypoints 6, 2 and 4 away from the last seen position, the one at 2 comes first and
        // is returned.
        list.Sort([&](const Ref<ZoneWaypointData>& a, const Ref<ZoneWaypointData>& b) {
            return glm::distance(a->Position(), lastSeenPosition) < glm::distance(b->Position(), lastSeenPosition);
        });
        return list[0];
    }
    // If the zone has hiding places, one of them is drawn and its other waypoints are not
    // considered.
    if (chosen->HidingPlacesWaypoints().Count() > 0)
        return Ref<ZoneWaypointData>(PickOrNone(chosen->HidingPlacesWaypoints()));
    return RandomWaypointOf(chosen);
}

Ref<ZoneTrigger> ZonesDataProvider::GetStartZoneForLocation(Ref<IZoneDetector>, IA::Location location) {
    List<Ref<EscapeZoneTrigger>> matching;
    for (const Ref<EscapeZoneTrigger>& zone : escapeZones)
        if (!zone || zone->ZoneLocation() == location)
            matching.Add(zone);
    // Callers must expect null, as a location may have no escape zone.
    if (matching.Count() == 0)
        return {};
    const Ref<EscapeZoneTrigger> picked = PickOrNone(matching);
    if (!picked) {
        Log::Debug("la zona es null");
        return {};
    }
    return picked;
}

Ref<ZoneWaypointData> ZonesDataProvider::GetWaypointToEscapeFromCurrentLocation(Ref<IZoneDetector> detector) {
    List<Ref<EscapeZoneTrigger>> matching;
    for (const Ref<EscapeZoneTrigger>& zone : escapeZones) {
        const Ref<ZoneTrigger> current = detector->CurrentZone();
        if (zone && current && zone->ZoneLocation() == current->ZoneLocation())
            matching.Add(zone);
    }
    // Null passes through both calls: the result is null when no escape zone shares the current
    // location, or when the one drawn has no waypoints.
    return RandomWaypointOf(PickOrNone(matching));
}

bool ZonesDataProvider::IsInEscapeZone(Ref<IZoneDetector> detector, Vector3 enemyPosition) {
    // Half a unit up, a position at floor height 0 is tested at 0.5, so one level with the bottom
    // of the box, or slightly below it, still counts as inside.
    const Vector3 raised = enemyPosition + Vector3(0, 0.5f, 0);
    for (const Ref<EscapeZoneTrigger>& zone : escapeZones) {
        const Ref<ZoneTrigger> current = detector->CurrentZone();
        // Escape zones of other locations are skipped, and without a current zone the answer is
        // false.
        if (!zone || !current || zone->ZoneLocation() != current->ZoneLocation())
            continue;
        for (const Ref<Collider>& collider : zone->FindAll<Collider>())
            if (collider->WorldBounds().Contains(raised))
                return true;
    }
    return false;
}

IA::Location LocationsManager::GetLocationFromPosition(Vector3 position) {
    // A level of one location keeps no boxes: every point is in it, and its noises draw the enemies.
    if (locationsColliders.Empty())
        return IA::Location::Initial;
    // The first entry with a matching box wins, so the order of the entries decides where boxes of
    // two locations overlap.
    for (const LocationCollider& entry : locationsColliders)
        for (const Ref<Collider>& collider : entry.Colliders)
            if (collider && collider->WorldBounds().Contains(position))
                return entry.Location;
    // A point outside all boxes gets SilentLocation, the value that EnemyLocationChanger refuses
    // to follow the player to.
    return IA::Location::SilentLocation;
}

void ZonesDataProviderTest::TestGetDestinationToSearch() {
    if (!zonesDataProvider)
        return;
    // Only the connectors and each zone's waypoints are refreshed; the provider's zone lists stay
    // as the last OnStartGame left them.
    zonesDataProvider->SetConnectors(Scenes::FindAll<ZoneConnector>());
    for (const Ref<ZoneTrigger>& zone : Scenes::FindAll<ZoneTrigger>())
        zone->UpdateWps();
}

} // namespace Tolbarrows::Game::IA
