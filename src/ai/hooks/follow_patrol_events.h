#pragma once

#include "ai/api/behaviours.h"
#include "ai/behaviours/follow_player.h"
#include "ai/behaviours/patrol.h"
#include "ai/damage/disabler.h"
#include "app/api/time_adapter.h"
#include "app/session/enemies_starter.h"
#include "interaction/api/interactable.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Reacts when the enemy above it starts following the player; inert without a follow behaviour.
class OnFollowPlayer : public Component {
public:
    COMPONENT(OnFollowPlayer, Component);

    virtual void DoOnFollowPlayer() = 0;

protected:
    void Start() override;

    Ref<Behaviour::IEnemyFollowPlayerBehaviour> followPlayerBehaviour;
};

/// Reacts when the enemy above it stops following the player.
class OnStopFollowPlayer : public Component {
public:
    COMPONENT(OnStopFollowPlayer, Component);

    virtual void DoOnStopFollowPlayer() = 0;

protected:
    void Start() override;

    Ref<Behaviour::IEnemyFollowPlayerBehaviour> followPlayerBehaviour;
};

/// Reacts when the enemy above it reaches a patrol waypoint.
class OnReachPatrolPoint : public Component {
public:
    COMPONENT(OnReachPatrolPoint, Component);

    virtual void DoOnReachPatrolPoint() = 0;

protected:
    void Start() override;

    Ref<Behaviour::IEnemyPatrolBehaviour> patrolBehaviour;
};

/// Reacts to the start and the end of the enemy's chase.
class WhileFollowPlayer : public Component {
public:
    COMPONENT(WhileFollowPlayer, Component);

    virtual void DoOnFollowPlayer() = 0;
    virtual void DoOnStopFollowPlayer() = 0;

protected:
    void Start() override;

    Ref<Behaviour::IEnemyFollowPlayerBehaviour> followPlayerBehaviour;
};

/// Watches every enemy of the level's starter, taken once when it starts: a chase begins with any enemy's start
/// report, and is over with any end report, kill or temporary disable, so the latest report wins. For 2 s after a
/// disable no start report reaches it.
class WhileEnemyIsFollowingPlayer : public Component {
    Ref<EnemiesStarter> enemiesStarter;
    Ref<ITimeAdapter> timeAdapter;

public:
    COMPONENT(WhileEnemyIsFollowingPlayer, Component, FIELD(enemiesStarter), SERVICE(timeAdapter));

    virtual void DoOnEndFollowing() = 0;
    virtual void DoOnStartFollowing() = 0;

protected:
    void Start() override;

private:
    void HandleTemporarilyDisabled(bool disabled);
    Task<> SuppressStarts();
    void SubscribeStarts();

    List<Ref<Behaviour::IEnemyFollowPlayerBehaviour>> enemiesFollowPlayerBehaviours;
    List<Ref<IKillable>> killableEnemies;
    List<Ref<EnemyTemporarilyDisabler>> enemydisablers;
};

/// Switches its own object off while a chase is on; its subscriptions outlive the switch, so it comes back.
class DisableGameObjectWhileEnemyIsFollowingPlayer final : public WhileEnemyIsFollowingPlayer {
public:
    COMPONENT(DisableGameObjectWhileEnemyIsFollowingPlayer, WhileEnemyIsFollowingPlayer);

    void DoOnEndFollowing() override { Owner().SetActive(true); }
    void DoOnStartFollowing() override { Owner().SetActive(false); }
};

/// Forbids the use of the interactable beside it while a chase is on.
class DisableInteractableWhileEnemyIsFollowingPlayer final : public WhileEnemyIsFollowingPlayer {
public:
    COMPONENT(DisableInteractableWhileEnemyIsFollowingPlayer, WhileEnemyIsFollowingPlayer);

    void DoOnEndFollowing() override { interactable->SetEnabled(true); }
    void DoOnStartFollowing() override { interactable->SetEnabled(false); }

protected:
    void Start() override;

private:
    Ref<IInteractable> interactable;
};

/// Sets an object's activity when a patrol begins.
class ActiveObjectOnBeginPatrol final : public Component {
    Ref<SceneObject> objectToActive;
    bool setActive = true;
    Ref<Behaviour::EnemyPatrolBehaviour> patrolBehaviour;

public:
    COMPONENT(ActiveObjectOnBeginPatrol, Component, FIELD(objectToActive), FIELD(setActive), FIELD(patrolBehaviour));

protected:
    void Start() override;
};

/// Sets an object's activity when a chase starts.
class ActiveObjectOnFollowPlayer final : public Component {
    Ref<SceneObject> objectToActive;
    bool setActive = true;
    Ref<Behaviour::EnemyFollowPlayerBehaviour> followPlayerBehaviour;

public:
    COMPONENT(ActiveObjectOnFollowPlayer, Component, FIELD(objectToActive), FIELD(setActive),
              FIELD(followPlayerBehaviour));

protected:
    void Start() override;
};

/// Sets an object's activity when a chase stops.
class ActiveObjectOnStopFollowPlayer final : public Component {
    Ref<SceneObject> objectToActive;
    bool setActive = true;
    Ref<Behaviour::EnemyFollowPlayerBehaviour> followPlayerBehaviour;

public:
    COMPONENT(ActiveObjectOnStopFollowPlayer, Component, FIELD(objectToActive), FIELD(setActive),
              FIELD(followPlayerBehaviour));

protected:
    void Start() override;
};

/// Holds a checkable event achieved exactly while this enemy chases.
class CheckableEventWhileFollowPlayer final : public WhileFollowPlayer {
    std::string checkableEventName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(CheckableEventWhileFollowPlayer, WhileFollowPlayer, FIELD(checkableEventName),
              SERVICE(checkableEventsProvider));

    void DoOnFollowPlayer() override { checkableEventsProvider->GetCheckableEvent(checkableEventName)->Achieve(); }
    void DoOnStopFollowPlayer() override { checkableEventsProvider->GetCheckableEvent(checkableEventName)->Fail(); }
};

/// Its reaction to a chase does nothing.
class CheckableEventWhileEnemyIsFollowingPlayer final : public OnFollowPlayer {
public:
    COMPONENT(CheckableEventWhileEnemyIsFollowingPlayer, OnFollowPlayer);

    void DoOnFollowPlayer() override {}
};

/// Starts a waypoint path over when its enemy starts a chase.
class ResetPathProviderOnFollowPlayer final : public OnFollowPlayer {
    Ref<Behaviour::WayPointsPathProvider> wayPointsPathProvider;

public:
    COMPONENT(ResetPathProviderOnFollowPlayer, OnFollowPlayer, FIELD(wayPointsPathProvider));

    void DoOnFollowPlayer() override { wayPointsPathProvider->Reset(); }
};

} // namespace Tolbarrows::Game::IA::Enemy
