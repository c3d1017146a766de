/*
 * Carries out harm to an enemy and its return. A hit form checks that enemy and player live,
 * starts its animation and awaits the death manager, which stops the AI and the walking and then
 * lets the life die for the given time. Afterwards the form plays or waits out a recovery and asks
 * the manager, detached, to bring the enemy back. A player who died meanwhile stops that second
 * half, so the enemy stays down. The stun and the explosion bypass the manager, and the message at
 * the end listens to the ragdoll hits.
 */
#include "ai/damage/hitter.h"

#include "ui/api/messages.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {
constexpr float walkFade = 0.2f;
// This fade and the next are paired with settle times 0.01 seconds longer (0.2 with 0.21, 0.3 with
// 0.31). Change both of a pair together, or the length read may belong to the state being left.
constexpr float hitFade = 0.2f;
constexpr float recoverFade = 0.3f;
// Each cross-fade is let begin before the current state's length is read.
constexpr double hitSettleSeconds = 0.21;
constexpr double recoverSettleSeconds = 0.31;
constexpr double stunAfterSeconds = 3;
// The hit-state form's mark for "no time given".
constexpr float noTime = -1;
} // namespace

Task<> EnemyDeathManager::Die(float secondsToWaitBeforeRagdoll, bool ragdol, float diedTime,
                              Ref<Abilities::EnemyAnimatorAbility> enemyAnimator, Ref<KillableEnemy> killable,
                              Ref<EnemyDisabler> enemyDisabler) {
    // Stored before the first wait, so the form of BackFromDeath without arguments knows this
    // death even while it is still under way.
    lastWasRagdoll = ragdol;
    lastEnemyAnimator = enemyAnimator;
    lastKillableEnemy = killable;
    lastEnemyDisabler = enemyDisabler;
    enemyAnimator->Animator()->SetBool("isAlive", false);
    enemyDisabler->OnDisableAI();
    enemyAnimator->StopWalking();
    if (ragdol) {
        // Even no wait lets the frame loop run once first.
        if (secondsToWaitBeforeRagdoll > 0)
            co_await timeAdapter->Delay(TimeSpan(secondsToWaitBeforeRagdoll));
        else
            co_await Wait::NextFrame();
        // Only the ragdoll path switches the animator component off, so the return has to be told
        // wasRagdoll correctly to switch it on again.
        enemyAnimator->Animator()->EnableComponent(false);
        co_await killable->Die(true, diedTime);
    } else {
        co_await killable->Die(false, diedTime);
    }
}

Task<> EnemyDeathManager::BackFromDeath(bool playWalk, bool wasRagdoll,
                                        Ref<Abilities::EnemyAnimatorAbility> enemyAnimator, Ref<KillableEnemy> killable,
                                        Ref<EnemyDisabler> enemyDisabler) {
    // An enemy that already lives has nothing to undo, which also stops a second return after a
    // finished one. A disabled enemy is left dead by this call, and nothing here tries again
    // later.
    if (!canResurrect || killable->IsAlive() || enemyAnimator->Disabled())
        co_return;
    co_await killable->BackFromDead(wasRagdoll);
    if (wasRagdoll) {
        enemyAnimator->Animator()->EnableComponent(true);
        enemyAnimator->Animator()->SetBool("isAlive", true);
    }
    enemyDisabler->OnEnableAI();
    if (playWalk)
        enemyAnimator->Animator()->CrossFade("Walk", walkFade);
    // Passes the current running state on, so the enemy resumes at the pace it had.
    enemyAnimator->StartWalking(enemyAnimator->Running());
}

Task<> EnemyDeathManager::BackFromDeath() {
    // The three references are set together by Die, so before the first death this does nothing.
    if (lastEnemyAnimator && lastEnemyDisabler && lastKillableEnemy)
        co_await BackFromDeath(true, lastWasRagdoll, lastEnemyAnimator, lastKillableEnemy, lastEnemyDisabler);
}

bool EnemyHitter::BothAlive() const {
    return killableEnemy->IsAlive() && player->Alive();
}

float EnemyHitter::CurrentStateLength() const {
    return enemyAnimatorAbility->Animator()->CurrentStateLength(0);
}

Task<> EnemyHitter::TheDeath(float waitBeforeRagdoll, bool ragdol, float diedTime) {
    co_await enemyDeath->Die(waitBeforeRagdoll, ragdol, diedTime, enemyAnimatorAbility, killableEnemy, enemyDisabler);
}

// Detached, so a hit's task can finish before the enemy is fully back; callers must not take its
// end as proof of life.
void EnemyHitter::BringBack(bool playWalk, bool wasRagdoll) {
    Detach(enemyDeath->BackFromDeath(playWalk, wasRagdoll, enemyAnimatorAbility, killableEnemy, enemyDisabler));
}

// Goes straight to the life with no time given and does not pass through the death manager, whose
// remembered death stays as it was.
void EnemyHitter::HitExplode() {
    if (!player->Alive() || !killableEnemy->IsAlive())
        return;
    enemyDisabler->OnDisableAI();
    enemyAnimatorAbility->StopWalking();
    if (const auto walker = enemyAnimatorAbility->EnemyWalker())
        walker->OnDie();
    // The clip is optional. Its asset name is used as the animator state name, so the two have to
    // match.
    if (killedClip)
        enemyAnimatorAbility->Animator()->CrossFade(killedClip->AssetName(), hitFade);
    killableEnemy->Die(false);
    enemyAnimatorAbility->Animator()->SetBool("isAlive", false);
}

Task<> EnemyHitter::GetDeadlyHit(Ref<AnimationClip> clipDead, Ref<AnimationClip> clipRecover, bool ragdol,
                                 float diedTime) {
    co_await GetDeadlyHit(clipDead->AssetName(), clipRecover, ragdol, diedTime);
}

Task<> EnemyHitter::GetDeadlyHit(std::string deadAnimatorStateName, Ref<AnimationClip> clipRecover, bool ragdol,
                                 float diedTime) {
    if (!BothAlive())
        co_return;
    if (ragdol)
        OnDeadlyHit(diedTime);
    enemyAnimatorAbility->Animator()->Play(deadAnimatorStateName);
    // A wait of 0 still gives a ragdoll one frame of the dying state before the animator is
    // switched off.
    co_await TheDeath(0, ragdol, diedTime);
    if (!player->Alive())
        co_return;
    enemyAnimatorAbility->Animator()->Play(clipRecover->AssetName());
    co_await timeAdapter->Delay(TimeSpan(clipRecover->Length()), ctProvider->GetToken());
    BringBack(false, ragdol);
}

Task<> EnemyHitter::GetDeadlyHit(std::string hitAnimatorState, std::string recoverStateName, bool ragdol,
                                 float diedTime, float timeToDieOnHit) {
    if (!BothAlive())
        co_return;
    if (!hitAnimatorState.empty())
        enemyAnimatorAbility->Animator()->CrossFade(hitAnimatorState, hitFade);
    if (ragdol)
        OnDeadlyHit(diedTime);
    float waitBeforeRagdoll = timeToDieOnHit;
    // With no time given, the state's own length becomes the wait: after 0.21 seconds of settling,
    // a state of 1.5 seconds puts the ragdoll at about 1.71. A given 0.8 is used as it is. Without
    // a state name the -1 goes on to Die, which treats it like 0. The wait matters only with a
    // ragdoll.
    if (timeToDieOnHit == noTime && !hitAnimatorState.empty()) {
        co_await timeAdapter->Delay(TimeSpan(hitSettleSeconds));
        waitBeforeRagdoll = CurrentStateLength();
    }
    co_await TheDeath(waitBeforeRagdoll, ragdol, diedTime);
    // Not awaited, so this form ends with the death, unlike the others, which also wait out the
    // recovery.
    Detach(Recover(ragdol, recoverStateName));
}

Task<> EnemyHitter::GetDeadlyHit(bool ragdol, std::string animOnHit, float diedTime) {
    if (!BothAlive())
        co_return;
    if (ragdol)
        OnDeadlyHit(diedTime);
    if (animOnHit.empty()) {
        co_await TheDeath(0, ragdol, diedTime);
    } else {
        enemyAnimatorAbility->Animator()->Play(animOnHit);
        co_await TheDeath(CurrentStateLength(), ragdol, diedTime);
    }
    if (!player->Alive())
        co_return;
    co_await timeAdapter->Delay(TimeSpan(recoverAnimationTime));
    // The walk state is forced only after a ragdoll, hence the same value for both arguments.
    BringBack(ragdol, ragdol);
}

// The parameter stays true through the death and the recovery time, and is dropped just before the
// return. It is dropped on the early way out too, since no later step would do it.
Task<> EnemyHitter::GetDeadlyHit(std::string animatorParameter, bool ragdol, float diedTime) {
    if (!BothAlive())
        co_return;
    if (ragdol)
        OnDeadlyHit(diedTime);
    const Ref<Animator> animator = enemyAnimatorAbility->Animator();
    animator->SetBool(animatorParameter, true);
    co_await TheDeath(secondsToWaitBeforeRagdoll, ragdol, diedTime);
    if (!player->Alive()) {
        animator->SetBool(animatorParameter, false);
        co_return;
    }
    co_await timeAdapter->Delay(TimeSpan(recoverAnimationTime));
    animator->SetBool(animatorParameter, false);
    BringBack(false, ragdol);
}

// Waits the settle time and then the full length of the recovering state, so a state of 2 seconds
// brings the enemy back after about 2.31. Without a name it waits the length of whatever state is
// current.
Task<> EnemyHitter::Recover(bool ragdoll, std::string recoverStateName) {
    if (!player->Alive())
        co_return;
    if (!recoverStateName.empty()) {
        enemyAnimatorAbility->Animator()->CrossFade(recoverStateName, recoverFade);
        co_await timeAdapter->Delay(TimeSpan(recoverSettleSeconds));
    }
    co_await timeAdapter->Delay(TimeSpan(CurrentStateLength()), ctProvider->GetToken());
    BringBack(false, ragdoll);
}

// Does not raise the dead: it only asks an enemy that already lives to walk again.
Task<> EnemyHitter::Recover() {
    if (BothAlive())
        enemyAnimatorAbility->StartWalking();
    co_return;
}

Task<> EnemyHitter::GetHit(std::string animatorParameter, bool ragdoll, float diedTime) {
    if (!BothAlive() || enemyAnimatorAbility->Disabled())
        co_return;
    if (ragdoll)
        OnDeadlyHit(diedTime);
    const Ref<Animator> animator = enemyAnimatorAbility->Animator();
    // The flag refuses a second stun and also a return from death until it falls below.
    enemyAnimatorAbility->SetDisabled(true);
    animator->SetBool(animatorParameter, true);
    enemyDisabler->OnDisableAI();
    enemyAnimatorAbility->StopWalking();
    co_await timeAdapter->Delay(TimeSpan(diedTime));
    animator->SetBool(animatorParameter, false);
    // The animation flag is already down, but the enemy stays disabled: with a diedTime of 5, the
    // parameter falls at 5 seconds and the AI returns at 8.
    co_await timeAdapter->Delay(TimeSpan(stunAfterSeconds));
    enemyAnimatorAbility->SetDisabled(false);
    // The stun never kills, so no return from death would switch the AI and the walking back on.
    if (BothAlive()) {
        enemyDisabler->EnableAI();
        enemyAnimatorAbility->StartWalking();
    }
}

void OnEnemyTempHitConsequence::Start() {
    if (enemyHitter)
        enemyHitter->OnDeadlyHit.Subscribe(this, &OnEnemyTempHitConsequence::DoOnEnemyTempHit);
}

void ShowSecondsMessage(ICanvasRoot& canvasRoot, ILocalizationService& localization, const std::string& key,
                        float seconds, CancellationToken token) {
    std::string text = localization.GetLocalizedText(key);
    const std::string whole = Format("{0:0}", seconds);
    // The search resumes behind the inserted digits, so they are not scanned again. In "Wait {0}
    // s" with 60, the mark at 5 is replaced and the next search starts at 7.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + whole.size()))
        text.replace(at, 3, whole);
    for (const Ref<View>& view : canvasRoot.GameViews())
        if (const auto messages = view.As<IGameMessageView>()) {
            // The first view that can show messages takes the text, and the rest are not asked.
            Detach(messages->ShowMessage(text, token, Color(0, 0, 0, 0)));
            return;
        }
}

void ShowMessageOnEnemyTempHit::DoOnEnemyTempHit(float time) {
    ShowSecondsMessage(*canvasRoot, *localizationService, message, time, ctProvider->GetToken());
}

} // namespace Tolbarrows::Game::IA::Enemy
