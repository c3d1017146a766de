/*
 * Shocks an enemy: the entry refuses while the flag is up, and otherwise the variant raises its
 * start events, sets the flag, awaits the matching hit of the hitter, then clears the flag and
 * reports the end. The variants differ in how they animate the hit and in whether they ask for
 * walking again themselves.
 */
#include "ai/damage/electrocution.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {
// The mark of the callers that want the component's own time.
constexpr float ownTime = -1;
} // namespace

Task<> ElectrocutableBase::Electrocute(float disableTime) {
    if (electrocuted)
        co_return;
    co_await Shock(disableTime);
}

Task<> Electrocutable::Shock(float time) {
    OnTemporarilyElectrocuted(time);
    electrocuted = true;
    if (const auto catcher = Find<IEnemyPlayerCatcher>())
        catcher->StopAbility();
    co_await enemyHitter->GetDeadlyHit(animatorParameterToActive, true, time);
    OnRestored();
    electrocuted = false;
    // The return above started while the flag still held, and every walk it asked for was refused.
    co_await enemyHitter->Recover();
}

Task<> ElectrocutableDisableTemp::Shock(float time) {
    OnTemporarilyElectrocuted(time);
    electrocuted = true;
    // One draw serves twice: with 2, the animator gets 2.0 and clipsRecover[2] is played, so both
    // agree. The dying clip is drawn separately.
    const int recover = Random::Range(0, clipsRecover.Count());
    Find<IEnemyAnimator>()->Animator()->SetFloat(randomVar, static_cast<float>(recover));
    const Ref<AnimationClip> dead = clipsDead[Random::Range(0, clipsDead.Count())];
    co_await enemyHitter->GetDeadlyHit(dead, clipsRecover[recover], false, time);
    OnRestored();
    electrocuted = false;
    co_await enemyHitter->Recover();
}

Task<> ElectrocutableEnemyDisableTemp::Shock(float time) {
    if (time == ownTime)
        time = disableTime;
    OnElectrocuted();
    electrocuted = true;
    // The last -1 makes the hitter measure the dying state for the wait before a ragdoll. This
    // form detaches its recovery, so the flag falls while the enemy may still be getting up.
    co_await enemyHitter->GetDeadlyHit(ElectrocuteStateName(), recoverStateName, ragdoll, time, -1);
    electrocuted = false;
    OnRestored();
}

// With no animator the name is empty, and the hitter then skips the cross-fade.
std::string ElectrocutableCrouchableEnemyDisableTemp::ElectrocuteStateName() const {
    const auto animator = Find<IEnemyAnimator>();
    if (!animator)
        return {};
    return animator->Animator()->GetBool(crouchAnimatorParameterName) ? crouchedDieStateName : dieStateName;
}

Task<> ElectrocutableWithAnimatorParameterEnemyDisableTemp::Shock(float time) {
    // Resolved before the events, so listeners get real seconds: -1 becomes 60 by default.
    if (time == ownTime)
        time = disableTime;
    OnElectrocuted();
    OnTemporarilyElectrocuted(time);
    electrocuted = true;
    co_await enemyHitter->GetDeadlyHit(parameterToActive, ragdoll, time);
    electrocuted = false;
    OnRestored();
    co_await enemyHitter->Recover();
}

} // namespace Tolbarrows::Game::IA::Enemy
