/*
 * Reports the enemy's dropped gun as an interaction while the enemy is near it, and passes
 * animation events on to the weapon, which is asked each time whether it can shoot.
 */
#include "ai/interaction/take_weapon.h"

namespace Tolbarrows::Game::IA::Enemy {

void EnemyTakeWeaponInteractableDetector::Update() {
    if (!checking || (enemyWalkerNavigation->IsRunning() && !takeWeaponRunning))
        return;
    const Ref<Interaction::Grabbable> gun = shotGunManager->GrabbableWeapon();
    if (!gun || !gun->Owner().ActiveInHierarchy())
        return;
    if (glm::distance(Owner().Position(), gun->Owner().Position()) < distanceToTake)
        OnInteractionDetected(enemyTakeWeaponTrigger->Interactable(), Vector3(0), true);
}

void ShootWeaponFromAnimationEvent::ShootWeapon() {
    if (enemyWeapon->CanShoot())
        enemyWeapon->Shoot();
}

void ShootWeaponFromAnimationEvent::TryShootWeapon() {
    // The task that TryShoot returns is detached, so the animation event does not wait for it.
    if (enemyWeapon->CanShoot())
        Detach(enemyWeapon->TryShoot());
}

} // namespace Tolbarrows::Game::IA::Enemy
