#pragma once

#include "ai/abilities/walker.h"
#include "ai/attacks/droppable_weapons.h"
#include "ai/interaction/enemy_doors.h"

namespace Tolbarrows::Game::IA::Enemy {

/// Names the enemy interactable that hands a dropped gun back.
class EnemyTakeWeaponTrigger : public Component {
    Ref<InteractableByEnemy> interactable;

public:
    COMPONENT(EnemyTakeWeaponTrigger, Component, FIELD(interactable));

    virtual Ref<IInteractableByEnemy> Interactable() const { return interactable; }
};

/// Reports the enemy's dropped gun to the brain in every frame in which it walks by closer than `distanceToTake`; a
/// running enemy passes it by unless `takeWeaponRunning`. A gun in the hands is hidden, so it is never reported.
class EnemyTakeWeaponInteractableDetector final : public EnemyInteractableDetectorBase {
    Ref<ShotGunManager> shotGunManager;
    Ref<EnemyTakeWeaponTrigger> enemyTakeWeaponTrigger;
    float distanceToTake = 1.5f;
    Ref<Abilities::EnemyWalkerNavigation> enemyWalkerNavigation;
    bool takeWeaponRunning = false;
    bool checking = false;

public:
    COMPONENT(EnemyTakeWeaponInteractableDetector, EnemyInteractableDetectorBase, FIELD(shotGunManager),
              FIELD(enemyTakeWeaponTrigger), FIELD(distanceToTake), FIELD(enemyWalkerNavigation),
              FIELD(takeWeaponRunning));

    void BeginAbility() override { checking = true; }
    void StopAbility() override { checking = false; }
    bool Checking() const { return checking; }

protected:
    void Update() override;
};

/// Fires the enemy's weapon from its clips' events. A weapon that cannot shoot, as one whose gun was dropped, stays
/// silent.
class ShootWeaponFromAnimationEvent final : public Component {
    Ref<Interaction::Weapons::EnemyWeapon> enemyWeapon;

public:
    COMPONENT(ShootWeaponFromAnimationEvent, Component, FIELD(enemyWeapon), OPERATION(ShootWeapon),
              OPERATION(TryShootWeapon));

    void ShootWeapon();
    void TryShootWeapon();
};

} // namespace Tolbarrows::Game::IA::Enemy
