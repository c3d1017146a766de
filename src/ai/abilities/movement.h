#pragma once

#include "ai/abilities/sight.h"
#include "ai/abilities/walker.h"
#include "ai/api/targets.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "platform/physics/physics.h"
#include "player/api/player.h"

namespace Engine {
class Animator;
}

namespace Tolbarrows::Game::IA::Enemy::Abilities {

/// Climbs the ladders of its path: the agent does not cross links of `climbAreaType` by itself, the enemy is moved to
/// the near end and then, under the climb animation, to the far end at `climbSpeed` seconds a metre.
///
/// It takes every link off the agent's hands, so each link such an enemy can plan through must be a ladder or a
/// teleport of `TeleportAbility`. A climb cut short by a kill or the end of the game restores nothing: the enemy waits
/// on the link and climbs on from there once the player lives again.
class ClimbAbility final : public Component, public virtual IClimb, public virtual ITriggerListener {
    Ref<NavMeshAgent> agent;
    int climbAreaType = Areas::ladder;
    Ref<ITimeAdapter> timeAdapter;
    Ref<IGameRestarter> gameRestarter;
    Ref<IPlayer> player;
    Ref<IEnemyAnimator> enemyAnimator;
    Ref<IEnemyWalker> enemyWalker;
    Ref<IEnemyPlayerKiller> enemyPlayerKiller;
    float climbSpeed = 1.5f;
    Ref<Collider> lastLaddderTrigger;
    bool checkingLadder = false;

public:
    COMPONENT(ClimbAbility, Component, FIELD(agent), FIELD(climbAreaType), SERVICE(timeAdapter), SERVICE(gameRestarter),
              SERVICE(player), FIELD(climbSpeed));

    void StartAbility() override { checkingLadder = true; }
    bool CheckingLadder() const { return checkingLadder; }
    bool Climbing() const { return climbing; }
    Ref<Collider> LastLadderTrigger() const { return lastLaddderTrigger; }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    void Start() override;
    void Update() override;

private:
    Task<> CheckLadder();
    Task<> Climb(OffMeshLinkData link);
    void TurnToLadder();

    bool climbing = false;
};

/// Crouches while the enemy is inside any volume tagged "Crouch"; the brain stands it up at every start.
class CrouchAbility final : public Component, public virtual ICrouch, public virtual ITriggerListener {
    Ref<IEnemyAnimator> enemyAnimator;
    Ref<IEnemyWalker> enemyWalker;
    std::optional<List<Ref<Collider>>> colliders;

public:
    COMPONENT(CrouchAbility, Component);

    void StartAbility() override;
    /// The crouch volumes it is inside.
    int Volumes() const { return colliders ? colliders->Count() : 0; }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    void Awake() override;
};

/// Crosses the links of `teleportAreaType` at once: the body is shown at the far end a moment later.
class TeleportAbility final : public Component {
    Ref<NavMeshAgent> agent;
    int teleportAreaType = Areas::teleport;
    Ref<IPlayer> player;
    Ref<ITimeAdapter> timeAdapter;
    bool teleporting = false;

public:
    COMPONENT(TeleportAbility, Component, FIELD(agent), FIELD(teleportAreaType), SERVICE(player), SERVICE(timeAdapter));

    bool Teleporting() const { return teleporting; }

protected:
    void Update() override;

private:
    Task<> TryTeleport();
};

/// Lets a character wander by itself: an idle pose for two to seven seconds, then a walk to a reachable point within
/// `wanderRadius`, and again. Anything that enters its trigger volume sends it on at once. A point is looked for at
/// most 30 times a call; without one the character idles again.
class RandomWander final : public Component, public virtual ITriggerListener {
    Ref<Animator> animator;
    Ref<EnemyWalkerNavigation> enemyWalker;
    Ref<PathCalculatorAbilityNavigation> pathCalculator;
    float dampTimeForAnimator = 0;
    float dampDeltaTimeForAnimator = 0;
    int idleClips = 0;
    Ref<ITimeAdapter> timeAdapter;
    bool wandering = false;
    bool waiting = false;
    float wanderRadius = 2;

public:
    COMPONENT(RandomWander, Component, FIELD(animator), FIELD(enemyWalker), FIELD(pathCalculator),
              FIELD(dampTimeForAnimator), FIELD(dampDeltaTimeForAnimator), FIELD(idleClips), SERVICE(timeAdapter),
              FIELD(wanderRadius));

    bool Wandering() const { return wandering; }
    bool Waiting() const { return waiting; }

    void OnTriggerEnter(Collider& other) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Task<> Idle();
    void HandleArrival();
    void NewDestination();
};

/// Sends a fleeing character to the listed point farthest from the target that it sees; the earliest wins a tie. It
/// only sets the destination: the character's behaviour or animator starts the walk.
class RunAwaySetWalkerFarthestDestinationOnSeeTarget final : public Component {
    Ref<SeeTargetAbility> seeTargetAbility;
    Ref<EnemyWalkerNavigation> walkerNavigation;
    Ref<PathCalculatorAbilityNavigation> pathCalculator;
    List<Ref<Transform>> transformsToRunAway;

public:
    COMPONENT(RunAwaySetWalkerFarthestDestinationOnSeeTarget, Component, FIELD(seeTargetAbility),
              FIELD(walkerNavigation), FIELD(pathCalculator), FIELD(transformsToRunAway));

    /// The point it would run to from `target`.
    Ref<Transform> FarthestFrom(const ITarget& target) const;

    std::string Validate() const override;

protected:
    void Start() override;

private:
    void HandleTargetSeen();
};

} // namespace Tolbarrows::Game::IA::Enemy::Abilities
