#pragma once

#include "ai/api/brain.h"
#include "ai/api/markers.h"
#include "ai/zones/zones.h"
#include "app/api/session.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::IA {

/// The zones an actor's colliders overlap. With overlapping zones `CurrentZone` draws one of them at every read.
class ZoneDetector : public Component, public virtual IZoneDetector {
protected:
    Ref<ZoneTrigger> previousZone;
    List<Ref<ZoneTrigger>> currentZones;
    Ref<ZoneTrigger> defaultZone;
    Ref<ILocationChanger> locationChanger;
    Ref<IHintTrigger> currentHintTrigger;
    Ref<IAIZoneLimits> zoneLimits;
    Ref<IGameRestarter> gameRestarter;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ZoneDetector, Component, FIELD(previousZone), FIELD(defaultZone), OPTIONAL_SERVICE(gameRestarter),
              SERVICE(ctProvider));

    Ref<ZoneTrigger> PreviousZone() const override { return previousZone; }
    Ref<ZoneTrigger> CurrentZone() const override;
    Ref<IHintTrigger> CurrentHintTrigger() const override { return currentHintTrigger; }
    void ForceZone(Ref<ZoneTrigger> zone) override;
    void ForceNewZone(Ref<ZoneTrigger> zone) override;
    Ref<IAIZoneLimits> ZoneLimits() const override { return zoneLimits; }

    /// A contact of one of the detector's colliders began or ended.
    void HandleTriggerEnter(Ref<::Engine::Collider> other);
    void HandleTriggerExit(Ref<::Engine::Collider> other);

protected:
    void Awake() override;
    void Start() override;
    virtual void OnZoneEntered(Ref<ILocationTrigger>, CancellationToken) {}

private:
    void OnEnterLocation(IA::Location location);
    void OnEndGame();
};

/// An enemy's own detector.
class EnemyZoneDetector final : public ZoneDetector, public virtual IEnemyZoneDetector {
public:
    COMPONENT(EnemyZoneDetector, ZoneDetector);
};

/// The zones an enemy may be sent to.
class AIZoneLimits final : public Component, public virtual IAIZoneLimits {
    List<Ref<ZoneTrigger>> walkableZones;

public:
    COMPONENT(AIZoneLimits, Component, FIELD(walkableZones));

    List<Ref<ZoneTrigger>> WalkableZones() const override { return walkableZones; }
    void SetWalkableZones(List<Ref<ZoneTrigger>> zones) { walkableZones = std::move(zones); }
};

/// Moves an enemy to another location: often the player's, sometimes a random one, with a follower enemy waiting to
/// join it first. A follower wait has no time limit.
class EnemyLocationChanger final : public Component, public virtual ILocationChanger {
    IA::Location initialLocation{};
    IA::Location currentLocation{};
    Ref<EnemyLocationChanger> followerLocationChanger;
    Ref<IPlayer> player;

public:
    COMPONENT(EnemyLocationChanger, Component, FIELD(initialLocation), FIELD(currentLocation),
              FIELD(followerLocationChanger), OPTIONAL_SERVICE(player));

    IA::Location Location() const override { return currentLocation; }
    void SetLocation(IA::Location location) override { currentLocation = location; }
    Task<> LeaveLocation(CancellationToken token) override;
    void SetLocationToInitial() override { currentLocation = initialLocation; }
    void ChangeLocation(IA::Location newLocation) override;
    void ForceNextLocation(IA::Location next) override;

private:
    Task<bool> WaitForFollower();
    void FollowerArrived();
    void CancelWaitForFollower(Ref<Enemy::IAI> ai, Vector3 position);

    std::optional<CompletionSource<bool>> tcs;
    IA::Location nextLocation{};
    bool nextLocationForced = false;
    int probabilityGoWherePlayerIs = 7;
};

/// Makes an enemy deaf and blind when it walks out of its walkable zones, and lets it hear only while the player is
/// inside them. Zones are matched by name.
class EnemyPlayerOnMyZoneBehaviour final : public Component {
    Ref<AIZoneLimits> myZoneLimits;
    bool playerBeginsInMyZone = false;
    Ref<IPlayer> player;
    Ref<IGameRestarter> gameRestarter;

public:
    COMPONENT(EnemyPlayerOnMyZoneBehaviour, Component, FIELD(myZoneLimits), FIELD(playerBeginsInMyZone),
              OPTIONAL_SERVICE(player), OPTIONAL_SERVICE(gameRestarter));

    Event<> OnLeaveMyZone;

protected:
    void Start() override;

private:
    void OnGameStarted();
    void OnGameEnds();
    bool IsAliveAndActive() const;
    bool IsWalkable(const Ref<ILocationTrigger>& zone) const;
    void OnMeEnterZone(Ref<ILocationTrigger> zone, CancellationToken token);
    void OnPlayerEnterZone(Ref<ILocationTrigger> zone, CancellationToken token);
    Ref<IZoneDetector> PlayerDetector() const;

    Ref<IZoneDetector> myZoneDetector;
    Ref<Enemy::IEnemyListenNoiseAbility> listenNoiseAbility;
    Ref<Enemy::IAI> ia;
};

/// A designer's list of points.
class CheckPointsPath final : public Component {
    List<Ref<::Engine::Transform>> path;

public:
    COMPONENT(CheckPointsPath, Component, FIELD(path));

    const List<Ref<::Engine::Transform>>& Path() const { return path; }
};

} // namespace Tolbarrows::Game::IA
