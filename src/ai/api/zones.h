#pragma once

#include "prelude.h"

namespace Engine {
class Sprite;
}

namespace Tolbarrows::Utils {
class IAudioZone;
}

namespace Tolbarrows::Game::Environment {
class ITeleportZone;
}

namespace Tolbarrows::Game::IA {

/// The locations of a level. Values 3 to 5 are locations without a name; 0 is a field that was never set.
/// `SilentLocation` is also the answer for a point in no location, and noises there draw no patrols.
ENUM(Location, Initial = 1, SilentLocation = 2);

/// Which location a point lies in.
class ILocationsManager : public virtual Object {
public:
    /// `SilentLocation` for a point outside every location; `Initial` for every point when no location has a box.
    virtual Location GetLocationFromPosition(Vector3 position) = 0;
};

class ZoneTrigger;
class ZoneWaypointData;

/// Every trigger volume that a zone detector reacts to.
class IZoneTrigger : public virtual Object {};

/// A zone volume of the level graph, with its waypoints and hiding places.
class ILocationTrigger : public virtual IZoneTrigger {
public:
    virtual Location ZoneLocation() const = 0;
    /// Drawn uniformly; the zone must have waypoints.
    virtual Ref<ZoneWaypointData> GetRandomWaypoint() = 0;
    virtual List<Ref<ZoneWaypointData>> Waypoints() const = 0;
    /// Zones are compared by this name where designer lists are matched.
    virtual std::string TriggerName() const = 0;
    /// Localised.
    virtual std::string LocationName() const = 0;
    virtual Ref<Sprite> LocationSprite() const = 0;
    virtual bool AvailableAsStartPoint() const = 0;
    /// On the same object, or empty.
    virtual Ref<IAudioZone> AudioZone() const = 0;
    virtual Ref<ITeleportZone> TeleportZone() const = 0;
};

/// A hint zone: its trigger reactions run when the player enters and leaves it.
class IHintTrigger : public virtual IZoneTrigger {
public:
    virtual void DoOnEnterZone() = 0;
    virtual void DoOnExitZone() = 0;
};

/// The zones that an enemy may walk.
class IAIZoneLimits : public virtual Object {
public:
    virtual List<Ref<ZoneTrigger>> WalkableZones() const = 0;
};

/// The zones an actor stands in. Entering a volume already counted as current raises `OnEnterZone` again.
class IZoneDetector : public virtual Object {
public:
    /// With the application token.
    Event<Ref<ILocationTrigger>, CancellationToken> OnEnterZone;
    /// Only for a volume that carries both a zone trigger and an audio zone.
    Event<Ref<IAudioZone>, CancellationToken> OnEnterAudioZone;

    virtual Ref<ZoneTrigger> PreviousZone() const = 0;
    virtual Ref<ZoneTrigger> CurrentZone() const = 0;
    /// Of the zone it stands in, or empty.
    virtual Ref<IHintTrigger> CurrentHintTrigger() const = 0;
    /// Puts the actor in `zone`, or in its default zone, alone; with neither, the zones it overlaps stay.
    virtual void ForceZone(Ref<ZoneTrigger> zone) = 0;
    virtual void ForceNewZone(Ref<ZoneTrigger> zone) = 0;
    virtual Ref<IAIZoneLimits> ZoneLimits() const = 0;
};

/// Marks an enemy's own detector among several components.
class IEnemyZoneDetector : public virtual IZoneDetector {};

/// Moves an enemy from one location to another.
class ILocationChanger : public virtual Object {
public:
    Event<IA::Location> OnStartInNewLocation;

    virtual IA::Location Location() const = 0;
    virtual void SetLocation(IA::Location location) = 0;
    virtual Task<> LeaveLocation(CancellationToken token) = 0;
    virtual void SetLocationToInitial() = 0;
    virtual void ChangeLocation(IA::Location newLocation) = 0;
    virtual void ForceNextLocation(IA::Location nextLocation) = 0;
};

/// The zone graph of the level that enemies patrol and search.
class IZonesDataProvider : public virtual Object {
public:
    /// Collects the connectors and zone volumes of the loaded scenes.
    virtual void OnStartGame() = 0;
    virtual Ref<ZoneWaypointData> GetDestinationToSearch(Ref<IZoneDetector> zoneDetector, Vector3 lastSeenPosition) = 0;
    virtual Ref<ZoneWaypointData> GetDestinationToPatrol(Ref<IZoneDetector> zoneDetector, Vector3 currentPosition) = 0;
    virtual Ref<ZoneTrigger> GetStartZoneForLocation(Ref<IZoneDetector> zoneDetector, IA::Location location) = 0;
    virtual Ref<ZoneWaypointData> GetWaypointToEscapeFromCurrentLocation(Ref<IZoneDetector> zoneDetector) = 0;
    virtual bool IsInEscapeZone(Ref<IZoneDetector> detector, Vector3 enemyPosition) = 0;
};

} // namespace Tolbarrows::Game::IA
