#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Environment {

/// A reaction to entering and leaving a trigger zone.
class IOnTrigger : public virtual Object {
public:
    virtual bool Inside() const = 0;
    virtual Task<> DoOnTriggerEnter(CancellationToken token) = 0;
    virtual Task<> DoOnTriggerExit(CancellationToken token) = 0;
};

/// The base of trigger reactions; hint zones run every one among their active descendants.
class OnTrigger : public Component, public virtual IOnTrigger {
public:
    COMPONENT(OnTrigger, Component);
};

} // namespace Tolbarrows::Game::Environment
