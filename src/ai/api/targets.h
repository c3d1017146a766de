#pragma once

#include "ai/api/abilities.h"

namespace Engine {
class Collider;
}

namespace Tolbarrows::Game::IA::Enemy {

/// Something enemies see and catch: the player, or a character that enemies chase. A target that is not visible is
/// skipped by sight and by catching alike.
class ITarget : public virtual Object {
public:
    Event<> OnBeCatched;

    virtual bool IsVisible() const = 0;
    virtual void SetIsVisible(bool visible) = 0;
    /// False while dead or held by an enemy.
    virtual bool Alive() const = 0;
    /// An ability of mask level m ignores the target while this is m or more.
    virtual int MaskedToEnemiesWithLevel() const = 0;
    virtual void SetMaskedToEnemiesWithLevel(int level) = 0;
    virtual bool CanBeCatched(Ref<::Engine::Transform> feet, Ref<::Engine::Transform> eyes,
                              Ref<::Engine::Transform> catcher, LayerMask layersToCheck) = 0;
    /// Caught: to be attached to `attachTo`.
    virtual void OnCatch(Ref<::Engine::Transform> attachTo) = 0;
    /// The catching enemy's blow lands.
    virtual void OnHit() = 0;
    virtual void FinishCatch() = 0;
    /// Where sight rays aim.
    virtual Ref<::Engine::Transform> CheckPosition() const = 0;
    virtual Ref<::Engine::Transform> FeetPosition() const = 0;
    /// The collider that a sight ray must hit.
    virtual Ref<::Engine::Collider> Collider() const = 0;
};

/// Catches a target within reach. Disabled for good by `DisableAbility`.
class IEnemyPlayerCatcher : public virtual IAbility {
public:
    /// Where the caught target is held.
    Event<Ref<::Engine::Transform>> OnCatchTarget;

    virtual void DisableAbility() = 0;
};

/// Kills a caught target. Its two events concern the player only.
class IEnemyPlayerKiller : public virtual Object {
public:
    Event<> OnKillPlayerBegin;
    /// The kill, awaited to its end, is over.
    Event<> OnPlayerIsDead;

    virtual Ref<ITarget> LastTargetKilled() const = 0;
    virtual Task<> Kill(Ref<IEnemyAnimator> animator, Vector3 originPosition, CancellationToken token) = 0;
};

/// Stuns the player from a transform.
class IEnemyPlayerStuner : public virtual Object {
public:
    Event<> OnStun;

    virtual Task<> StunPlayer(Ref<::Engine::Transform> transformToStunPlayer, CancellationToken token) = 0;
};

/// The stun that a tackle deals; a brain sends its enemy back to patrol on its `OnStun`.
class IEnemyTacklePlayer : public virtual IEnemyPlayerStuner {};

class IEnemyTackleAttack : public virtual IAbility {
public:
    Event<> OnTackle;
    Event<> OnEndTackle;

    virtual void DisableAbility() = 0;
};

/// An enemy's life. While `CanBeKilled` is off, both kinds of death do nothing.
class IKillable : public virtual Object {
public:
    /// Either kind of death.
    Event<> OnBeKilled;
    /// The seconds that the temporary death lasts.
    Event<float> OnBeTemporarilyKilled;
    Event<> OnActiveRagdoll;
    Event<> OnRestoreRagdoll;
    Event<> OnResurrect;

    virtual bool IsAlive() const = 0;
    virtual void SetIsAlive(bool alive) = 0;
    virtual bool CanBeKilled() const = 0;
    virtual void SetCanBeKilled(bool canBeKilled) = 0;
    /// Alive and killable; the token is kept for the death waits.
    virtual void Init(CancellationToken token) = 0;
    /// A temporary death.
    virtual Task<> Die(bool activeRagdoll, float diedTime) = 0;
    virtual void Die(bool activeRagdoll) = 0;
    virtual Task<> BackFromDead(bool ragdoll) = 0;
};

} // namespace Tolbarrows::Game::IA::Enemy
