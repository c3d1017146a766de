#pragma once

#include "ai/api/targets.h"
#include "ai/damage/stretchable_wait.h"
#include "app/api/session.h"
#include "app/api/time_adapter.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::IA::Enemy {

/// An enemy's life. A temporary death waits its time, lengthened by cutscenes that begin meanwhile, or until the game
/// ends, the player dies or `CancelDie`; the enemy stays dead after it, and the caller decides on the return.
class KillableEnemy : public Component, public virtual IKillable {
    bool isAlive = true;
    bool canBeKilled = true;
    CancellationToken cancellationToken;
    bool autoInitialize = false;

protected:
    Ref<IPlayer> player;
    Ref<ITimeAdapter> timeAdapter;
    Ref<IGameRestarter> gameRestarter;
    Ref<ICutsceneManager> cutsceneManager;

public:
    COMPONENT(KillableEnemy, Component, FIELD(autoInitialize), SERVICE(player), SERVICE(timeAdapter),
              SERVICE(gameRestarter), SERVICE(cutsceneManager));

    /// Ends a running temporary death at once.
    Event<> OnCancelDie;

    bool IsAlive() const override { return isAlive; }
    void SetIsAlive(bool alive) override { isAlive = alive; }
    bool CanBeKilled() const override { return canBeKilled; }
    void SetCanBeKilled(bool value) override { canBeKilled = value; }
    void Init(CancellationToken token) override;
    Task<> Die(bool activeRagdoll, float diedTime) override;
    void Die(bool activeRagdoll) override;
    Task<> BackFromDead(bool ragdoll) override;
    void CancelDie() { OnCancelDie(); }

protected:
    void Start() override;
    /// The return itself.
    virtual Task<> OnRestoreFromRagdoll(bool ragdoll);
    /// Alive, `OnResurrect`, then `OnRestoreRagdoll` for a ragdoll.
    void PlainReturn(bool ragdoll);
};

/// A life whose body first leaves the ragdoll (`OnRestoreRagdoll`) and gets up, and only then counts as alive.
class KillableEnemyAdvanced final : public KillableEnemy {
public:
    COMPONENT(KillableEnemyAdvanced, KillableEnemy);

protected:
    Task<> OnRestoreFromRagdoll(bool ragdoll) override;
};

} // namespace Tolbarrows::Game::IA::Enemy
