#pragma once

#include "ai/api/abilities.h"
#include "ai/api/enemy_stats.h"
#include "app/api/session.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"

namespace Tolbarrows::Game::IA::Enemy::Abilities {

/// Drives an enemy's navigation agent. It never stops by itself: arrival is reported in every frame within reach, and
/// the listener stops it or gives it a farther destination.
class EnemyWalkerNavigation : public Component, public virtual IEnemyWalker, public virtual IStatsUpdatable {
    Ref<CapsuleCollider> capsuleCollider;
    Ref<NavMeshAgent> agent;
    float minDistanceToReachTarget = 0.6f;
    float runSpeed = 3.5f;
    float walkSpeed = 1;
    bool setOnStartLevel = true;
    Ref<IGameRestarter> gameRestarter;
    float crouchSlowSpeed = 0.7f;
    float crouchFastSpeed = 0.7f;
    bool crouching = false;
    bool run = false;
    bool walking = false;
    Ref<IEnemyProperties> enemyProperties;

public:
    COMPONENT(EnemyWalkerNavigation, Component, FIELD(capsuleCollider), FIELD(agent), FIELD(minDistanceToReachTarget),
              FIELD(runSpeed), FIELD(walkSpeed), FIELD(setOnStartLevel), SERVICE(gameRestarter), FIELD(crouchSlowSpeed),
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

    Task<> MoveToTransform(Ref<Transform> transformToMove, IA::Location location) override;
    void MoveToTransformInstant(Ref<Transform> transformToMove) override;
    Task<> MoveToTransformSmooth(Ref<Transform> transformToMove) override;
    Task<> MoveToTransformSmooth(Ref<Transform> transformToMove, float movementTime) override;
    Task<> MoveToPosition(Vector3 position) override;
    void MoveToPositionInstant(Vector3 position) override;
    void BeginAbility() override { BeginAbility(false); }
    void BeginAbility(bool run) override;
    void StopAbility() override;
    void OnStartCrouching() override;
    void OnStopCrouching() override;
    void OnStartClimbing() override;
    void OnStopClimbing() override;
    void OnDie() override;
    void OnResurrect() override;
    void SetDestination(const NavMeshPath& path, Vector3 position) override;
    void SetDestination(Vector3 targetPosition) override;
    void LookAtPositionInstant(Vector3 positionToLookAt) override;
    void UpdateStats(const EnemyStatsData& stats) override;

protected:
    void Start() override;
    void Update() override;

private:
    void OnStartLevel();
    bool AgentRunning() const;

    // The latest destination asked for, counted, so that a glide that warps the agent knows where to go on to.
    Vector3 requestedDestination{};
    int destinationRequests = 0;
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
