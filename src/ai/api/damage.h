#pragma once

#include "environment/api/hit_contracts.h"

namespace Tolbarrows::Game::IA::Enemy {

/// An enemy's reaction to a projectile strike.
class IHittableByProjectil : public virtual IHittable {
public:
    /// The seconds the hit lasts.
    Event<float> OnTemporarilyHit;
    Event<> OnRestoreFromHit;

    virtual bool IsHit() const = 0;
    virtual Task<> Hit(float time) = 0;
    using IHittable::Hit;
};

/// Hit by a thrown item.
class IHittableByItem : public virtual Object {
public:
    Event<> OnGetHitByItem;
};

class IHittableByExplosion : public virtual Object {
public:
    virtual void HitByExplosion() = 0;
};

/// Run into by a moving enemy.
class IHittableByRide : public virtual Object {
public:
    Event<float> OnTemporarilyHit;
    Event<> OnRestoreFromHit;
    Event<> OnHit;

    virtual bool IsHit() const = 0;
    virtual Task<> Hit(float time) = 0;
    /// For the default duration.
    virtual Task<> Hit() = 0;
};

/// Something that falls into traps. A second fall while trapped is ignored.
class ITrappable : public virtual Object {
public:
    /// The seconds the catch lasts.
    Event<float> OnBeTrapped;

    virtual Task<> FallIntoTrap(Vector3 trapPosition) = 0;
};

/// An enemy that a capture device can take.
class ICapturable : public virtual Object {
public:
    Event<> OnCapture;

    virtual bool Captured() const = 0;
    virtual void Capture() = 0;
};

class Capturable;

/// A capture device.
class ICapturer : public virtual Object {
public:
    Event<Ref<Capturable>> OnCaptureCapturable;

    virtual bool CaptureDone() const = 0;
    virtual void TryCapture() = 0;
};

/// An enemy that can be cured; the cure replaces it by another template object.
class IEnemyCurable : public virtual Object {
public:
    virtual void Cure() = 0;
};

} // namespace Tolbarrows::Game::IA::Enemy
