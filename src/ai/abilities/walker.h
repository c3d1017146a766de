#pragma once

#include "ai/api/abilities.h"
#include "ai/api/enemy_stats.h"
#include "app/api/session.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"

namespace Tolbarrows::Game::IA::Enemy::Abilities {

/// What every walker of an enemy's navigation agent shares: the speeds, the moves and the placing, the destinations
/// and the turning and arrival step. Arrival is reported in every frame within reach, and the listener stops it or
/// gives it a farther destination.
class NavigationWalker : public Component, public virtual IEnemyWalker {
protected:
    Ref<CapsuleCollider> capsuleCollider;
    Ref<NavMeshAgent> agent;
    float minDistanceToReachTarget = 0.6f;
    float runSpeed = 3.5f;
    float walkSpeed = 1;
    Ref<IGameRestarter> gameRestarter;
    float crouchSlowSpeed = 0.7f;
    float crouchFastSpeed = 0.7f;
    bool crouching = false;
    bool run = false;
    bool walking = false;

public:
    COMPONENT(NavigationWalker, Component, FIELD(capsuleCollider), FIELD(agent), FIELD(minDistanceToReachTarget),
              FIELD(runSpeed), FIELD(walkSpeed), SERVICE(gameRestarter), FIELD(crouchSlowSpeed),
              FIELD(crouchFastSpeed));

    Vector3 Destination() const override;
    Vector3 Position() const override;
    float Speed() const override;
    /// Every speed change goes through here, so that `OnWalkSpeedUpdated` follows it.
    void SetSpeed(float speed);
    float WalkSpeed() const override { return walkSpeed; }
    void SetWalkSpeed(float speed) override { walkSpeed = speed; }
    float RunSpeed() const override { return runSpeed; }
    void SetRunSpeed(float speed) override { runSpeed = speed; }
    float CrouchSlowSpeed() const override { return crouchSlowSpeed; }
    void SetCrouchSlowSpeed(float speed) override { crouchSlowSpeed = speed; }
    float CrouchFastSpeed() const override { return crouchFastSpeed; }
    void SetCrouchFastSpeed(float speed) override { crouchFastSpeed = speed; }
    float RemainingDistanceToDestination() const override;
    bool IsRunning() const override { return run; }
    bool Walking() const { return walking; }
    bool Crouching() const { return crouching; }
    Ref<NavMeshAgent> Agent() const { return agent; }

    Task<> MoveToTransform(Ref<Transform> transformToMove, IA::Location location) override;
    void MoveToTransformInstant(Ref<Transform> transformToMove) override;
    Task<> MoveToTransformSmooth(Ref<Transform> transformToMove) override;
    Task<> MoveToTransformSmooth(Ref<Transform> transformToMove, float movementTime) override;
    Task<> MoveToPosition(Vector3 position) override;
    void MoveToPositionInstant(Vector3 position) override;
    void BeginAbility() override { BeginAbility(false); }
    using IEnemyWalker::BeginAbility;
    void OnResurrect() override;
    void SetDestination(const NavMeshPath& path, Vector3 position) override;
    void SetDestination(Vector3 targetPosition) override;
    void LookAtPositionInstant(Vector3 positionToLookAt) override;

protected:
    bool AgentRunning() const;
    /// Turns toward the next corner and reports arrival.
    void FollowPath();
    void TakeSpeeds(const EnemyStatsData& stats);

private:
    // The latest destination asked for, counted, so that a glide that warps the agent knows where to go on to.
    Vector3 requestedDestination{};
    int destinationRequests = 0;
};

/// The walker of most enemies: it walks, runs, crouches and climbs at the speeds of its statistics.
class EnemyWalkerNavigation : public NavigationWalker, public virtual IStatsUpdatable {
    bool setOnStartLevel = true;
    Ref<IEnemyProperties> enemyProperties;

public:
    COMPONENT(EnemyWalkerNavigation, NavigationWalker, FIELD(setOnStartLevel));

    void BeginAbility(bool run) override;
    using NavigationWalker::BeginAbility;
    void StopAbility() override;
    void OnStartCrouching() override;
    void OnStopCrouching() override;
    void OnStartClimbing() override;
    void OnStopClimbing() override;
    void OnDie() override;
    void UpdateStats(const EnemyStatsData& stats) override { TakeSpeeds(stats); }

protected:
    void Start() override;
    void Update() override;

private:
    void OnStartLevel();
};

/// Plans paths for an enemy; a target off the mesh is replaced by the nearest mesh point within 2.5 m.
class PathCalculatorAbilityNavigation final : public Component, public virtual IPathCalculator {
    Ref<NavMeshAgent> agent;
    Vector3 lastSampledPosition{};
    Vector3 originalPosition{};

public:
    COMPONENT(PathCalculatorAbilityNavigation, Component, FIELD(agent));

    NavMeshPath CalculatePath(Vector3 targetPosition) override;
    void Init() override {}
    Vector3 LastSampledPosition() const { return lastSampledPosition; }
    Vector3 OriginalPosition() const { return originalPosition; }
};

/// Keeps an agent turned toward a target, on the horizontal, while asked to.
class FaceToTargetRotationModifier final : public Component {
    float rotationSpeed = 0.5f;
    Ref<NavMeshAgent> navMeshAgent;
    Ref<ITarget> target;
    bool doRotate = false;

public:
    COMPONENT(FaceToTargetRotationModifier, Component, FIELD(rotationSpeed), FIELD(navMeshAgent));

    void DoFaceToTarget(Ref<ITarget> newTarget);
    void StopFaceToTarget() { doRotate = false; }
    bool Rotating() const { return doRotate; }

protected:
    void Update() override;
};

} // namespace Tolbarrows::Game::IA::Enemy::Abilities
