#pragma once

#include "interaction/api/selection.h"

namespace Tolbarrows::Game::IA::Enemy {
class ITrappable;
}

namespace Tolbarrows::Game::Interaction {

/// Something that shoots and counts its bullets: the player's guns and the enemies' weapon.
class IShootable : public virtual Object {
public:
    Event<> OnShoot;

    virtual int Bullets() const = 0;
    virtual void SetBullets(int bullets) = 0;
    virtual void Shoot() = 0;
};

/// Something with charges that can be emptied and recharged: a gun, a syringe.
class IRechargable : public virtual Object {
public:
    Event<> OnRecharge;

    virtual void Empty() = 0;
    /// To its own recharge amount.
    virtual void Recharge() = 0;
    virtual void Recharge(int amount) = 0;
    virtual void UnCharge(int amount) = 0;
    /// That many charges of the projectile that `projectileTemplate` makes.
    virtual void Recharge(Ref<SceneObject> projectileTemplate, int amount) = 0;
    virtual void AddAmmo(int amount) = 0;
};

/// The action button of a held item as a weapon drives it: its click fires, and its text shows the bullets.
class IActionButtonOnGrabDrop : public virtual IShowUIButton {
public:
    Event<> OnActionButtonClicked;

    virtual void UpdateText(std::string text) = 0;
};

/// An object that explodes on request; the explosion then runs by itself.
class IExplodable : public virtual Object {
public:
    virtual void Explode() = 0;
};

/// A trap object, recognised by enemies' rays.
class ITrap : public virtual Object {
public:
    /// With what it caught, or an empty handle when it was forced.
    Event<Ref<ITrappable>> OnTrappableEnter;
    Event<> OnPlayerEnter;
    Event<> OnPlayerExit;

    virtual void ForceTrap() = 0;
};

/// A shooting target: what a bullet with `Projectil` strikes. Its reactions subscribe to `OnGetShot`.
class IWeaponTarget : public virtual Object {
public:
    Event<> OnGetShot;

    virtual void GetShot() = 0;
};

} // namespace Tolbarrows::Game::Interaction
