#pragma once

#include "ai/api/abilities.h"

namespace Tolbarrows::Game::IA::Enemy {

/// A creature that the player rides. Its events relay the riding controls; how the creature moves under them is the
/// business of whoever listens.
class IEnemyRide : public virtual Object {
public:
    Event<> OnRide;
    Event<> OnEndRide;
    Event<> OnForward;
    Event<> OnStop;
    Event<> OnGoLeft;
    Event<> OnGoRight;
    /// The creature ran into a wall.
    Event<> OnStunned;

    /// While stopping is disabled the ride cannot be ended and a throw waits.
    virtual void DisableStopRide() = 0;
    virtual void EnableStopRide() = 0;
    virtual void ThrowPlayer() = 0;
};

} // namespace Tolbarrows::Game::IA::Enemy
