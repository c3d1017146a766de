#pragma once

#include "ai/behaviours/follow_player.h"
#include "ai/behaviours/patrol.h"
#include "environment/api/noise.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

/// Something that can be startled.
class IScary : public virtual Object {
public:
    virtual Task<> GetScared(CancellationToken token) = 0;
};

/// A non-hostile character that walks to the place it is told, at its next arrival; overlapping scares play once.
class NPCGoToCheckLocationBehaviour final : public EnemyBehaviour,
                                            public virtual IEnemyGoToCheckLocationBehaviour,
                                            public virtual IDestinationSettable,
                                            public virtual IScary {
public:
    COMPONENT(NPCGoToCheckLocationBehaviour, EnemyBehaviour);

    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;
    void SetNextDestination(Ref<::Engine::Transform> destinationTransform) override {
        nextDestination = std::move(destinationTransform);
    }
    Task<> GetScared(CancellationToken token) override;
    Task<State> DoOnTargetReached(CancellationToken token) override;
    Task<State> DoOnSeePlayer(CancellationToken token) override;

protected:
    void Awake() override { SetMyState(State::GoToCheckLocation); }

private:
    Ref<::Engine::Transform> nextDestination;
    bool gettingScared = false;
};

/// A resting non-hostile character that is startled by the player and raises the alarm afterwards.
class NPCRestBehaviour final : public EnemyBehaviour, public virtual IEnemyRestBehaviour {
    List<Ref<AnimationClip>> scareRestingClips;
    Ref<INoiseManager> noiseManager;

public:
    COMPONENT(NPCRestBehaviour, EnemyBehaviour, FIELD(scareRestingClips), SERVICE(noiseManager));

    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;
    Task<State> DoOnSeePlayer(CancellationToken token) override;

protected:
    void Awake() override { SetMyState(State::Rest); }
};

/// A non-hostile character resting with its eyes shut.
class NPCRestInteractableBehaviour final : public EnemyBehaviour, public virtual IEnemyRestBehaviour {
public:
    COMPONENT(NPCRestInteractableBehaviour, EnemyBehaviour);

    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;
    void SetBehaviourFinished() override { OnStopResting(); }

protected:
    void Awake() override { SetMyState(State::Rest); }
};

/// A character that follows the player, pausing when it reaches it and opening its eyes every 1.5 s.
class NPCFollowPlayerBehaviour final : public EnemyFollowPlayerBehaviour {
public:
    COMPONENT(NPCFollowPlayerBehaviour, EnemyFollowPlayerBehaviour);

    Task<> BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) override;
    Task<State> DoOnTargetReached(CancellationToken token) override;
    Task<State> DoOnSeePlayer(CancellationToken token) override;
    Task<State> DoOnHearNoise(Vector3 noisePosition, IA::Location noiseLocation, CancellationToken token) override;

private:
    Task<> OpenEyesEachSeconds(float seconds, CancellationToken token);
};

/// A character that goes to a place once and takes on its facing there.
class NPCFollowTransformBehaviour final : public EnemyFollowPlayerBehaviour {
    Ref<::Engine::Transform> transformToFollow;

public:
    COMPONENT(NPCFollowTransformBehaviour, EnemyFollowPlayerBehaviour, FIELD(transformToFollow));

    Task<State> DoOnTargetReached(CancellationToken token) override;
    Task<State> DoOnHearNoise(Vector3 noisePosition, IA::Location noiseLocation, CancellationToken token) override;

protected:
    Task<> StartFollowingPlayer(CancellationToken token) override;
};

/// A scripted patrol to one waypoint, which hooks may replace.
class NPCPatrolToSingleDestinationBehaviour final : public EnemyPatrolBehaviour {
    Ref<ZoneWaypointData> wayPointDestination;

public:
    COMPONENT(NPCPatrolToSingleDestinationBehaviour, EnemyPatrolBehaviour, FIELD(wayPointDestination));

    Ref<ZoneWaypointData> WayPointDestination() const { return wayPointDestination; }
    void SetWayPointDestination(Ref<ZoneWaypointData> waypoint) { wayPointDestination = std::move(waypoint); }
    Ref<ZoneWaypointData> GetNewDestination() override { return wayPointDestination; }
};

/// A patrol among the waypoints of a designer's zones.
class PatrolToSelectFromListDestination final : public EnemyPatrolBehaviour {
    List<Ref<ZoneTrigger>> zones;

public:
    COMPONENT(PatrolToSelectFromListDestination, EnemyPatrolBehaviour, FIELD(zones));

    Ref<ZoneWaypointData> GetNewDestination() override;
};

/// A place and the progress flags that lead there.
struct DestinationCheckableEvents {
    Ref<::Engine::Transform> destination;
    List<std::string> events;

    RECORD(FIELD(destination), FIELD(events));
};

/// Sends a character to the farthest place of its list up to which every entry's flags are achieved; when all are,
/// it fails them all so that the chain starts again.
class NPCDestinationsManager final : public Component {
    List<DestinationCheckableEvents> destinationsWithEventsToCheck;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(NPCDestinationsManager, Component, FIELD(destinationsWithEventsToCheck), SERVICE(checkableEventsProvider),
              OPERATION(GoToNextDestination));

    void GoToNextDestination();

protected:
    void Awake() override;

private:
    void OnAchieveEvent();
    bool AllAchieved(const DestinationCheckableEvents& entry);
    void Send(const DestinationCheckableEvents& entry);

    Ref<IDestinationSettable> npcDestinationSettable;
    int nextDestinationEvents = 0;
};

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
