#pragma once

#include "ai/api/ragdoll.h"

namespace Tolbarrows::Game::Player {

/// The player's body that collapses when it is hit or dies: hidden and kinematic while alive, shown and loose after,
/// and put back where it was by `RestoreRagdoll`. Only a general death pushes it over backwards.
class PlayerRagDoll final : public IA::Enemy::Abilities::RagDollAbility {
    Ref<SceneObject> ragdoll;
    bool addForceToRagdoll = true;

public:
    COMPONENT(PlayerRagDoll, RagDollAbility, FIELD(ragdoll), FIELD(addForceToRagdoll));

    void Initialize() override;
    void RestoreRagdoll() override;
    void EnableRagdoll() override;
    void EnableRagdoll(IA::Enemy::DieReason reason) override;

private:
    Vector3 startPosition{};
};

} // namespace Tolbarrows::Game::Player
