/*
 * Moves an enemy over the navigation mesh and turns its body. Stats fill the speed fields,
 * BeginAbility and the crouch and climb handlers choose among them, and SetSpeed passes the choice
 * to the agent and to listeners. While walking is set, Update calls FollowPath, which turns the
 * body and reports arrival. The MoveTo methods shift the body directly, and several then warp the
 * agent to it. Path planning and turning to face a target are separate components that work on an
 * agent too.
 */
#include "ai/abilities/walker.h"

#include "ai/api/targets.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"

namespace Tolbarrows::Game::IA::Enemy::Abilities {

namespace {
// Climbing is slow whatever the run and crouch flags say.
constexpr float climbSpeed = 0.4f;
// How far from a target a mesh point may stand in for it.
constexpr float sampleRadius = 2.5f;
// Farther than this, a move to a transform is a jump rather than a glide.
constexpr float smoothMoveLimit = 2;
} // namespace

Vector3 NavigationWalker::Destination() const {
    return agent->Destination();
}

Vector3 NavigationWalker::Position() const {
    return Owner().Position();
}

float NavigationWalker::Speed() const {
    return agent->Speed();
}

// Listeners get the speed read back from the agent, not the one asked for.
void NavigationWalker::SetSpeed(float speed) {
    agent->SetSpeed(speed);
    OnWalkSpeedUpdated(agent->Speed());
}

float NavigationWalker::RemainingDistanceToDestination() const {
    return agent->RemainingDistance();
}

// False for a missing agent as well as a disabled one, so callers need no null test of their own.
bool NavigationWalker::AgentRunning() const {
    return agent && agent->IsActiveAndEnabled();
}

void EnemyWalkerNavigation::Start() {
    if (setOnStartLevel && gameRestarter)
        gameRestarter->OnStartLevel.Subscribe(this, &EnemyWalkerNavigation::OnStartLevel);
}

void EnemyWalkerNavigation::OnStartLevel() {
    enemyProperties = Find<IEnemyProperties>();
    if (enemyProperties)
        UpdateStats(enemyProperties->CurrentStats());
}

void NavigationWalker::TakeSpeeds(const EnemyStatsData& stats) {
    runSpeed = stats.runSpeed;
    walkSpeed = stats.speed;
    crouchSlowSpeed = stats.crouchSlowSpeed;
    crouchFastSpeed = stats.crouchFastSpeed;
}

// Also used to change pace: a call during a walk swaps between walking and running, and the
// crouching flag picks the pair of speeds.
void EnemyWalkerNavigation::BeginAbility(bool running) {
    if (!agent)
        return;
    walking = true;
    run = running;
    if (AgentRunning()) {
        agent->SetStopped(false);
        agent->SetUpdateRotation(true);
    }
    if (crouching)
        SetSpeed(run ? crouchFastSpeed : crouchSlowSpeed);
    else
        SetSpeed(run ? runSpeed : walkSpeed);
}

// Clearing the velocity halts the agent at once instead of letting it brake. The speed goes to 0
// even on a disabled agent, which is what the crouch and climb handlers test.
void EnemyWalkerNavigation::StopAbility() {
    walking = false;
    if (AgentRunning()) {
        agent->SetStopped(true);
        agent->SetVelocity({});
        agent->SetUpdateRotation(false);
    }
    if (agent)
        SetSpeed(0);
}

void EnemyWalkerNavigation::OnStartCrouching() {
    crouching = true;
    // An enemy standing still only records the flag; the next BeginAbility then picks a crouch
    // speed.
    if (agent->Speed() > 0)
        SetSpeed(run ? crouchFastSpeed : crouchSlowSpeed);
}

void EnemyWalkerNavigation::OnStopCrouching() {
    crouching = false;
    if (walking)
        SetSpeed(run ? runSpeed : walkSpeed);
}

// Leaves walking and run untouched, so OnStopClimbing can tell whether to give a speed back. A
// stop during the climb keeps it at 0.
void EnemyWalkerNavigation::OnStartClimbing() {
    if (agent->Speed() > 0)
        SetSpeed(climbSpeed);
}

void EnemyWalkerNavigation::OnStopClimbing() {
    if (walking)
        SetSpeed(run ? runSpeed : walkSpeed);
}

// OnResurrect turns the collider on again, along with the agent.
void EnemyWalkerNavigation::OnDie() {
    if (capsuleCollider)
        capsuleCollider->EnableComponent(false);
}

void NavigationWalker::OnResurrect() {
    if (agent)
        agent->EnableComponent(true);
    if (capsuleCollider)
        capsuleCollider->EnableComponent(true);
}

// A refused request changes neither requestedDestination nor the counter, so a glide in progress
// does not take it for a new order.
void NavigationWalker::SetDestination(const NavMeshPath& path, Vector3 position) {
    if (!AgentRunning() || !agent->IsOnNavMesh()) {
        Log::Debug("MAL: no se ha podido asignar el path");
        return;
    }
    agent->SetDestination(position);
    // Comes after SetDestination so that the ready path replaces the one the agent would plan
    // itself.
    agent->SetPath(path);
    requestedDestination = position;
    ++destinationRequests;
}

void NavigationWalker::SetDestination(Vector3 targetPosition) {
    agent->SetDestination(targetPosition);
    requestedDestination = targetPosition;
    ++destinationRequests;
}

void NavigationWalker::MoveToTransformInstant(Ref<Transform> transformToMove) {
    SceneObject& body = agent->Owner();
    // With position updates on, the agent would drag the body back to its own simulated place. The
    // warp then brings the agent to the body before it steers again.
    agent->SetUpdatePosition(false);
    body.SetPosition(transformToMove->Position());
    body.SetRotation(transformToMove->Rotation());
    agent->SetUpdatePosition(true);
    agent->Warp(Owner().Position());
}

void NavigationWalker::LookAtPositionInstant(Vector3 positionToLookAt) {
    Owner().SetRotation(Maths::LookRotation(positionToLookAt - Owner().Position()));
    // Moving the body onto itself changes nothing visible but runs the same steps that bring the
    // agent in line.
    MoveToTransformInstant(&Owner());
}

Task<> NavigationWalker::MoveToTransformSmooth(Ref<Transform> transformToMove, float movementTime) {
    Ref<SceneObject> body = &agent->Owner();
    if (body == transformToMove)
        co_return;
    const Ref<NavMeshAgent> movedAgent = agent;
    // A warp forgets the way; the enemy walks on to where it was going, or to where it was sent meanwhile, once it is
    // asked to walk again.
    const bool hadPath = movedAgent->HasPath();
    const Vector3 destination = movedAgent->Destination();
    // Tells whether SetDestination was called during the glide: if the count was 4 and is 5
    // afterwards, requestedDestination wins over the way saved here.
    const int requestsBefore = destinationRequests;
    movedAgent->SetUpdatePosition(false);
    const Tween sequence =
        Tweens::Sequence()
            .Append(Tweens::Move(body, transformToMove->Position(), movementTime))
            .Join(Tweens::LocalRotate(body, transformToMove->LocalEulerAngles(), movementTime, RotateMode::Shortest));
    co_await sequence.Finished();
    // The agent can be gone by the end of the tween, so it is tested again after the wait.
    if (movedAgent) {
        movedAgent->SetUpdatePosition(true);
        movedAgent->Warp(Owner().Position());
        if (movedAgent->IsOnNavMesh()) {
            if (destinationRequests != requestsBefore)
                movedAgent->SetDestination(requestedDestination);
            else if (hadPath)
                movedAgent->SetDestination(destination);
        }
    }
}

// Glides at walking pace: 1 m at a walkSpeed of 2 takes half a second. walkSpeed must not be zero
// here.
Task<> NavigationWalker::MoveToTransformSmooth(Ref<Transform> transformToMove) {
    const float distance = glm::distance(agent->Owner().Position(), transformToMove->Position());
    return MoveToTransformSmooth(transformToMove, distance / walkSpeed);
}

// The location changes only once the body has arrived, after the glide or the jump. A distance of
// exactly 2 m still glides.
Task<> NavigationWalker::MoveToTransform(Ref<Transform> transformToMove, IA::Location location) {
    if (glm::distance(agent->Owner().Position(), transformToMove->Position()) > smoothMoveLimit)
        MoveToTransformInstant(transformToMove);
    else
        co_await MoveToTransformSmooth(transformToMove);
    if (const auto changer = Find<ILocationChanger>())
        changer->SetLocation(location);
}

Task<> NavigationWalker::MoveToPosition(Vector3 position) {
    Ref<SceneObject> body = &agent->Owner();
    const float distance = glm::distance(body->Position(), position);
    co_await Tweens::Move(body, position, distance / walkSpeed).Finished();
}

void NavigationWalker::MoveToPositionInstant(Vector3 position) {
    Tweens::Move(&agent->Owner(), position, 0);
}

void EnemyWalkerNavigation::Update() {
    if (walking && agent)
        FollowPath();
}

void NavigationWalker::FollowPath() {
    SceneObject& body = Owner();
    const Vector3 heading = agent->SteeringTarget() - body.Position();
    // The squared length is compared, so headings shorter than 0.00001 m are ignored: they give no
    // usable direction. On a link the body is left to whatever carries it across.
    if (glm::dot(heading, heading) >= 1e-10f && !agent->IsOnOffMeshLink() && agent->IsOnNavMesh()) {
        const Quaternion current = body.Rotation();
        const Quaternion look = Maths::LookRotation(heading);
        // Only y and w come from the new direction; x and z stay as they are, so the blend works
        // on the turn about the vertical axis and not on the tilt towards a higher or lower
        // corner.
        Quaternion blendTarget = current;
        blendTarget.y = look.y;
        blendTarget.w = look.w;
        // The share of the turn made in this frame: 5 at a frame of 0.02 s gives 0.1. The clamp
        // keeps a long frame from overshooting.
        const float factor = std::clamp(agent->AngularSpeed() * Time::DeltaTime(), 0.0f, 1.0f);
        body.SetRotation(Maths::Lerp(current, blendTarget, factor));
    }
    // The straight distance backs up the agent's own figure, so a small RemainingDistance alone is
    // not an arrival. The event repeats each frame until the walk stops or the destination moves
    // away.
    if (agent->IsOnNavMesh() && agent->RemainingDistance() <= minDistanceToReachTarget &&
        glm::distance(body.Position(), agent->Destination()) < minDistanceToReachTarget)
        OnWalkingDestinationReached();
}

NavMeshPath PathCalculatorAbilityNavigation::CalculatePath(Vector3 targetPosition) {
    NavMeshPath path;
    // An agent that cannot plan now yields an empty path, and both remembered positions keep their
    // earlier values.
    if (!agent || !agent->IsActiveAndEnabled() || !agent->IsOnNavMesh() || agent->IsOnOffMeshLink())
        return path;
    if (agent->CalculatePath(targetPosition, path)) {
        // An empty originalPosition marks a direct path. lastSampledPosition is not cleared here
        // and may date from an earlier call.
        originalPosition = {};
        return path;
    }
    // The exact point failed, so the nearest mesh point within 2.5 m stands in for it. With none
    // in range the path goes back as the failed attempt left it.
    if (const auto hit = NavMesh::SamplePosition(targetPosition, sampleRadius, Areas::all)) {
        lastSampledPosition = hit->position;
        agent->CalculatePath(hit->position, path);
    } else {
        lastSampledPosition = {};
    }
    originalPosition = targetPosition;
    return path;
}

// A null target is ignored and the enemy goes on facing the previous one.
void FaceToTargetRotationModifier::DoFaceToTarget(Ref<ITarget> newTarget) {
    if (!newTarget)
        return;
    target = newTarget;
    doRotate = true;
}

void FaceToTargetRotationModifier::Update() {
    if (!doRotate || !target || !navMeshAgent)
        return;
    SceneObject& body = navMeshAgent->Owner();
    Vector3 heading = target->CheckPosition()->Position() - body.Position();
    // Flattened so that a target above or below does not tip the body over.
    heading.y = 0;
    const Quaternion look = Maths::LookRotation(heading);
    // Each frame covers a share of what is left, so the turn slows as it nears the target.
    const float factor = std::clamp(rotationSpeed * Time::DeltaTime(), 0.0f, 1.0f);
    body.SetRotation(Maths::Lerp(body.Rotation(), look, factor));
}

} // namespace Tolbarrows::Game::IA::Enemy::Abilities
