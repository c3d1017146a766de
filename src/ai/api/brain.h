#pragma once

#include "ai/api/behaviours.h"
#include "ai/api/disabler.h"

namespace Tolbarrows::Game::IA::Enemy {

/// A state and the place where a brain begins it.
class IEnemyStatePosition : public virtual Object {
public:
    virtual Behaviour::State State() const = 0;
    virtual void SetState(Behaviour::State state) = 0;
    virtual Ref<::Engine::Transform> BeginInTransform() const = 0;
    virtual void SetBeginInTransform(Ref<::Engine::Transform> transform) = 0;
};

/// A state and place made in code, such as the one the enemies starter records around a cutscene.
class EnemyStatePosition final : public virtual IEnemyStatePosition {
public:
    EnemyStatePosition(Behaviour::State state, Ref<::Engine::Transform> beginInTransform)
        : state(state), beginInTransform(std::move(beginInTransform)) {}

    Behaviour::State State() const override { return state; }
    void SetState(Behaviour::State value) override { state = value; }
    Ref<::Engine::Transform> BeginInTransform() const override { return beginInTransform; }
    void SetBeginInTransform(Ref<::Engine::Transform> transform) override { beginInTransform = std::move(transform); }

private:
    Behaviour::State state;
    Ref<::Engine::Transform> beginInTransform;
};

/// The state and place an enemy starts with. A start from another state and place overwrites it, so later fresh
/// starts begin there.
/// With `useRandomWaypoint`, every read of `BeginInTransform` draws a waypoint of a walkable zone anew.
class EnemyInitialStatePosition final : public Component, public virtual IEnemyStatePosition {
    Behaviour::State state = Behaviour::State::Patrol;
    Ref<::Engine::Transform> beginInTransform;
    bool useRandomWaypoint = false;

public:
    COMPONENT(EnemyInitialStatePosition, Component, FIELD(state), FIELD(beginInTransform), FIELD(useRandomWaypoint));

    Behaviour::State State() const override { return state; }
    void SetState(Behaviour::State value) override { state = value; }
    Ref<::Engine::Transform> BeginInTransform() const override;
    void SetBeginInTransform(Ref<::Engine::Transform> transform) override { beginInTransform = std::move(transform); }
};

/// One enemy brain. Its task from `StartAI` completes when the first behaviour has begun; an error faults it.
class IAI : public virtual Object {
public:
    /// With this brain and the position of its eyes.
    Event<Ref<IAI>, Vector3> OnPlayerSeen;

    virtual Vector3 Position() const = 0;
    /// True while the brain handles a sighting of the player.
    virtual bool SeePlayer() const = 0;
    /// Empty before the first start.
    virtual Ref<Behaviour::IEnemyBehaviour> EnemyBehaviour() const = 0;
    /// From its own configured initial state and place.
    virtual Task<> StartAI(CancellationToken token) = 0;
    virtual Task<> StartAI(Ref<IEnemyStatePosition> initialStateAndPosition, CancellationToken token) = 0;
    virtual void StopAI() = 0;
    virtual void GoBlind() = 0;
    virtual void SetZone(Ref<ILocationTrigger> zone) = 0;
};

} // namespace Tolbarrows::Game::IA::Enemy
