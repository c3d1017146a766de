#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Environment {

/// Counts how often something happened, such as the achievements of a named checkable event.
class ICounter : public virtual Object {
public:
    /// The new count, after each increment.
    Event<int> OnCount;
    Event<> OnResetCount;

    virtual int CurrentCount() const = 0;
    /// To 0, then `OnResetCount`.
    virtual void ResetCounter() = 0;
};

/// Reports its identifier to the level scripting that listens.
class IChecker : public virtual Object {
public:
    Event<int> OnCheck;

    virtual void Check() = 0;
};

/// A flag that something has been done once.
class IDoneSettable : public virtual Object {
public:
    virtual bool Done() const = 0;
    virtual void SetDone(bool done) = 0;
};

/// A running sequence that can be stopped.
class ICancellableSequence : public virtual Object {
public:
    virtual void CancelSequence() = 0;
};

} // namespace Tolbarrows::Game::Environment
