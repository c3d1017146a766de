#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Environment {

/// A rate that others may read and raise.
class ISpeedProvider : public virtual Object {
public:
    virtual float Speed() const = 0;
    virtual void AddSpeed(float value) = 0;
};

/// Scenery moved while a game timer runs. Setting the speed or adding to it raises `OnChangeSpeed`.
class MovementController : public Component, public virtual ISpeedProvider {
public:
    Event<> OnChangeSpeed;
    Event<float> OnPauseForSeconds;

    COMPONENT(MovementController, Component);

    virtual void SetSpeed(float speed) = 0;
    virtual float InitialSpeed() const = 0;
    virtual void SetInitialSpeed(float speed) = 0;
    /// Holds the motion for a while of game time; only a run in progress is held.
    virtual void PauseMovementForSeconds(float seconds) = 0;
};

/// Sets a movement's speed from the level's progress.
class MovementSpeedManager : public Component {
public:
    COMPONENT(MovementSpeedManager, Component);

    virtual void SetToCurrentLevel() = 0;
    virtual void Restart() = 0;
};

} // namespace Tolbarrows::Game::Environment
