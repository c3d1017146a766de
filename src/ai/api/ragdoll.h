#pragma once

#include "ai/api/abilities.h"
#include "cutscenes/api/bones.h"

namespace Tolbarrows::Game::IA::Enemy::Abilities {

/// The ragdoll base of enemies and the player: its bones are the `IBone` components below it.
class RagDollAbility : public Component, public virtual IRagdoll {
public:
    COMPONENT(RagDollAbility, Component, OPERATION(TestEnable), OPERATION(RestoreRagdoll));

    /// Collects and prepares the bones.
    void Initialize() override;
    void RestoreRagdoll() override;
    void EnableRagdoll() override;
    void EnableRagdoll(DieReason reason) override;
    const List<Ref<IBone>>& Bones() const { return bones; }
    /// A command of the editing tools.
    void TestEnable() { EnableRagdoll(); }

private:
    List<Ref<IBone>> bones;
};

} // namespace Tolbarrows::Game::IA::Enemy::Abilities
