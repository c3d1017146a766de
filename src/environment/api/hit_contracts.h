#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Environment {

/// The hit reaction of something struck by a projectile or a thrown item.
class IHittable : public virtual Object {
public:
    Event<> OnHit;

    virtual Task<> Hit() = 0;
};

/// Something that an electric shock disables for a while, or for good.
class IElectrocutable : public virtual Object {
public:
    /// The seconds the shock lasts.
    Event<float> OnTemporarilyElectrocuted;
    Event<> OnElectrocuted;
    Event<> OnRestored;

    virtual bool Electrocuted() const = 0;
    /// For good, or for the component's own time.
    virtual Task<> Electrocute() = 0;
    virtual Task<> Electrocute(float disableTime) = 0;
};

/// A running reaction that can be cut short.
class IInterruptible : public virtual Object {
public:
    Event<> OnInterrupt;

    virtual void Interrupt() = 0;
};

/// The receiver of a tackle that ran into a wall. A receiver already reacting ignores further calls.
class ITackleHitWall : public virtual Object {
public:
    Event<> OnHittedWall;

    virtual bool Hitted() const = 0;
    virtual Task<> HitWall() = 0;
};

} // namespace Tolbarrows::Game::Environment
