#pragma once

#include "ai/api/abilities.h"
#include "app/api/cancellation.h"
#include "app/api/factory.h"
#include "app/api/time_adapter.h"
#include "interaction/api/weapons.h"
#include "state/api/state_reactions.h"

namespace Tolbarrows::Game::Interaction::Weapons {

/// The gun an enemy holds, fired by its animation events at its sight's current target. It does not test `CanShoot`
/// nor its count: a shot at 0 bullets leaves -1. A shot while the last one's cadence wait runs is dropped.
class EnemyWeapon : public Component, public virtual IShootable {
    Ref<SceneObject> bulletPrefab;
    float shootForce = 30;
    Ref<::Engine::Transform> shootPoint;
    float cadence = 1;
    Ref<IEnemySeeTarget> enemySeeTargetAbility;
    Ref<ITolbarrowsFactory> tolbarrowsFactory;
    Ref<ITimeAdapter> timeAdapter;
    Ref<ICancellationTokenProvider> ctProvider;

    bool canShoot = true;
    int bullets = 1;
    bool shooting = false;

    Task<> ShootOnce();
    void Fire();

protected:
    void Start() override;

public:
    COMPONENT(EnemyWeapon, Component, FIELD(bulletPrefab), FIELD(shootForce), FIELD(shootPoint), FIELD(cadence),
              FIELD(enemySeeTargetAbility), SERVICE(tolbarrowsFactory), SERVICE(timeAdapter), SERVICE(ctProvider),
              OPERATION(Shoot), OPERATION(TryShoot));

    bool CanShoot() const { return canShoot; }
    void SetCanShoot(bool value) { canShoot = value; }
    int Bullets() const override { return bullets; }
    void SetBullets(int value) override { bullets = value; }
    /// Starts a shot without waiting for it.
    void Shoot() override;
    /// With a bullet left, waits for the shot and answers true, also when the shot was dropped; else false.
    Task<bool> TryShoot();
    bool Shooting() const { return shooting; }
};

/// Raises `OnGetShot` when a bullet strikes it.
class WeaponTarget final : public Component, public virtual IWeaponTarget {
public:
    COMPONENT(WeaponTarget, Component);
    void GetShot() override { OnGetShot(); }
};

/// The base of what happens at the start of every life.
class OnStartNewDayConsequence : public OnNewLifeStarts {
protected:
    void DoOnNewLifeStarts() final { DoOnStartNewDay(); }
    virtual void DoOnStartNewDay() = 0;

public:
    COMPONENT(OnStartNewDayConsequence, OnNewLifeStarts);
};

/// Refills an enemy weapon at the start of every life.
class WeaponReloaderOnStartNewDay final : public OnStartNewDayConsequence {
    Ref<EnemyWeapon> enemyWeapon;
    int bulletsAmount = 1;

protected:
    void DoOnStartNewDay() override { enemyWeapon->SetBullets(bulletsAmount); }

public:
    COMPONENT(WeaponReloaderOnStartNewDay, OnStartNewDayConsequence, FIELD(enemyWeapon), FIELD(bulletsAmount));
};

} // namespace Tolbarrows::Game::Interaction::Weapons
