/*
 * Lands an enemy's stuns on the player and runs the tackle. Two of the stuns hold a flag while
 * they run, which a scope guard clears; the third relies on the player's own mark that a stun is
 * allowed. The tackle looks at its target each frame, switches its hit trigger on and leaves a
 * delayed call to switch it off again.
 */
#include "ai/attacks/stunners.h"

#include "ai/api/markers.h"
#include "ai/attacks/sight_check.h"
#include "platform/physics/character_controller.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {
constexpr int blowLandsMilliseconds = 350;
// Farther than this from the kill position when the blow lands, the swing misses.
constexpr float stunReach = 2.8f;
} // namespace

Task<> EnemyPlayerStuner::StunPlayer(Ref<Transform> transformToStunPlayer, CancellationToken token) {
    if (!killableEnemy->IsAlive() || stuningPlayer)
        co_return;
    stuningPlayer = true;
    enemyAnimatorAbility->SetInteractingWithPlayer(true);
    // A cancelled swing lets go as well, or every later stun would be refused.
    const ScopeGuard done([this] {
        stuningPlayer = false;
        if (enemyAnimatorAbility)
            enemyAnimatorAbility->SetInteractingWithPlayer(false);
    });
    enemyAnimatorAbility->StopWalking();
    enemyAnimatorAbility->PlayCatchAnimation();
    co_await timeAdapter->Delay(blowLandsMilliseconds, token);
    // Asked again after the wait, as either may have died in those 350 ms.
    if (player->Alive() && killableEnemy->IsAlive()) {
        const Vector3 body = player->PlayerMovement()->CharacterController()->Owner().Position();
        if (glm::distance(body, transformToStunPlayer->Position()) < stunReach) {
            OnStun();
            player->Stun(true);
        }
    }
    // The guard above is still in force during this wait, so the enemy takes no new stun until its
    // time out of action is over.
    if (enemyTemporarilyDisabler && temporarilyDisableEnemyOnStun)
        co_await enemyTemporarilyDisabler->DisableTemp(token);
}

Task<> EnemyPlayerCatchStunner::StunPlayer(Ref<Transform>, CancellationToken) {
    if (!killableEnemy->IsAlive() || stuningPlayer)
        co_return;
    stuningPlayer = true;
    enemyAnimatorAbility->SetInteractingWithPlayer(true);
    const ScopeGuard done([this] {
        stuningPlayer = false;
        if (enemyAnimatorAbility)
            enemyAnimatorAbility->SetInteractingWithPlayer(false);
    });
    // The reaction runs on the provider's token; the caller's is not used, so cancelling that one
    // does not reach it.
    co_await enemyAnimatorAbility->ForceReaction(enemyReactionManager, ctProvider->GetToken());
}

Task<> EnemyTacklePlayer::StunPlayer(Ref<Transform>, CancellationToken) {
    if (!player->CanBeStunned())
        co_return;
    // The flag is taken only for a stun that happens, or a tackle by a dead enemy would leave it cleared for good.
    if (killableEnemy->IsAlive() && player->Alive()) {
        player->SetCanBeStunned(false);
        OnStun();
        player->Stun(true);
    }
}

void EnemyTackleAttack::Awake() {
    // Eyes set in the field win; the marker among the children is looked for just when there are
    // none.
    if (!enemyEyes)
        if (const auto marker = FindInChildren<EnemyEyesReference>(true))
            enemyEyes = &marker->Owner();
    seeTarget = Find<IEnemySeeTarget>();
}

void EnemyTackleAttack::Update() {
    if (!canTackle || !seeTarget)
        return;
    const Ref<ITarget> target = seeTarget->CurrentTarget();
    if (!target || !target->Alive() || !target->IsVisible())
        return;
    const Vector3 eyes = enemyEyes->Position();
    const Vector3 aim = target->CheckPosition()->Position();
    // Both directions are flattened, so a difference in height alone adds no angle. At the default
    // of 15 degrees, a target 10 degrees to the side passes and one at 20 does not.
    const float angle = Maths::Angle(Maths::Flattened(enemyEyes->Forward()), Maths::Flattened(aim - eyes));
    if (angle > angleToStartTackle)
        return;
    if (!SightCheck::InLine(target->Collider(), aim, eyes, distanceToStartTackle, layersToCheckVisibleToTackle))
        return;
    // A tackle under way is left to run its time, though the target stays in sight.
    if (!tackling)
        DoTackle();
}

void EnemyTackleAttack::DoTackle() {
    if (tackleTrigger)
        tackleTrigger->SetActive(true);
    OnTackle();
    tackling = true;
    // A direct call can come during a tackle, so the pending end is dropped first. Otherwise a
    // tackle of 1.5 s, started again after 1 s, would be ended by the old call 0.5 s later.
    CancelInvoke("InvokeEndTackle");
    Invoke("InvokeEndTackle", Random::Range(minTackleDuration, maxTackleDuration));
}

// Called by name through `Invoke`, so renaming it means changing those strings too.
void EnemyTackleAttack::InvokeEndTackle() {
    tackling = false;
    if (tackleTrigger)
        tackleTrigger->SetActive(false);
    OnEndTackle();
}

// Switches the trigger off here, because the delayed call that would have done it is cancelled.
// `Update` then starts no tackle until `BeginAbility`.
void EnemyTackleAttack::StopAbility() {
    tackling = false;
    CancelInvoke("InvokeEndTackle");
    if (tackleTrigger)
        tackleTrigger->SetActive(false);
    canTackle = false;
}

void EnemyTackleOnAchieveCheckableEvent::Start() {
    if (const auto event = checkableEventsProvider->GetCheckableEvent(checkableEventToTackle))
        event->OnAchieve.Subscribe(this, [this] { enemyTackleAttack->DoTackle(); });
}

} // namespace Tolbarrows::Game::IA::Enemy
