#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Environment {

/// Scenery moved while a game timer runs. Setting the speed or adding to it raises `OnChangeSpeed`.
class MovementController : public Component {
public:
    Event<float> OnChangeSpeed;
    Event<float> OnPauseForSeconds;

    COMPONENT(MovementController, Component);

    virtual float Speed() const = 0;
    virtual void SetSpeed(float speed) = 0;
    virtual float InitialSpeed() const = 0;
    virtual void SetInitialSpeed(float speed) = 0;
    virtual void AddSpeed(float value) = 0;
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
