#pragma once

#include "ai/api/targets.h"
#include "ai/api/weapons.h"
#include "interaction/items/grabbable.h"
#include "interaction/weapons/projectiles.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Keeps an enemy's gun and its pick-up copy in step: the gun is either in the enemy's hands and able to shoot, or
/// lying in the level with the same bullets; a limp body drops it. It sits on a child of the enemy, whose life it
/// reads. The gun starts out of the hands whatever the scene shows, so level scripting hands it over with `TakeWeapon`;
/// while the player holds it (`eventPlayerHasGun`) it never changes hands.
class ShotGunManager final : public Component, public virtual IEnemyDroppableWeapon {
    Ref<SceneObject> weaponGraphics;
    Ref<Interaction::Weapons::EnemyWeapon> weapon;
    Ref<::Engine::Transform> positionToPlaceGrabbableWeaponOnRelease;
    Ref<Interaction::Grabbable> grabbableWeapon;
    std::string eventToRecharge;
    std::string eventPlayerHasGun;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<Interaction::IRechargable> rechargable;
    Ref<IKillable> killableEnemy;
    bool gunTaken = false;

public:
    COMPONENT(ShotGunManager, Component, FIELD(weaponGraphics), FIELD(weapon),
              FIELD(positionToPlaceGrabbableWeaponOnRelease), FIELD(grabbableWeapon), FIELD(eventToRecharge),
              FIELD(eventPlayerHasGun), SERVICE(checkableEventsProvider), OPERATION(TakeWeapon),
              OPERATION(ReleaseWeapon), OPERATION(SetWeaponNotInteractable));

    void ReleaseWeapon() override;
    void TakeWeapon() override;
    Ref<SceneObject> WeaponGraphics() const override { return weaponGraphics; }
    void SetWeaponGraphics(Ref<SceneObject> graphics) override { weaponGraphics = std::move(graphics); }
    Ref<Interaction::Grabbable> GrabbableWeapon() const { return grabbableWeapon; }
    void SetWeaponNotInteractable();
    bool GunTaken() const { return gunTaken; }

protected:
    void Start() override;

private:
    bool PlayerHasGun();
    void Recharge();
};

/// Swaps a carried element, such as a cap, for a loose one while the body is limp, and back when it recovers.
class EnemyElementOutOfRagdollSwitcher final : public Component, public virtual IEnemyDroppableWeapon {
    Ref<SceneObject> weaponGraphics;
    Ref<SceneObject> weaponOnRagdollGraphics;

public:
    COMPONENT(EnemyElementOutOfRagdollSwitcher, Component, FIELD(weaponGraphics), FIELD(weaponOnRagdollGraphics));

    void ReleaseWeapon() override;
    void TakeWeapon() override {}
    Ref<SceneObject> WeaponGraphics() const override { return weaponGraphics; }
    void SetWeaponGraphics(Ref<SceneObject> graphics) override { weaponGraphics = std::move(graphics); }

protected:
    void Start() override;

private:
    void Restore();
};

} // namespace Tolbarrows::Game::IA::Enemy
