/*
 * Runs one aimed shot as a coroutine: it checks that the way is clear, turns the enemy to its
 * target, takes up the shooting pose and waits until something ends the aim. One completion source
 * joins the events that can do so; the first to fire stops the turning and lets the run go on to
 * lower the weapon. The handlers live no longer than the run.
 */
#include "ai/attacks/shoot_player.h"

#include "platform/physics/physics.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {
constexpr float maxShotDistance = 20;
constexpr float shortestAim = 1e-5f;
constexpr int emptyWeaponPauseMilliseconds = 700;
constexpr float aimFade = 0.2f;

float ClipLength(const Ref<AnimationClip>& clip) {
    return clip ? clip->Length() : 0;
}
} // namespace

// With no target, or one almost on the eye, the way counts as clear; dividing by so small a
// distance would give no usable direction. A target 30 m off is tested for the first 20 m.
bool ShootPlayerManager::WayIsClear() const {
    const Ref<ITarget> target = seeTargetAbility->CurrentTarget();
    if (!target)
        return true;
    const Vector3 eye = seeTargetAbility->OriginPoint()->Position();
    const Vector3 toTarget = target->CheckPosition()->Position() - eye;
    const float distance = glm::length(toTarget);
    if (distance < shortestAim)
        return true;
    // No farther than the target: a wall behind it does not stand in the way.
    return !Physics::Raycast({eye, toTarget / distance}, std::min(distance, maxShotDistance), layerToCheckCanShoot);
}

bool ShootPlayerManager::BothAlive() const {
    return player->Alive() && killableEnemy->IsAlive();
}

Task<> ShootPlayerManager::ManageEnemyReaction(CancellationToken token) {
    if (shooting || !WayIsClear())
        co_return;
    // Cleared however the run ends, a cancelled pause included, or every later run would complete at once.
    const FlagGuard running(shooting);
    OnReact();
    if (!enemyWeapon->CanShoot() || enemyWeapon->Bullets() < 1) {
        co_await timeAdapter->Delay(emptyWeaponPauseMilliseconds, token);
        co_return;
    }
    if (!BothAlive())
        co_return;
    if (const Ref<ITarget> target = seeTargetAbility->CurrentTarget())
        faceToTarget->DoFaceToTarget(target);

    const CompletionSource<> released;
    // Serves just as the key of this run's subscriptions, so that the guard removes them and no
    // others.
    const auto handlers = MakeShared<Object>();
    const auto release = [this, released] {
        faceToTarget->StopFaceToTarget();
        released.TrySetResult();
    };
    const ScopeGuard unsubscribe([this, handlers] {
        seeTargetAbility->OnTargetLost.UnsubscribeAll(handlers.Get());
        killableEnemy->OnBeKilled.UnsubscribeAll(handlers.Get());
        enemyWeapon->OnShoot.UnsubscribeAll(handlers.Get());
        player->OnKilledByEnemy.UnsubscribeAll(handlers.Get());
    });
    // Subscribed before the pose starts: a shot or a lost target during the delay completes
    // `released`, and the later wait on it ends at once.
    seeTargetAbility->OnTargetLost.Subscribe(handlers.Get(), release);
    killableEnemy->OnBeKilled.Subscribe(handlers.Get(), release);
    enemyWeapon->OnShoot.Subscribe(handlers.Get(), release);

    animator->SetBool(animParameterToShoot, true);
    animator->CrossFadeInFixedTime(prepareToShootClip->AssetName(), aimFade);
    co_await timeAdapter->Delay(TimeSpan(ClipLength(prepareToShootClip)), token);
    if (!BothAlive()) {
        faceToTarget->StopFaceToTarget();
        // A death ends the aim: the pose goes with it.
        animator->SetBool(animParameterToShoot, false);
        co_return;
    }
    // A player's death during the delay is found by the check above; from here on the event
    // reports it.
    player->OnKilledByEnemy.Subscribe(handlers.Get(), release);
    co_await released.GetTask();

    animator->SetBool(animParameterToShoot, false);
    co_await timeAdapter->Delay(TimeSpan(ClipLength(stopShootingClip)), token);
    // Cleared before the event, so that its listeners already read `Shooting()` as false.
    shooting = false;
    OnEndReaction();
}

} // namespace Tolbarrows::Game::IA::Enemy
