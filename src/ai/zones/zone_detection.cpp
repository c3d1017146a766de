/*
 * Tracks the zones an actor stands in from collider contacts, and uses them to move enemies
 * between locations and to switch their senses. ZoneDetector keeps the overlapped zones and the
 * last one left, and raises OnEnterZone; EnemyPlayerOnMyZoneBehaviour listens to that event on
 * both the enemy's and the player's detector between level start and game end.
 * EnemyLocationChanger waits for its follower, may read the player's current zone to choose a
 * location, and then raises OnStartInNewLocation, on which a detector forgets its previous zone.
 */
#include "ai/zones/zone_detection.h"

#include "ai/api/enemy_interaction.h"
#include "ai/api/targets.h"
#include "app/api/audio_zones.h"
#include "platform/physics/collider.h"

namespace Tolbarrows::Game::IA {

Ref<ZoneTrigger> ZoneDetector::CurrentZone() const {
    // Between zones the last one left still answers, so the result is null only when nothing is
    // overlapped and no previous zone is remembered.
    if (currentZones.Count() == 0)
        return previousZone;
    // The upper bound is exclusive: with two zones the index is 0 or 1. Code that needs one
    // consistent zone must keep the result instead of reading it again.
    return currentZones[Random::Range(0, currentZones.Count())];
}

void ZoneDetector::ForceZone(Ref<ZoneTrigger> zone) {
    if (!zone)
        zone = defaultZone;
    // With no zone to put in their place, the zones the colliders overlap stay: their contacts go on, and no fresh
    // entry would bring them back to an enemy started where it already stood.
    if (!zone)
        return;
    // The zone becomes both current and previous, so patrol and search find no older zone to treat
    // as the one the actor came from. OnEnterZone is not raised for a forced zone.
    currentZones.Clear();
    previousZone = zone;
    currentZones.Add(zone);
}

void ZoneDetector::ForceNewZone(Ref<ZoneTrigger> zone) {
    // The default changes as well, so a later ForceZone with null leads here. Passing null clears
    // the default and leaves the tracked zones as they are.
    defaultZone = zone;
    ForceZone(zone);
}

void ZoneDetector::Awake() {
    zoneLimits = Find<IAIZoneLimits>();
    locationChanger = Find<ILocationChanger>();
    if (locationChanger)
        locationChanger->OnStartInNewLocation.Subscribe(this, &ZoneDetector::OnEnterLocation);
    currentZones = {};
    OnEnterZone.Subscribe(this, &ZoneDetector::OnZoneEntered);
    // The colliders are gathered once; contacts of a collider added to the actor later would not
    // be heard.
    for (const Ref<Collider>& collider : FindAll<Collider>()) {
        collider->OnTriggerEnter.Subscribe(this, &ZoneDetector::HandleTriggerEnter);
        collider->OnTriggerExit.Subscribe(this, &ZoneDetector::HandleTriggerExit);
    }
}

void ZoneDetector::Start() {
    if (gameRestarter)
        gameRestarter->OnEndGame.Subscribe(this, &ZoneDetector::OnEndGame);
}

void ZoneDetector::HandleTriggerEnter(Ref<Collider> other) {
    if (!other || !other->Find<IZoneTrigger>())
        return;
    const bool isPlayer = Owner().Tag() == "Player";
    if (const Ref<ZoneTrigger> zone = other->Find<ZoneTrigger>()) {
        // An actor with two colliders can enter the same zone twice. The zone is listed once,
        // which keeps the draw in CurrentZone even, while OnEnterZone is raised for each contact.
        if (!currentZones.Contains(zone))
            currentZones.Add(zone);
        OnEnterZone(zone, ctProvider->GetToken());
    }
    if (const Ref<IHintTrigger> hint = other->Find<IHintTrigger>(); hint && isPlayer) {
        currentHintTrigger = hint;
        hint->DoOnEnterZone();
    }
    if (const Ref<IAudioZone> audio = other->Find<IAudioZone>(); audio && isPlayer)
        OnEnterAudioZone(audio, ctProvider->GetToken());
}

void ZoneDetector::HandleTriggerExit(Ref<Collider> other) {
    if (!other || !other->Find<IZoneTrigger>())
        return;
    // Leaving A while B is still overlapped makes A the previous zone and leaves B current. A zone
    // that ForceZone has already dropped from the list does not overwrite previousZone.
    if (const Ref<ZoneTrigger> zone = other->Find<ZoneTrigger>(); zone && currentZones.Contains(zone)) {
        currentZones.Remove(zone);
        previousZone = zone;
    }
    if (const Ref<IHintTrigger> hint = other->Find<IHintTrigger>();
        hint && Owner().Tag() == "Player" && currentHintTrigger) {
        hint->DoOnExitZone();
        currentHintTrigger = {};
    }
}

void ZoneDetector::OnEnterLocation(IA::Location) {
    // The zone left behind belongs to the old location. If it were kept, CurrentZone could still
    // answer with it, and patrol would take it for the way back.
    previousZone = {};
}

void ZoneDetector::OnEndGame() {
    currentZones = {};
    // A hint still open at the end of the game gets its exit reactions here, without waiting for
    // the collider to leave.
    if (currentHintTrigger) {
        currentHintTrigger->DoOnExitZone();
        currentHintTrigger = {};
    }
}

Task<> EnemyLocationChanger::LeaveLocation(CancellationToken) {
    // This comes before the forced location is used up, so when the follower fails to arrive, that
    // location stays in force for the next attempt.
    if (!co_await WaitForFollower())
        co_return;
    IA::Location newLocation{};
    bool chosen = false;
    // A forced location serves for one move and is not compared with the current one.
    if (nextLocationForced) {
        newLocation = nextLocation;
        nextLocationForced = false;
        chosen = true;
    } else if (const Ref<ZoneDetector> detector = player ? player->ZoneDetector() : Ref<ZoneDetector>()) {
        if (const Ref<ZoneTrigger> zone = detector->CurrentZone()) {
            const IA::Location playerLocation = zone->ZoneLocation();
            // The draw gives 1 to 9, so with a probability value of 7 the player's location wins
            // in 7 of 9 cases. SilentLocation, or the location the enemy is already in, leads to
            // the random choice below.
            if (playerLocation != IA::Location::SilentLocation && playerLocation != currentLocation &&
                Random::Range(1, 10) <= probabilityGoWherePlayerIs) {
                newLocation = playerLocation;
                chosen = true;
            }
        }
    }
    // Draws values from 1 to 5 until one differs from the current location: from 3, the result is
    // 1, 2, 4 or 5.
    if (!chosen)
        do
            newLocation = static_cast<IA::Location>(Random::Range(1, 6));
        while (newLocation == currentLocation);
    currentLocation = newLocation;
    ChangeLocation(newLocation);
}

void EnemyLocationChanger::ChangeLocation(IA::Location newLocation) {
    // The follower changes first and passes the call on to its own follower, so a chain of
    // followers must not close into a loop.
    if (followerLocationChanger)
        followerLocationChanger->ChangeLocation(newLocation);
    OnStartInNewLocation(newLocation);
    currentLocation = newLocation;
}

void EnemyLocationChanger::ForceNextLocation(IA::Location next) {
    nextLocation = next;
    nextLocationForced = true;
}

Task<bool> EnemyLocationChanger::WaitForFollower() {
    if (!followerLocationChanger)
        co_return true;
    SceneObject& follower = followerLocationChanger->Owner();
    const Ref<Enemy::IEnclosableEnemy> enclosable = follower.Find<Enemy::IEnclosableEnemy>();
    const Ref<Enemy::IKillable> killable = follower.Find<Enemy::IKillable>();
    // A follower that is dead, or lacks either interface, must not hold the enemy back, so the
    // wait counts as successful.
    if (!enclosable || !killable || !killable->IsAlive())
        co_return true;
    enclosable->CallToPosition(Owner().Position());
    tcs = CompletionSource<bool>();
    // The copy shares its state with `tcs`, through which the two handlers complete the wait.
    const CompletionSource<bool> wait = *tcs;
    const Ref<Enemy::IAI> ai = follower.Find<Enemy::IAI>();
    const Ref<Enemy::IEnemyWalker> walker = follower.Find<Enemy::IEnemyWalker>();
    if (ai)
        ai->OnPlayerSeen.Subscribe(this, &EnemyLocationChanger::CancelWaitForFollower);
    if (walker)
        walker->OnWalkingDestinationReached.Subscribe(this, &EnemyLocationChanger::FollowerArrived);
    // True means the follower arrived close enough, false that it saw the player first or stopped
    // too far away. Both handlers are removed afterwards, since the next wait subscribes them
    // again.
    const bool answer = co_await wait;
    if (ai)
        ai->OnPlayerSeen.Unsubscribe(this, &EnemyLocationChanger::CancelWaitForFollower);
    if (walker)
        walker->OnWalkingDestinationReached.Unsubscribe(this, &EnemyLocationChanger::FollowerArrived);
    co_return answer;
}

void EnemyLocationChanger::FollowerArrived() {
    if (!tcs || tcs->IsCompleted())
        return;
    // Any destination the follower reaches ends the wait, and the distance is taken to where this
    // enemy stands now. Stopping 0.5 away gives true; 1.2 away gives false, and the enemy does not
    // leave.
    const float distance = glm::distance(followerLocationChanger->Owner().Position(), Owner().Position());
    tcs->TrySetResult(distance < 0.8f);
}

void EnemyLocationChanger::CancelWaitForFollower(Ref<Enemy::IAI>, Vector3) {
    if (tcs && !tcs->IsCompleted())
        tcs->TrySetResult(false);
}

Ref<IZoneDetector> EnemyPlayerOnMyZoneBehaviour::PlayerDetector() const {
    if (!player)
        return {};
    const Ref<IPlayerMovement> movement = player->PlayerMovement();
    return movement ? movement->ZoneDetector() : Ref<IZoneDetector>();
}

void EnemyPlayerOnMyZoneBehaviour::Start() {
    // Without a game restarter the zone handlers are never subscribed, because only OnGameStarted
    // does that.
    if (gameRestarter) {
        gameRestarter->OnStartLevel.Subscribe(this, &EnemyPlayerOnMyZoneBehaviour::OnGameStarted);
        gameRestarter->OnEndGame.Subscribe(this, &EnemyPlayerOnMyZoneBehaviour::OnGameEnds);
    }
    listenNoiseAbility = Find<Enemy::IEnemyListenNoiseAbility>();
    myZoneDetector = Find<IEnemyZoneDetector>();
    ia = Find<Enemy::IAI>();
}

void EnemyPlayerOnMyZoneBehaviour::OnGameStarted() {
    if (const Ref<IZoneDetector> detector = PlayerDetector())
        detector->OnEnterZone.Subscribe(this, &EnemyPlayerOnMyZoneBehaviour::OnPlayerEnterZone);
    if (myZoneDetector)
        myZoneDetector->OnEnterZone.Subscribe(this, &EnemyPlayerOnMyZoneBehaviour::OnMeEnterZone);
    // Zones are judged only on entry, so the state before the first entry has to come from this
    // flag.
    if (!playerBeginsInMyZone) {
        if (listenNoiseAbility)
            listenNoiseAbility->StopAbility();
        if (ia)
            ia->GoBlind();
    }
}

void EnemyPlayerOnMyZoneBehaviour::OnGameEnds() {
    // Undoes the subscriptions of OnGameStarted; otherwise each new level start would add the
    // handlers once more.
    if (const Ref<IZoneDetector> detector = PlayerDetector())
        detector->OnEnterZone.Unsubscribe(this, &EnemyPlayerOnMyZoneBehaviour::OnPlayerEnterZone);
    if (myZoneDetector)
        myZoneDetector->OnEnterZone.Unsubscribe(this, &EnemyPlayerOnMyZoneBehaviour::OnMeEnterZone);
}

bool EnemyPlayerOnMyZoneBehaviour::IsAliveAndActive() const {
    // Being disabled outweighs being alive, and an enemy with neither interface counts as alive
    // and active.
    if (const Ref<Enemy::IDeactivatable> deactivatable = Find<Enemy::IDeactivatable>();
        deactivatable && deactivatable->Disabled())
        return false;
    if (const Ref<Enemy::IKillable> killable = Find<Enemy::IKillable>())
        return killable->IsAlive();
    return true;
}

bool EnemyPlayerOnMyZoneBehaviour::IsWalkable(const Ref<ILocationTrigger>& zone) const {
    // Without limits no zone is walkable, so any zone such an enemy enters counts as outside. The
    // limits are read at each call, so a changed list applies from the next entry.
    if (!myZoneLimits || !zone)
        return false;
    const std::string name = zone->TriggerName();
    return myZoneLimits->WalkableZones().Any(
        [&](const Ref<ZoneTrigger>& walkable) { return walkable && walkable->Owner().Name() == name; });
}

void EnemyPlayerOnMyZoneBehaviour::OnMeEnterZone(Ref<ILocationTrigger> zone, CancellationToken) {
    // Each entry into a zone outside the limits raises OnLeaveMyZone, not just the first. Hearing
    // is given back in OnPlayerEnterZone, when the player enters a walkable zone.
    if (!IsAliveAndActive() || IsWalkable(zone))
        return;
    if (listenNoiseAbility)
        listenNoiseAbility->StopAbility();
    if (ia)
        ia->GoBlind();
    OnLeaveMyZone();
}

void EnemyPlayerOnMyZoneBehaviour::OnPlayerEnterZone(Ref<ILocationTrigger> zone, CancellationToken) {
    if (!IsAliveAndActive() || !listenNoiseAbility)
        return;
    if (IsWalkable(zone))
        listenNoiseAbility->BeginAbility();
    else
        listenNoiseAbility->StopAbility();
}

} // namespace Tolbarrows::Game::IA
