/*
 * Moves one gun between an enemy's hands and the level by switching two objects, the held graphics
 * and the grabbable copy, and carrying the bullet count across. `gunTaken` records which side has
 * it, and the player's checkable event blocks both moves. The enemy's ragdoll event triggers the
 * drop, and a second checkable event adds ammunition to the grabbable. A simpler switcher swaps
 * two graphics on the ragdoll and restore events.
 */
#include "ai/attacks/droppable_weapons.h"

#include "interaction/api/interactable.h"
#include "platform/physics/rigidbody.h"

namespace Tolbarrows::Game::IA::Enemy {

namespace {

// Looks at the direct parent only, so a component placed deeper in the enemy finds no life to
// follow.
Ref<IKillable> ParentKillable(const SceneObject& owner) {
    const Ref<SceneObject> parent = owner.Parent();
    return parent ? parent->Find<IKillable>() : Ref<IKillable>{};
}

} // namespace

void ShotGunManager::Start() {
    killableEnemy = ParentKillable(Owner());
    if (killableEnemy)
        killableEnemy->OnActiveRagdoll.Subscribe(this, &ShotGunManager::ReleaseWeapon);
    if (grabbableWeapon)
        rechargable = grabbableWeapon->Owner().Find<Interaction::IRechargable>();
    // `Recharge` uses `rechargable` unchecked, so it is subscribed only when there is one.
    if (rechargable)
        checkableEventsProvider->GetCheckableEvent(eventToRecharge)
            ->OnAchieve.Subscribe(this, &ShotGunManager::Recharge);
}

bool ShotGunManager::PlayerHasGun() {
    return checkableEventsProvider->GetCheckableEvent(eventPlayerHasGun)->Achieved();
}

void ShotGunManager::TakeWeapon() {
    // A repeated call does nothing, so the bullet count is not copied over a second time.
    if (PlayerHasGun() || gunTaken)
        return;
    gunTaken = true;
    weaponGraphics->SetActive(true);
    weapon->SetCanShoot(true);
    grabbableWeapon->Owner().SetActive(false);
    OnTakeWeapon();
    // Picked up with 5 bullets and fired twice, the gun goes back to the level with 3. The copy
    // comes after `OnTakeWeapon`, so its listeners run before the count is set.
    if (const auto shootable = grabbableWeapon->Owner().Find<Interaction::IShootable>())
        weapon->SetBullets(shootable->Bullets());
    if (killableEnemy)
        killableEnemy->OnActiveRagdoll.Subscribe(this, &ShotGunManager::ReleaseWeapon);
}

void ShotGunManager::ReleaseWeapon() {
    // A body that goes limp before `TakeWeapon` drops nothing.
    if (PlayerHasGun() || !gunTaken)
        return;
    gunTaken = false;
    weaponGraphics->SetActive(false);
    weapon->SetCanShoot(false);
    SceneObject& gun = grabbableWeapon->Owner();
    gun.SetActive(true);
    // Hands the dropped gun over to physics, so that it can fall.
    if (const auto body = gun.Find<Rigidbody>())
        body->SetKinematic(false);
    gun.SetPosition(positionToPlaceGrabbableWeaponOnRelease->Position());
    gun.SetEulerAngles(positionToPlaceGrabbableWeaponOnRelease->EulerAngles());
    // Undoes `SetWeaponNotInteractable`, so a dropped gun can be used again.
    if (const auto interactable = gun.Find<Interaction::IInteractable>())
        interactable->SetEnabled(true);
    OnReleaseWeapon();
    if (const auto shootable = gun.Find<Interaction::IShootable>())
        shootable->SetBullets(weapon->Bullets());
    if (killableEnemy)
        killableEnemy->OnActiveRagdoll.Unsubscribe(this, &ShotGunManager::ReleaseWeapon);
}

void ShotGunManager::SetWeaponNotInteractable() {
    if (const auto interactable = grabbableWeapon->Owner().Find<Interaction::IInteractable>())
        interactable->SetEnabled(false);
}

void ShotGunManager::Recharge() {
    Log::Info("Recharge Weapon");
    rechargable->AddAmmo(1);
}

void EnemyElementOutOfRagdollSwitcher::Start() {
    if (const auto killable = ParentKillable(Owner())) {
        killable->OnActiveRagdoll.Subscribe(this, &EnemyElementOutOfRagdollSwitcher::ReleaseWeapon);
        killable->OnRestoreRagdoll.Subscribe(this, &EnemyElementOutOfRagdollSwitcher::Restore);
    }
}

void EnemyElementOutOfRagdollSwitcher::ReleaseWeapon() {
    // No state is kept, so repeated calls end in the same picture.
    weaponGraphics->SetActive(false);
    weaponOnRagdollGraphics->SetActive(true);
}

void EnemyElementOutOfRagdollSwitcher::Restore() {
    weaponGraphics->SetActive(true);
    weaponOnRagdollGraphics->SetActive(false);
}

} // namespace Tolbarrows::Game::IA::Enemy
