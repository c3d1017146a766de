#include "ai/damage/traps.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {
constexpr float blastRadius = 5;
constexpr float blastUpwards = 3;
// The blast comes from a little ahead of the enemy.
constexpr float blastAhead = 0.5f;
} // namespace

Task<> Trappable::FallIntoTrap(Vector3) {
    if (trapped)
        co_return;
    trapped = true;
    const int index = Random::Range(0, recoverFromTrapClips.Count());
    animator->Animator()->SetFloat(randomVar, static_cast<float>(index));
    const float time = Random::Range(minTrapTime, maxTrapTime);
    OnBeTrapped(time);
    co_await enemyHitter->GetDeadlyHit(fallIntoTrapAnimatorStateName, recoverFromTrapClips[index], false, time);
    trapped = false;
}

void Trappable::PlayFallSound() {
    audioProvider->Play3DSoundAtTransform(soundName, &Owner());
}

void TrappableRagdoll::Start() {
    trapped = false;
    ragdoll = Find<Abilities::RagDollAbility>();
}

Task<> TrappableRagdoll::FallIntoTrap(Vector3 trapPosition) {
    if (trapped)
        co_return;
    if (const auto killable = Find<IKillable>(); killable && !killable->IsAlive())
        co_return;
    const float time = Random::Range(minTrapTime, maxTrapTime);
    Detach(BeTrapped(time));
    if (ragdoll)
        Detach(Push(trapPosition));
    OnBeTrapped(time);
}

Task<> TrappableRagdoll::BeTrapped(float time) {
    trapped = true;
    co_await enemyHitter->GetDeadlyHit(true, "", time);
    trapped = false;
}

Task<> TrappableRagdoll::Push(Vector3 trapPosition) {
    // Bones take a push only once physics moves them, which the death allows after control has gone back to the
    // frame loop: pushed any earlier, they are still kinematic and the push is lost.
    co_await Wait::NextFrame();
    const Vector3 blast = trapPosition + blastAhead * Owner().Forward();
    for (const Ref<IBone>& bone : ragdoll->Bones())
        if (const auto body = bone->BoneTransform()->Find<Rigidbody>())
            body->AddExplosionForce(Random::Range(minForce, maxForce), blast, blastRadius, blastUpwards,
                                    ForceMode::Impulse);
}

Task<> TrappableElectrocute::FallIntoTrap(Vector3) {
    const float time = Random::Range(minTrapTime, maxTrapTime);
    co_await electrocutable->Electrocute(time);
    OnBeTrapped(time);
}

Task<> TrappableAnimReaction::FallIntoTrap(Vector3) {
    if (doingAnim)
        co_return;
    doingAnim = true;
    const FlagGuard busy(doingAnim);
    if (const auto animator = Find<IEnemyAnimator>())
        co_await animator->StopAtTransformAndPlayCustomAnimation(&Owner(), clips, true, 0);
}

} // namespace Tolbarrows::Game::IA::Enemy
