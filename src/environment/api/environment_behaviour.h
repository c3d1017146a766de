#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Environment {

/// Something that, once begun, goes on acting on the level by itself until stopped.
class IEnvironmentBehaviour : public virtual Object {
public:
    Event<> OnEnvironmentBehaviourBegin;
    /// Also raised by a stop of a behaviour that was not running.
    Event<> OnEnvironmentBehaviourStop;
    /// Each time it acts.
    Event<> OnEnvironmentBehaviourEffect;

    virtual void BeginEnvironmentBehaviour() = 0;
    virtual void StopEnvironmentBehaviour() = 0;
};

/// Takes one number from level scripting.
class IFloatSetter : public virtual Object {
public:
    virtual void SetFloatValue(float value) = 0;
};

} // namespace Tolbarrows::Game::Environment
