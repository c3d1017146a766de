#pragma once

#include "ai/api/zones.h"
#include "app/api/cancellation.h"
#include "app/api/localization.h"
#include "platform/canvas/graphic.h"
#include "platform/physics/collider.h"

namespace Tolbarrows::Game::IA {

/// A place that enemies walk to; its position is its object's.
class ZoneWaypointData : public Component {
public:
    COMPONENT(ZoneWaypointData, Component);

    Vector3 Position() const { return Owner().Position(); }
};

/// A waypoint at a hiding place; it is listed among its zone's waypoints too.
class HidingPlaceZoneWaypointData : public ZoneWaypointData {
public:
    COMPONENT(HidingPlaceZoneWaypointData, ZoneWaypointData);
};

/// A zone volume of the level graph. Its waypoints are the markers in its own hierarchy, gathered again by
/// `UpdateWps` after one was moved under another zone.
class ZoneTrigger : public Component, public virtual ILocationTrigger {
    List<Ref<ZoneWaypointData>> waypoints;
    List<Ref<HidingPlaceZoneWaypointData>> hidingPlaceWaypoints;
    IA::Location location{};
    std::string locationName;
    Ref<Sprite> locationSprite;
    bool availableAsStartPoint = true;
    Ref<ILocalizationService> localizationService;

public:
    COMPONENT(ZoneTrigger, Component, FIELD(location), FIELD(locationName), FIELD(locationSprite),
              FIELD(availableAsStartPoint), OPTIONAL_SERVICE(localizationService), OPERATION(UpdateWps));

    IA::Location ZoneLocation() const override { return location; }
    Ref<ZoneWaypointData> GetRandomWaypoint() override;
    List<Ref<ZoneWaypointData>> Waypoints() const override { return waypoints; }
    /// The search sorts it in place.
    List<Ref<ZoneWaypointData>>& WaypointList() { return waypoints; }
    const List<Ref<HidingPlaceZoneWaypointData>>& HidingPlacesWaypoints() const { return hidingPlaceWaypoints; }
    std::string TriggerName() const override { return Owner().Name(); }
    std::string LocationName() const override;
    Ref<Sprite> LocationSprite() const override { return locationSprite; }
    bool AvailableAsStartPoint() const override { return availableAsStartPoint; }
    Ref<IAudioZone> AudioZone() const override;
    Ref<ITeleportZone> TeleportZone() const override;
    void UpdateWps();

protected:
    void Awake() override { UpdateWps(); }
};

/// An entry into a location.
class EnterZoneTrigger : public ZoneTrigger {
public:
    COMPONENT(EnterZoneTrigger, ZoneTrigger);
};

/// A passage between locations: the way out of one and the way into another. Never a neighbour for patrols.
class EscapeZoneTrigger : public ZoneTrigger {
public:
    COMPONENT(EscapeZoneTrigger, ZoneTrigger);
};

/// Two zones linked both ways. With a `door`, an object with a door that enemies cannot open themselves, the link is
/// there only while that door stands open.
struct ZoneConnection {
    Ref<ZoneTrigger> zoneA;
    Ref<ZoneTrigger> zoneB;
    Ref<SceneObject> door;

    RECORD(FIELD(zoneA), FIELD(zoneB), FIELD(door));

    /// Whether enemies may take it now.
    bool Passable() const;
};

/// A set of zone links that level scripting switches as a whole.
class ZoneConnector final : public Component {
public:
    List<ZoneConnection> connections;
    bool enableGizmos = false;
    bool connectorEnabled = true;

    COMPONENT(ZoneConnector, Component, FIELD(connections), FIELD(enableGizmos), FIELD(connectorEnabled));
    std::string Validate() const override { return ValidateDoors(); }

private:
    std::string ValidateDoors() const;
};

/// A hint zone: entering and leaving it start the trigger reactions in its hierarchy without waiting for them.
class HintTrigger final : public Component, public virtual IHintTrigger {
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(HintTrigger, Component, SERVICE(ctProvider));

    void DoOnEnterZone() override;
    void DoOnExitZone() override;
};

/// The zone graph. It sees the zones and connectors that were active at the last `OnStartGame`.
class ZonesDataProvider final : public Component, public virtual IZonesDataProvider {
    List<Ref<ZoneConnector>> connectors;
    List<Ref<ZoneTrigger>> zones;
    List<Ref<EscapeZoneTrigger>> escapeZones;
    List<Ref<EnterZoneTrigger>> enterZones;

public:
    COMPONENT(ZonesDataProvider, Component);

    const List<Ref<ZoneConnector>>& Connectors() const { return connectors; }
    void SetConnectors(List<Ref<ZoneConnector>> value) { connectors = std::move(value); }

    void OnStartGame() override;
    Ref<ZoneWaypointData> GetDestinationToSearch(Ref<IZoneDetector> zoneDetector, Vector3 lastSeenPosition) override;
    Ref<ZoneWaypointData> GetDestinationToPatrol(Ref<IZoneDetector> zoneDetector, Vector3 currentPosition) override;
    Ref<ZoneTrigger> GetStartZoneForLocation(Ref<IZoneDetector> zoneDetector, IA::Location location) override;
    Ref<ZoneWaypointData> GetWaypointToEscapeFromCurrentLocation(Ref<IZoneDetector> zoneDetector) override;
    bool IsInEscapeZone(Ref<IZoneDetector> detector, Vector3 enemyPosition) override;

private:
    /// Visits the links of the zone that enemies may take now.
    template <class Visit>
    void ForEachConnectionTouching(const Ref<ZoneTrigger>& zone, Visit visit) const;
    /// Whether the zone has any link, open or not.
    bool IsConnected(const Ref<ZoneTrigger>& zone) const;
};

/// The boxes of one location.
struct LocationCollider {
    IA::Location Location{};
    List<Ref<::Engine::Collider>> Colliders;

    RECORD(FIELD(Location), FIELD(Colliders));
};

/// Which location a point lies in, from boxes that are independent of the zone volumes.
class LocationsManager final : public Component, public virtual ILocationsManager {
    List<LocationCollider> locationsColliders;

public:
    COMPONENT(LocationsManager, Component, FIELD(locationsColliders));

    IA::Location GetLocationFromPosition(Vector3 position) override;
};

/// Puts every point in the initial location.
class BasicLocationsManager final : public Service, public virtual ILocationsManager {
public:
    IA::Location GetLocationFromPosition(Vector3) override { return IA::Location::Initial; }
};

/// An editor tool that refreshes the zone graph from the loaded scenes.
class ZonesDataProviderTest final : public Component {
    Ref<ZoneTrigger> currentZoneTest;
    Ref<ZoneTrigger> previousZoneTest;
    Ref<::Engine::Transform> lastSeenPosition;
    bool calcular = false;
    Ref<ZoneWaypointData> wpResult;
    Ref<ZonesDataProvider> zonesDataProvider;

public:
    COMPONENT(ZonesDataProviderTest, Component, FIELD(currentZoneTest), FIELD(previousZoneTest),
              FIELD(lastSeenPosition), FIELD(calcular), FIELD(wpResult), FIELD(zonesDataProvider),
              OPERATION(TestGetDestinationToSearch));

    void TestGetDestinationToSearch();
};

} // namespace Tolbarrows::Game::IA
