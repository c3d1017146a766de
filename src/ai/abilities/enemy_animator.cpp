/*
 * Drives an enemy's animator and keeps its walker, capsule collider and nav mesh agent in step
 * with it. Walk requests run as detached tasks through WalkWhenFree, which holds them back while a
 * reaction to the player runs and then tests again whether the enemy may walk. Reactions lie
 * between BeginReaction and EndReaction and share `reactionPlaying` with the custom clips. Init
 * has to come first, since both rely on the killable it looks up.
 */
#include "ai/abilities/enemy_animator.h"

#include "environment/api/hit_contracts.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace Tolbarrows::Game::IA::Enemy::Abilities {

namespace {
constexpr float customClipFade = 0.2f;
} // namespace

Ref<IEnemyWalker> EnemyAnimatorAbility::EnemyWalker() const {
    return enemyWalker;
}

Ref<Transform> EnemyAnimatorAbility::TransformToCatchPlayer() const {
    return transformToCatchPlayer;
}

void EnemyAnimatorAbility::SetTransformToCatchPlayer(Ref<Transform> transform) {
    transformToCatchPlayer = transform;
}

Ref<Animator> EnemyAnimatorAbility::Animator() const {
    return animator;
}

bool EnemyAnimatorAbility::InteractingWithPlayer() const {
    return interactingWithPlayer;
}

void EnemyAnimatorAbility::SetInteractingWithPlayer(bool interacting) {
    interactingWithPlayer = interacting;
}

bool EnemyAnimatorAbility::Running() const {
    return running;
}

bool EnemyAnimatorAbility::Disabled() const {
    return disabled;
}

void EnemyAnimatorAbility::SetDisabled(bool value) {
    disabled = value;
}

void EnemyAnimatorAbility::Update() {
    const float speed = enemyWalker ? enemyWalker->Speed() : 0;
    animator->SetFloat("walkSpeed", speed, dampTimeForAnimator, dampDeltaTimeForAnimator * Time::DeltaTime());
}

// The first walker given is kept: a later Init ignores its argument but still looks up the
// killable and the killer again and clears the reaction and attack state.
void EnemyAnimatorAbility::Init(Ref<IEnemyWalker> walker) {
    if (!enemyWalker) {
        enemyWalker = walker;
        animator->SetBool("crouch", false);
    }
    killable = Find<IKillable>();
    killer = Find<IEnemyPlayerKiller>();
    running = false;
    reactionPlaying = false;
    animator->SetBool("attacking", false);
    animator->SetBool("isAlive", true);
}

void EnemyAnimatorAbility::StopWalking() {
    animator->SetBool("attacking", false);
    animator->SetFloat("walkSpeed", 0);
    if (enemyWalker)
        enemyWalker->StopAbility();
    if ((!killable || killable->IsAlive()) && !disabled && animator->GetBool("isAlive"))
        OnStopWalking();
}

void EnemyAnimatorAbility::StopOnSeePlayer() {
    animator->SetFloat("walkSpeed", 0);
    if (enemyWalker)
        enemyWalker->StopAbility();
    OnStopWhenSeePlayer();
}

void EnemyAnimatorAbility::StopToInteract() {
    animator->SetFloat("walkSpeed", 0);
    if (enemyWalker)
        enemyWalker->StopAbility();
    OnStopToInteract();
}

// Asks for a walk at a new gait and needs a living player. While another request waits for a
// reaction to end, this one is dropped.
void EnemyAnimatorAbility::StartWalking(bool run) {
    if ((killable && !killable->IsAlive()) || !player->Alive() || disabled || waitingSeePlayerReaction)
        return;
    Detach(WalkWhenFree(run, false));
}

// Resumes at the gait last chosen. Unlike the other overload it does not ask whether the player is
// alive, but it needs a walker.
void EnemyAnimatorAbility::StartWalking() {
    if ((killable && !killable->IsAlive()) || !enemyWalker || disabled || waitingSeePlayerReaction)
        return;
    Detach(WalkWhenFree(running, true));
}

Task<> EnemyAnimatorAbility::WalkWhenFree(bool run, bool keepRunFlag) {
    if (reactionPlaying) {
        waitingSeePlayerReaction = true;
        co_await WaitSeePlayerReactionEnds();
        waitingSeePlayerReaction = false;
    }
    const auto electrocutable = Find<IElectrocutable>();
    // Tested again because the enemy may have died, been disabled or been electrocuted while the
    // task waited for the reaction.
    if ((killable && !killable->IsAlive()) || (!keepRunFlag && !player->Alive()) || disabled ||
        (electrocutable && electrocutable->Electrocuted()))
        co_return;
    const auto agent = Find<NavMeshAgent>();
    if (keepRunFlag) {
        // `running` is read here instead of `run`, so a gait that EndReaction chose during the
        // wait is the one used.
        if (enemyWalker)
            enemyWalker->BeginAbility(running);
        if (enemyCapsuleCollider)
            enemyCapsuleCollider->EnableComponent(true);
        if (agent)
            agent->EnableComponent(true);
        co_return;
    }
    running = run;
    if (enemyCapsuleCollider)
        enemyCapsuleCollider->EnableComponent(true);
    if (agent)
        agent->EnableComponent(true);
    enemyWalker->BeginAbility(run);
}

// Sees only an end raised after the subscription, so callers test `reactionPlaying` first or they
// would wait for the next reaction. The fresh owner lets one waiter unsubscribe without removing
// the others.
Task<> EnemyAnimatorAbility::WaitSeePlayerReactionEnds() {
    const CompletionSource<> ended;
    const auto owner = MakeShared<Object>();
    seeplayerReactionEnds.Subscribe(owner.Get(), [ended] { ended.TrySetResult(); });
    co_await ended.GetTask();
    seeplayerReactionEnds.UnsubscribeAll(owner.Get());
}

Task<> EnemyAnimatorAbility::ManageSeePlayerReaction(CancellationToken token) {
    co_await timeAdapter->Delay(TimeSpan(seePlayerReactionTime), token);
}

// Refuses a crouching enemy and a second reaction during a running one. The flag is set before the
// stop, so a walk requested by a listener of that stop waits.
bool EnemyAnimatorAbility::BeginReaction() {
    if (animator->GetBool("crouch") || reactionPlaying)
        return false;
    reactionPlaying = true;
    StopOnSeePlayer();
    if (enemyWalker)
        enemyWalker->StopAbility();
    return true;
}

void EnemyAnimatorAbility::EndReaction(bool run) {
    if (player->Alive() && killable->IsAlive()) {
        running = run;
        // `reactionPlaying` is still set here, so the walk parks in WalkWhenFree until the event
        // at the end of this method releases it. If a request is already parked, that one goes on
        // instead.
        StartWalking(run);
    }
    if (!killable->IsAlive() && enemyWalker)
        enemyWalker->StopAbility();
    reactionPlaying = false;
    seeplayerReactionEnds();
}

Task<> EnemyAnimatorAbility::SeePlayerReaction(CancellationToken token) {
    if (!BeginReaction())
        co_return;
    co_await ManageSeePlayerReaction(token);
    EndReaction(true);
}

Task<> EnemyAnimatorAbility::ForceReaction(Ref<EnemyReactionManager> seePlayerManager, CancellationToken token) {
    if (!BeginReaction())
        co_return;
    // A reaction that ends as cancelled ends this as well, and the reaction counts as running until the next Init.
    co_await seePlayerManager->ManageEnemyReaction(token);
    // A forced reaction ends at walking pace, the enemy's own in a run.
    EndReaction(false);
}

void EnemyAnimatorAbility::Sleep() {
    // An enemy whose animator still shows movement is not put to sleep; StopWalking writes the 0
    // that this test needs.
    if (animator->GetFloat("walkSpeed") > 0) {
        Log::Debug("ha intentado dormir cuando esta andando...");
        return;
    }
    if (enemyCapsuleCollider)
        enemyCapsuleCollider->EnableComponent(false);
    if (const auto agent = Find<NavMeshAgent>())
        agent->EnableComponent(false);
    if (enemyWalker)
        enemyWalker->StopAbility();
    animator->CrossFadeInFixedTime("Sleep", 0);
    animator->SetInteger("Nervous", 0);
}

Task<> EnemyAnimatorAbility::GetUp(CancellationToken token) {
    if (enemyWalker)
        enemyWalker->StopAbility();
    animator->CrossFadeInFixedTime("GetUp", 0.2f);
    // Without a clip the delay is 0. The agent and the collider, both switched off by Sleep, come
    // back before the walker starts, so it has an agent to work with.
    co_await timeAdapter->Delay(TimeSpan(getUpClip ? getUpClip->Length() : 0), token);
    WakeBody();
    if (enemyWalker)
        enemyWalker->BeginAbility();
}

void EnemyAnimatorAbility::WakeBody() {
    if (const auto agent = Find<NavMeshAgent>()) {
        agent->EnableComponent(true);
        agent->SetUpdatePosition(true);
        // The agent is put where the body stands now, so that it does not draw the body back to
        // where it was switched off.
        agent->Warp(agent->Owner().Position());
    }
    if (enemyCapsuleCollider)
        enemyCapsuleCollider->EnableComponent(true);
}

void EnemyAnimatorAbility::Rest() {
    animator->CrossFadeInFixedTime("Rest", 0.3f);
}

void EnemyAnimatorAbility::StartCrouching() {
    animator->SetBool("crouch", true);
}

void EnemyAnimatorAbility::StopCrouching() {
    animator->SetBool("crouch", false);
}

void EnemyAnimatorAbility::StartClimbing(bool climbUp) {
    animator->CrossFadeInFixedTime("Climb", 0.2f);
    animator->SetFloat("climbDirection", climbUp ? 1.0f : -1.0f);
    animator->SetBool("climb", true);
}

void EnemyAnimatorAbility::StopClimbing() {
    animator->SetBool("climb", false);
}

void EnemyAnimatorAbility::OnResurrect() {
    if (enemyCapsuleCollider)
        enemyCapsuleCollider->EnableComponent(true);
}

// Climbing wins over crouching when both bools are on. `attacking` stays on until StopWalking or
// Init clears it, and meanwhile it keeps further custom clips from starting.
void EnemyAnimatorAbility::PlayCatchAnimation() {
    OnTryCatchPlayer();
    animator->SetBool("attacking", true);
    if (animator->GetBool("climb"))
        animator->Play("AttackClimbing");
    else if (animator->GetBool("crouch"))
        animator->Play("CrouchAttack");
    else
        animator->Play("Attack");
}

void EnemyAnimatorAbility::OnFinishCatch() {}

void EnemyAnimatorAbility::AnimationOnCatchPlayer() {
    // A stunning enemy has no killer, and no target is known before the first kill.
    if (!killer)
        return;
    if (const Ref<ITarget> target = killer->LastTargetKilled())
        target->OnCatch(killPosition);
}

void EnemyAnimatorAbility::AnimationOnHitPlayer() {
    if (killable && !killable->IsAlive())
        return;
    const Ref<ITarget> target = killer ? killer->LastTargetKilled() : Ref<ITarget>{};
    if (!target) {
        Log::Debug("va a matar a un target NULL");
        return;
    }
    target->OnHit();
}

void EnemyAnimatorAbility::HitPlayerSound() {
    audioProvider->Play3DSoundAtTransform(hitSoundName, &Owner());
}

void EnemyAnimatorAbility::PlaySound(std::string soundName) {
    audioProvider->Play3DSoundAtTransform(soundName, &Owner());
}

void EnemyAnimatorAbility::OnDie() {
    // A disabled animator stops where it stands.
    animator->EnableComponent(false);
    if (!dieSoundName.empty())
        audioProvider->Play3DSoundAtTransform(dieSoundName, &Owner());
}

Task<bool> EnemyAnimatorAbility::PlayCustomAnimation(List<Ref<AnimationClip>> clips, bool walk) {
    return StopAtTransformAndPlayCustomAnimation(&Owner(), std::move(clips), walk, 0);
}

Task<bool> EnemyAnimatorAbility::PlayCustomAnimation(List<Ref<AnimationClip>> clips, bool walk, float time) {
    return StopAtTransformAndPlayCustomAnimation(&Owner(), std::move(clips), walk, time);
}

// A false result means the sequence was refused or cut short. The walker is stopped before the
// first refusal, so it can be left standing. `clips` is taken by value because the task may
// outlive the caller's list. An empty list can still move the enemy and resume its walk.
Task<bool> EnemyAnimatorAbility::StopAtTransformAndPlayCustomAnimation(Ref<Transform> transformWhereStop,
                                                                       List<Ref<AnimationClip>> clips, bool walk,
                                                                       float animationTime) {
    if (enemyWalker)
        enemyWalker->StopAbility();
    if (reactionPlaying || disabled)
        co_return false;
    if (enemyWalker)
        co_await enemyWalker->MoveToTransformSmooth(transformWhereStop);
    for (const Ref<AnimationClip>& clip : clips) {
        // Asked before each clip, since a reaction can begin during the previous delay. That
        // clip's delay runs out, but no later clip starts.
        if (reactionPlaying)
            co_return false;
        if (!killable->IsAlive() || disabled || animator->GetBool("attacking"))
            co_return false;
        if (enemyWalker)
            enemyWalker->StopAbility();
        animator->CrossFadeInFixedTime(clip->AssetName(), customClipFade);
        currentClip = clip;
        playingClip = true;
        OnPlayCustomClip(clip->Length());
        // A nonzero time applies to each clip, not to the whole list: three clips at 2 seconds
        // take 6 in all.
        co_await timeAdapter->Delay(TimeSpan(animationTime == 0 ? clip->Length() : animationTime),
                                    ctProvider->GetToken());
        playingClip = false;
    }
    if (reactionPlaying || !killable->IsAlive() || disabled)
        co_return false;
    if (walk && enemyWalker)
        enemyWalker->BeginAbility(false);
    co_return true;
}

} // namespace Tolbarrows::Game::IA::Enemy::Abilities
