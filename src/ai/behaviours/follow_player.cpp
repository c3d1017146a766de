/*
 * Drives an enemy's pursuit of the player in two forms: a running chase, and an armed one that
 * turns and shoots. BeginBehaviour starts a detached loop that lasts while
 * `updatingPlayerPosition` is set. The handlers for sight, arrival and state end steer it only
 * through shared fields, which it reads between its waits, so a change takes effect at the next
 * check and not at once. A loop that gives up by itself clears the flag and raises OnEndBehaviour.
 * Both forms gate the see-player reaction with a cooldown counted in Update.
 */
#include "ai/behaviours/follow_player.h"

#include "platform/animation/animation_clip.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/character_controller.h"
#include "platform/tween/tween.h"

namespace Tolbarrows::Game::IA::Enemy::Behaviour {

namespace {

// Counts up and stops exactly at `cooldown`, which is what lets the callers test for a finished
// cooldown with ==. With a cooldown of 10, an elapsed 9.99 plus a frame of 0.02 gives 10, not
// 10.01.
void CountCooldown(float& elapsed, float cooldown) {
    if (elapsed < cooldown)
        elapsed = std::min(elapsed + Time::DeltaTime(), cooldown);
}

} // namespace

void EnemyFollowPlayerBehaviour::Awake() {
    seeTarget = Find<IEnemySeeTarget>();
    SetMyState(State::FollowPlayer);
    isAgressiveBehaviour = true;
    if (const Ref<NavMeshAgent> agent = Find<NavMeshAgent>())
        agentType = agent->AgentType();
}

void EnemyFollowPlayerBehaviour::Update() {
    CountCooldown(lastTimeSeePlayerReaction, minTimeBetweenSeePlayerReactions);
}

// The count of finishes is taken before the wait and compared after it, so a SetBehaviourFinished
// during the reaction is noticed. With the cooldown still running nothing is awaited and the
// answer is false.
Task<bool> EnemyFollowPlayerBehaviour::PlayReactionIfDue(CancellationToken token) {
    const int finishesBefore = finishes;
    if (lastTimeSeePlayerReaction == minTimeBetweenSeePlayerReactions) {
        OnSeePlayerReaction();
        co_await enemyAnimator->SeePlayerReaction(token);
        lastTimeSeePlayerReaction = 0;
    }
    co_return finishes != finishesBefore;
}

Task<> EnemyFollowPlayerBehaviour::BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) {
    co_await EnemyBehaviour::BeginBehaviour(animator, token);
    target = seeTarget ? seeTarget->CurrentTarget() : nullptr;
    // Started before the reaction, so the target's position is already announced while the
    // reaction plays.
    Detach(StartFollowingPlayer(token));
    playerLost = false;
    countdownToForgetPlayer = secondsToForgetPlayer;
    if (co_await PlayReactionIfDue(token))
        co_return;
    GoToPlayer();
    OnStartFollowingPlayer();
}

void EnemyFollowPlayerBehaviour::GoToPlayer() {
    enemyAnimator->StartWalking(true);
}

Task<> EnemyFollowPlayerBehaviour::StartFollowingPlayer(CancellationToken token) {
    // Set before the loop's first check, which asks FollowingPlayer() and would otherwise end it
    // at once.
    updatingPlayerPosition = true;
    const int chase = ++chases;
    const Ref<NavMeshAgent> agent = Find<NavMeshAgent>();
    const int period = static_cast<int>(secondsBetweenFollowingChecking * 1000);
    while (FollowingPlayer() && chase == chases) {
        // No new destination is announced while the agent crosses an off-mesh link. These rounds
        // also skip the forget countdown below, so time spent on a link does not count towards
        // giving up.
        if (agent && agent->IsOnOffMeshLink()) {
            co_await timeAdapter->Delay(period, token);
            continue;
        }
        if (!target && seeTarget)
            target = seeTarget->CurrentTarget();
        if (target && target->FeetPosition()) {
            const Vector3 feet = target->FeetPosition()->Position();
            // Looks for a walkable point within 1 unit of the feet, for this agent's type. If
            // there is none, as with a target standing off the mesh, the raw feet position is
            // announced.
            const auto hit = NavMesh::SamplePosition(feet, 1, Areas::all, agentType);
            OnTargetNewPositionFound(hit ? hit->position : feet);
            const Ref<IEnemyWalker> walker = enemyAnimator ? enemyAnimator->EnemyWalker() : nullptr;
            if (walker && !walker->IsRunning())
                GoToPlayer();
        }
        co_await timeAdapter->Delay(period, token);
        // A newer chase shares `playerLost` and the countdown, so a loop that has been replaced
        // must leave before it touches them.
        if (chase != chases)
            co_return;
        if (playerLost) {
            // Falls by one period for each wait with the player out of sight: with 4 s and a
            // period of 0.5 s, the eighth such wait ends the chase. Only seeing the player, a new
            // begin or the state's end refills it.
            countdownToForgetPlayer -= secondsBetweenFollowingChecking;
            if (countdownToForgetPlayer <= 0) {
                // Cleared before the events are raised, so listeners that ask FollowingPlayer()
                // get false.
                updatingPlayerPosition = false;
                OnStopFollowingPlayer();
                OnEndBehaviour();
            }
        }
    }
}

// Refills the whole countdown, so short losses of sight do not add up.
Task<State> EnemyFollowPlayerBehaviour::DoOnSeePlayer(CancellationToken token) {
    playerLost = false;
    countdownToForgetPlayer = secondsToForgetPlayer;
    if (seeTarget)
        target = seeTarget->CurrentTarget();
    return EnemyBehaviour::DoOnSeePlayer(token);
}

Task<State> EnemyFollowPlayerBehaviour::DoOnStopSeeingPlayer(CancellationToken token) {
    playerLost = true;
    return EnemyBehaviour::DoOnStopSeeingPlayer(token);
}

// Only the flag is cleared here; the loop may still be in its wait and leaves when it next checks.
Task<State> EnemyFollowPlayerBehaviour::DoOnTargetReached(CancellationToken token) {
    updatingPlayerPosition = false;
    OnStopFollowingPlayer();
    return EnemyBehaviour::DoOnTargetReached(token);
}

Task<State> EnemyFollowPlayerBehaviour::DoOnEndState(CancellationToken token) {
    updatingPlayerPosition = false;
    playerLost = false;
    OnStopFollowingPlayer();
    countdownToForgetPlayer = secondsToForgetPlayer;
    return EnemyBehaviour::DoOnEndState(token);
}

void EnemyFollowPlayerBehaviour::SetBehaviourFinished() {
    ++finishes;
    OnStopFollowingPlayer();
    updatingPlayerPosition = false;
}

void EnemyFollowPlayerBehaviour::StopFollowingPlayer() {
    OnStopFollowingPlayer();
    OnEndBehaviour();
}

void EnemyFollowPlayerShooterBehaviour::Awake() {
    SetMyState(State::FollowPlayer);
}

void EnemyFollowPlayerShooterBehaviour::Update() {
    CountCooldown(lastTimeSeePlayerReaction, minTimeBetweenSeePlayerReactions);
}

Task<> EnemyFollowPlayerShooterBehaviour::BeginBehaviour(Ref<IEnemyAnimator> animator, CancellationToken token) {
    co_await EnemyBehaviour::BeginBehaviour(animator, token);
    if (loopRunning)
        co_return;
    // The call runs the loop up to its first wait, so `loopRunning` already tells below whether it
    // started.
    Task<bool> loop = StartFollowingPlayer(token);
    // The start is told only of a loop that really started: one begun while the player cannot move ends at once.
    if (loopRunning)
        OnStartFollowingPlayer();
    Detach(loop);
}

Task<bool> EnemyFollowPlayerShooterBehaviour::StartFollowingPlayer(CancellationToken token) {
    if (loopRunning)
        co_return false;
    if (!player->CanMove()) {
        SetBehaviourFinished();
        co_return false;
    }
    loopRunning = true;
    updatingPlayerPosition = true;
    // Resets the flag on every way out of the loop, an exception included; left set, it would
    // block all later starts.
    ScopeGuard done([this] { loopRunning = false; });
    if (lastTimeSeePlayerReaction == minTimeBetweenSeePlayerReactions) {
        OnSeePlayerReaction();
        co_await enemyAnimator->SeePlayerReaction(token);
    }
    lastTimeSeePlayerReaction = 0;
    // The conditions are read between rounds only: a turn and its shooting clips are played out
    // before a stop takes effect.
    while (updatingPlayerPosition && player->CanMove()) {
        const Ref<ITarget> playerTarget = player->TargetBehaviour();
        co_await FaceTargetAndShoot(playerTarget->FeetPosition()->Position());
    }
    SetBehaviourFinished();
    co_return true;
}

// Turns the agent's object where there is an agent, otherwise the owner, and waits for the turn of
// 0.2 s before it measures the distance. The player's position is read after the turn, as the
// player may have moved meanwhile; `destination` stands in when there is no controller. With the
// default of 1.5, a player at 3 is shot at and one at 1.2 is only faced.
Task<> EnemyFollowPlayerShooterBehaviour::FaceTargetAndShoot(Vector3 destination) {
    SceneObject& body = Find<NavMeshAgent>() ? Find<NavMeshAgent>()->Owner() : Owner();
    co_await Tweens::LookAt(Ref<Transform>(body), destination, 0.2f, true).Finished();
    const Ref<IPlayerMovement> movement = player->PlayerMovement();
    const Vector3 playerPosition =
        movement && movement->CharacterController() ? movement->CharacterController()->Owner().Position() : destination;
    if (glm::distance(Owner().Position(), playerPosition) > minDistanceToShoot)
        co_await enemyAnimator->StopAtTransformAndPlayCustomAnimation(Ref<Transform>(Owner()), shootClips, false, 0);
}

Task<State> EnemyFollowPlayerShooterBehaviour::DoOnEndState(CancellationToken token) {
    updatingPlayerPosition = false;
    OnStopFollowingPlayer();
    return EnemyBehaviour::DoOnEndState(token);
}

void EnemyFollowPlayerShooterBehaviour::SetBehaviourFinished() {
    updatingPlayerPosition = false;
    OnStopFollowingPlayer();
    OnEndBehaviour();
}

} // namespace Tolbarrows::Game::IA::Enemy::Behaviour
