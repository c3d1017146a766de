#pragma once

#include "ai/damage/hitter.h"
#include "environment/api/hit_contracts.h"

namespace Tolbarrows::Game::IA::Enemy {

/// The common part of the shocks: a second shock while one runs is refused without an event.
class ElectrocutableBase : public Component, public virtual IElectrocutable {
protected:
    Ref<EnemyHitter> enemyHitter;
    bool electrocuted = false;

public:
    COMPONENT(ElectrocutableBase, Component, FIELD(enemyHitter));

    bool Electrocuted() const override { return electrocuted; }
    Task<> Electrocute() override { return Electrocute(OwnTime()); }
    Task<> Electrocute(float disableTime) override;

protected:
    virtual float OwnTime() const = 0;
    /// From the start events to the end events, with the flag set.
    virtual Task<> Shock(float time) = 0;
};

/// A shock that dies under a ragdoll for `diedTime`, by an animator flag.
class Electrocutable final : public ElectrocutableBase {
    std::string animatorParameterToActive;
    float diedTime = 0;

public:
    COMPONENT(Electrocutable, ElectrocutableBase, FIELD(animatorParameterToActive), FIELD(diedTime));

protected:
    float OwnTime() const override { return diedTime; }
    Task<> Shock(float time) override;
};

/// A shock played with a random pair of dying and recovering clips.
class ElectrocutableDisableTemp final : public ElectrocutableBase {
    List<Ref<AnimationClip>> clipsDead;
    List<Ref<AnimationClip>> clipsRecover;
    float disableTime = 60;
    std::string randomVar;

public:
    COMPONENT(ElectrocutableDisableTemp, ElectrocutableBase, FIELD(clipsDead), FIELD(clipsRecover), FIELD(disableTime),
              FIELD(randomVar));

protected:
    float OwnTime() const override { return disableTime; }
    Task<> Shock(float time) override;
};

/// A shock played with a dying and a recovering animator state; -1 stands for `disableTime`.
class ElectrocutableEnemyDisableTemp : public ElectrocutableBase {
protected:
    std::string dieStateName;
    std::string recoverStateName;
    float disableTime = 60;
    bool ragdoll = false;

public:
    COMPONENT(ElectrocutableEnemyDisableTemp, ElectrocutableBase, FIELD(dieStateName), FIELD(recoverStateName),
              FIELD(disableTime), FIELD(ragdoll));

    virtual std::string ElectrocuteStateName() const { return dieStateName; }

protected:
    float OwnTime() const override { return disableTime; }
    Task<> Shock(float time) override;
};

/// The same, with its own dying state while the enemy crouches.
class ElectrocutableCrouchableEnemyDisableTemp final : public ElectrocutableEnemyDisableTemp {
    std::string crouchedDieStateName;
    std::string crouchAnimatorParameterName = "crouch";

public:
    COMPONENT(ElectrocutableCrouchableEnemyDisableTemp, ElectrocutableEnemyDisableTemp, FIELD(crouchedDieStateName),
              FIELD(crouchAnimatorParameterName));

    std::string ElectrocuteStateName() const override;
};

/// A shock by an animator flag that walks on by itself afterwards; -1 stands for `disableTime`.
class ElectrocutableWithAnimatorParameterEnemyDisableTemp final : public ElectrocutableBase {
    std::string parameterToActive;
    float disableTime = 60;
    bool ragdoll = false;

public:
    COMPONENT(ElectrocutableWithAnimatorParameterEnemyDisableTemp, ElectrocutableBase, FIELD(parameterToActive),
              FIELD(disableTime), FIELD(ragdoll));

protected:
    float OwnTime() const override { return disableTime; }
    Task<> Shock(float time) override;
};

} // namespace Tolbarrows::Game::IA::Enemy
