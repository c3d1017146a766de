/*
 * Runs the kill of a caught target from start to end. The killer stores the sight's current
 * target, then awaits the hitter, which reads that target back, plays an attack and waits for its
 * length. For the player, the hitter also blocks movement and look, turns the enemy and starts the
 * jump scare, while the killer raises its events before and after.
 */
#include "ai/attacks/killer.h"

#include "ai/attacks/targets.h"
#include "player/api/input_views.h"
#include "ui/api/window.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {
constexpr float attackFade = 0.1f;
// Lets the cross-fade make the attack the current state before its length is read.
constexpr double settleSeconds = 0.12;

bool IsPlayerTarget(const Ref<ITarget>& target) {
    return static_cast<bool>(target.As<PlayerTargetBehaviour>());
}
} // namespace

void EnemyPlayerKiller::Start() {
    seeTarget = Find<IEnemySeeTarget>();
}

Task<> EnemyPlayerKiller::Kill(Ref<IEnemyAnimator>, Vector3 originPosition, CancellationToken token) {
    // An enemy without an `IKillable` may still kill.
    if (const auto killable = Find<IKillable>(); killable && !killable->IsAlive())
        co_return;
    bool killingPlayer = false;
    // Must be stored before the hitter runs, because the hitter and its choice of animation both
    // ask for it.
    lastTargetKilled = seeTarget ? seeTarget->CurrentTarget() : Ref<ITarget>{};
    if (!lastTargetKilled)
        co_return;
    if (IsPlayerTarget(lastTargetKilled)) {
        killingPlayer = true;
        OnKillPlayerBegin();
    }
    co_await enemyPlayerHitter->KillPlayer(originPosition, token);
    if (killingPlayer)
        OnPlayerIsDead();
}

void EnemyPlayerHitter::Start() {
    killer = FindInParent<IEnemyPlayerKiller>();
}

Task<> EnemyPlayerHitter::KillPlayer(Vector3, CancellationToken token) {
    const Ref<ITarget> target = killer->LastTargetKilled();
    if (!target->Alive())
        co_return;
    const bool killingPlayer = IsPlayerTarget(target);
    if (killingPlayer) {
        if (gameInputControllerManager)
            if (const auto controls = gameInputControllerManager->GameInputController())
                if (const auto pause = controls->PauseGameInputView())
                    Detach(pause->Hide({}));
        // Nothing in this sequence gives movement or look back.
        player->SetCanMove(false);
        player->SetCanLook(false);
        Vector3 lookAt = Owner().Position();
        if (const auto camera = player->PlayerCamera()) {
            const Vector3 eye = camera->Transform()->Position();
            // Keeps the enemy's own height, so it turns without tilting: a camera at (3, 1.7, 5)
            // and an enemy at height 0 give (3, 0, 5).
            lookAt = {eye.x, Owner().Position().y, eye.z};
        }
        enemyAnimatorAbility->EnemyWalker()->LookAtPositionInstant(lookAt);
    }
    PlayAttackAnimation();
    if (killingPlayer)
        Detach(player->JumpScare(Owner().Position(), token));
    // The fade takes 0.1 s and this wait 0.12 s, so the length read next belongs to the attack. An
    // attack of 2 s makes about 2.12 s in all.
    co_await timeAdapter->Delay(TimeSpan(settleSeconds));
    const Ref<Animator> animator = enemyAnimatorAbility->Animator();
    Log::Debug(Format("Tiempo a esperar = {0}", animator->CurrentStateLength(0)));
    co_await timeAdapter->Delay(TimeSpan(animator->CurrentStateLength(0)), token);
    // The flag is read after the attack, so the climb ends only once the blow has played.
    if (animator->GetBool("climb"))
        enemyAnimatorAbility->StopClimbing();
}

void EnemyPlayerHitter::PlayAttackAnimation() {
    const Ref<Animator> animator = enemyAnimatorAbility->Animator();
    if (animator->GetBool("climb")) {
        animator->Play("AttackClimbing");
        return;
    }
    // Crouching wins over the low attack, which is kept for a player who is down with no room to
    // stand.
    if (animator->GetBool("crouch"))
        animator->CrossFade("CrouchAttack", attackFade);
    else if (IsPlayerTarget(killer->LastTargetKilled()) && !player->IsStanding() && !player->CanStandup())
        animator->CrossFade("DownAttack", attackFade);
    else
        animator->CrossFade("Attack", attackFade);
}

void EnemyPlayerHitterWithClip::PlayAttackAnimation() {
    // The animator needs a state named like the clip asset; climbing and crouching make no
    // difference here.
    enemyAnimatorAbility->Animator()->CrossFade(clip->AssetName(), attackFade);
}

} // namespace Tolbarrows::Game::IA::Enemy
