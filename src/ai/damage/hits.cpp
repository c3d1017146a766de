/*
 * Turns projectiles and thrown items into hits on an enemy, and lets small listeners answer with
 * an achieved event or a sound. A hit raises its event first, then holds a scoped busy flag over
 * everything it awaits, so that contacts arriving meanwhile are refused. Collision callbacks
 * cannot await, so they start their hit detached. The listeners look up their hit component in
 * Start and stay idle when there is none.
 */
#include "ai/damage/hits.h"

#include "ai/api/targets.h"
#include "interaction/api/items.h"
#include "platform/physics/collider.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {
// Slower contacts are an item set down or pushed, not thrown.
constexpr float minimumItemSpeed = 2;

// The length must exceed 2: a relative velocity of (1.5, 0, 1.5), about 2.12, counts and (0, 2, 0)
// does not. The collider test also covers the callers, which dereference it right after.
bool FastContactWith(const Collision& collision) {
    return glm::length(collision.relativeVelocity) > minimumItemSpeed && collision.collider;
}

void StopCatcher(const Component& component) {
    if (const auto catcher = component.Find<IEnemyPlayerCatcher>())
        catcher->StopAbility();
}
} // namespace

Task<> HittableByProjectil::Hit(float time) {
    if (isHit)
        co_return;
    OnHit();
    OnTemporarilyHit(time);
    const FlagGuard busy(isHit);
    StopCatcher(*this);
    co_await enemyHitter->GetDeadlyHit(ragdoll, animOnHit, time);
    // Raised while the guard still lives, so listeners read IsHit() as true.
    OnRestoreFromHit();
}

Task<> HittableByProjectilReactWithAnimation::Hit(float) {
    if (isHit)
        co_return;
    OnHit();
    const FlagGuard busy(isHit);
    StopCatcher(*this);
    co_await enemyAnimatorAbility->ForceReaction(enemyReactionManager, ctProvider->GetToken());
    OnRestoreFromHit();
}

Task<> HittableByProjectilDisableTemp::Hit(float time) {
    if (isHit)
        co_return;
    OnHit();
    OnTemporarilyHit(time);
    const FlagGuard busy(isHit);
    // This form returns once the death is over and leaves the recovery detached, so isHit falls
    // while the recovering state may still play.
    co_await enemyHitter->GetDeadlyHit(dieState, recoverStateName, ragdoll, time, timeToDieOnHit);
    OnRestoreFromHit();
}

void HittableByItem::OnCollisionEnter(const Collision& collision) {
    if (!hitted && FastContactWith(collision) && collision.collider->Owner().Find<IGrabbable>())
        Detach(GetHitByItem(stunTime));
}

// The busy test sits in OnCollisionEnter, so a direct caller has to look at Hitted() first.
Task<> HittableByItem::GetHitByItem(float time) {
    OnGetHitByItem();
    const FlagGuard busy(hitted);
    if (const auto catcher = FindInParent<IEnemyPlayerCatcher>())
        catcher->StopAbility();
    const auto animator = FindInParent<IEnemyAnimator>();
    if (!animator)
        co_return;
    // The stun form keeps hitted up for the given time plus 3 seconds, 8 for a stunTime of 5, and
    // passes no ragdoll, so OnDeadlyHit stays silent for it.
    const Ref<Animator> parameters = animator->Animator();
    // Off balance on a ladder or bent double, a blow knocks it down instead of only stunning it.
    if (parameters && (parameters->GetBool("crouch") || parameters->GetBool("climb")))
        co_await enemyHitter->GetDeadlyHit(true, "", time);
    else
        co_await enemyHitter->GetHit(animatorParameterToActive, false, time);
}

void HittableByItemWithReactionManager::OnCollisionEnter(const Collision& collision) {
    if (player->Alive() && !hitted && FastContactWith(collision) && collision.collider->Owner().Find<IThrowable>())
        Detach(GetHitByItem());
}

Task<> HittableByItemWithReactionManager::GetHitByItem() {
    OnGetHitByItem();
    const FlagGuard busy(hitted);
    if (const auto catcher = Find<IEnemyPlayerCatcher>())
        catcher->StopAbility();
    else if (const auto inParent = FindInParent<IEnemyPlayerCatcher>())
        inParent->StopAbility();
    const CancellationToken token = ctProvider->GetToken();
    // The guard already holds during this pause, so further contacts within it start no second
    // reaction.
    co_await timeAdapter->Delay(TimeSpan(secondsBeforeReact), token);
    co_await enemyAnimatorAbility->ForceReaction(enemyReactionManager, token);
}

void OnHitByItemConsequence::Start() {
    hittableByItem = Find<IHittableByItem>();
    if (hittableByItem)
        hittableByItem->OnGetHitByItem.Subscribe(this, &OnHitByItemConsequence::DoOnHitByItem);
}

void AchieveCheckableEventOnHitByItem::DoOnHitByItem() {
    checkableEventsProvider->GetCheckableEvent(checkableEventToAchieve)->Achieve();
}

void PlaySoundOnGetHitByItem::DoOnHitByItem() {
    // The hit event comes before any harm is done, so this sees the enemy's life as it was before
    // the present blow.
    if (killable && killable->IsAlive())
        audioProvider->Play3DSoundAtTransform(audioName, &Owner());
}

void PlaySoundOnGetHitByProjectil::Start() {
    hittable = Find<IHittableByProjectil>();
    if (hittable)
        hittable->OnHit.Subscribe(this, &PlaySoundOnGetHitByProjectil::PlaySound);
}

void PlaySoundOnGetHitByProjectil::PlaySound() {
    // A projectile raises OnHit even on a dead enemy, which is why the life is tested here.
    if (killable && killable->IsAlive())
        audioProvider->Play3DSoundAtTransform(audioName, &Owner());
}

} // namespace Tolbarrows::Game::IA::Enemy
