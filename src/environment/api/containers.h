#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Environment {

/// A kind of content, known only by its name.
class IContainable : public virtual Object {
public:
    virtual std::string Name() const = 0;
};

/// A component that names a kind of content.
class Containable final : public Component, public virtual IContainable {
    std::string containableName;

public:
    COMPONENT(Containable, Component, FIELD(containableName));

    std::string Name() const override { return containableName; }
};

/// Holds a fill level from 0 to 1 of one kind of content at a time; another content empties it first.
class IContainer : public virtual Object {
public:
    /// The content and the fill level after the fill.
    Event<Ref<IContainable>, float> OnFill;
    /// The fill level after the change.
    Event<float> OnEmpty;

    virtual float CurrentContainableUnits() const = 0;
    virtual Ref<IContainable> CurrentContainable() const = 0;
    virtual void Empty() = 0;
    /// One full unit; answers the overflow.
    virtual float Fill(Ref<IContainable> containable) = 0;
    virtual float FillContainableAmount(Ref<IContainable> containable, float amount) = 0;
    virtual float FillContainableUnits(Ref<IContainable> containable, int units) = 0;
    virtual Ref<IContainable> GetCointainableAmount(float amount) = 0;
};

/// Takes a portion of one kind of content out of a container offered to it, and tells how the offer went.
class IContainableGetter : public virtual Object {
public:
    /// The portion was taken.
    Event<> OnGetContainable;
    /// The container holds another kind; nothing was taken.
    Event<> OnWrongContainable;
    /// The container holds nothing.
    Event<> OnNotAmount;

    virtual void TryGetContainableFromContainer(Ref<IContainer> container) = 0;
};

} // namespace Tolbarrows::Game::Environment
