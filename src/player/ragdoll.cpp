/*
 * Wraps the shared ragdoll steps with showing and hiding the body. `Initialize` must run first,
 * since it stores the local position that `RestoreRagdoll` returns to.
 */
#include "player/ragdoll.h"

#include "platform/physics/physics.h"

namespace Tolbarrows::Game::Player {

namespace {
constexpr float fallPush = 5;
} // namespace

void PlayerRagDoll::Initialize() {
    startPosition = Owner().LocalPosition();
    // The bones are found among active objects only, so they are collected while the body is shown.
    if (ragdoll)
        ragdoll->SetActive(true);
    RagDollAbility::Initialize();
    if (ragdoll)
        ragdoll->SetActive(false);
}

void PlayerRagDoll::EnableRagdoll(IA::Enemy::DieReason reason) {
    if (ragdoll)
        ragdoll->SetActive(true);
    RagDollAbility::EnableRagdoll();
    if (reason != IA::Enemy::DieReason::GENERAL || !addForceToRagdoll)
        return;
    // Back and down in equal parts: facing (0, 0, 1) with up (0, 1, 0), each bone gets the impulse
    // (0, -5, -5).
    const Vector3 push = -fallPush * Owner().Forward() - fallPush * Owner().Up();
    for (const Ref<Character::IBone>& bone : Bones())
        bone->PushForce(push, ForceMode::Impulse);
}

// Without a reason there is no push, and the body's visibility is left alone.
void PlayerRagDoll::EnableRagdoll() {
    RagDollAbility::EnableRagdoll();
}

void PlayerRagDoll::RestoreRagdoll() {
    RagDollAbility::RestoreRagdoll();
    Owner().SetLocalPosition(startPosition);
    if (ragdoll)
        ragdoll->SetActive(false);
}

} // namespace Tolbarrows::Game::Player
