#pragma once

#include "ai/api/damage.h"
#include "ai/damage/hitter.h"
#include "ai/damage/ragdoll.h"
#include "app/api/audio.h"
#include "environment/api/hit_contracts.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Falls into the trap, lies there for a random time and gets up with a random clip.
class Trappable final : public Component, public virtual ITrappable {
    std::string fallIntoTrapAnimatorStateName;
    List<Ref<AnimationClip>> recoverFromTrapClips;
    std::string randomVar;
    float minTrapTime = 20;
    float maxTrapTime = 35;
    std::string soundName;
    Ref<EnemyHitter> enemyHitter;
    Ref<IAudioProvider> audioProvider;
    bool trapped = false;
    Ref<IEnemyAnimator> animator;

public:
    COMPONENT(Trappable, Component, FIELD(fallIntoTrapAnimatorStateName), FIELD(recoverFromTrapClips), FIELD(randomVar),
              FIELD(minTrapTime), FIELD(maxTrapTime), FIELD(soundName), FIELD(enemyHitter), SERVICE(audioProvider),
              OPERATION(PlayFallSound));

    Task<> FallIntoTrap(Vector3 trapPosition) override;
    /// For the fall's animation events.
    void PlayFallSound();

protected:
    void Start() override { animator = Find<IEnemyAnimator>(); }
};

/// Thrown about as a ragdoll by the trap's blast, each bone with its own random push.
class TrappableRagdoll final : public Component, public virtual ITrappable {
    float minTrapTime = 20;
    float maxTrapTime = 35;
    float minForce = 30;
    float maxForce = 60;
    Ref<EnemyHitter> enemyHitter;
    Ref<Abilities::RagDollAbility> ragdoll;
    bool trapped = false;

public:
    COMPONENT(TrappableRagdoll, Component, FIELD(minTrapTime), FIELD(maxTrapTime), FIELD(minForce), FIELD(maxForce),
              FIELD(enemyHitter));

    Task<> FallIntoTrap(Vector3 trapPosition) override;

protected:
    void Start() override;

private:
    Task<> BeTrapped(float time);
    Task<> Push(Vector3 trapPosition);
};

/// Electrocuted by the trap for a random time; the trap is told only once the shock is over.
class TrappableElectrocute final : public Component, public virtual ITrappable {
    float minTrapTime = 20;
    float maxTrapTime = 35;
    Ref<IElectrocutable> electrocutable;

public:
    COMPONENT(TrappableElectrocute, Component, FIELD(minTrapTime), FIELD(maxTrapTime));

    Task<> FallIntoTrap(Vector3 trapPosition) override;

protected:
    void Start() override { electrocutable = Find<IElectrocutable>(); }
};

/// Only stumbles with one of its clips and walks on.
class TrappableAnimReaction final : public Component, public virtual ITrappable {
    List<Ref<AnimationClip>> clips;
    bool doingAnim = false;

public:
    COMPONENT(TrappableAnimReaction, Component, FIELD(clips));

    Task<> FallIntoTrap(Vector3 trapPosition) override;
};

/// Traps do nothing to it.
class TrappableIgnore final : public Component, public virtual ITrappable {
public:
    COMPONENT(TrappableIgnore, Component);

    Task<> FallIntoTrap(Vector3) override { co_return; }
};

} // namespace Tolbarrows::Game::IA::Enemy
