/*
 * Answers rams and wall collisions by stopping the attack or ride in progress and then awaiting a
 * reaction or a deadly hit. Most receivers hold a busy flag for the whole coroutine, so the length
 * of that wait is also how long further hits are refused.
 */
#include "ai/damage/wall_hits.h"

#include "ai/api/targets.h"
#include "ai/attacks/ride.h"
#include "ai/attacks/stunners.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {
void EndTackle(const Component& component) {
    if (const auto tackle = component.Find<EnemyTackleAttack>())
        tackle->InvokeEndTackle();
}
} // namespace

Task<> HittableByRide::Hit(float time) {
    if (isHit)
        co_return;
    // Both events come before the flag is taken, so their listeners still read `IsHit()` as false.
    OnHit();
    OnTemporarilyHit(time);
    const FlagGuard busy(isHit);
    if (const auto catcher = Find<IEnemyPlayerCatcher>())
        catcher->StopAbility();
    co_await enemyHitter->GetDeadlyHit(ragdoll, animOnHit, time);
    OnRestoreFromHit();
}

Task<> RideHitWall::HitWall() {
    // The speed must exceed the threshold: at the default of 15, a creature moving at exactly 15
    // is not stunned.
    if (hitted || glm::length(agent->Velocity()) <= speedThresholdToStun)
        co_return;
    const FlagGuard busy(hitted);
    audioProvider->Play3DSoundAtTransform(hitAudioName, &Owner());
    if (const auto ride = Find<EnemyRide>())
        ride->StunByHit();
    co_await enemyReaction->ManageEnemyReaction(ctProvider->GetToken());
    // The flag is still held during this wait. The cast drops fractions of a millisecond: 2.3456
    // becomes 2345, then 2.345 seconds.
    co_await Wait::RealSeconds(static_cast<int>(timeToStunAgain * 1000) / 1000.0);
}

Task<> TackleHitWall::HitWall() {
    if (hitted)
        co_return;
    const FlagGuard busy(hitted);
    audioProvider->Play3DSoundAtTransform(hitAudioName, &Owner());
    EndTackle(*this);
    co_await enemyAnimator->ForceReaction(enemyReaction, ctProvider->GetToken());
}

Task<> TackleHitWallDisableTemp::HitWall() {
    if (hitted)
        co_return;
    const FlagGuard busy(hitted);
    audioProvider->Play3DSoundAtTransform(hitAudioName, &Owner());
    EndTackle(*this);
    co_await enemyHitter->GetDeadlyHit(dieStateName, recoverStateName, false, disableTime, 0);
}

Task<> TackleHitWallPlayReaction::HitWall() {
    hitted = true;
    OnHittedWall();
    co_await enemyAnimatorAbility->ForceReaction(enemyReactionManager, ctProvider->GetToken());
    hitted = false;
}

} // namespace Tolbarrows::Game::IA::Enemy
