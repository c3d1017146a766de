#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Interaction {

class IConditionToInteract;
class Interactable;

/// Something the player, an enemy or a script uses. `Interact` checks the switch and the conditions and answers
/// whether the interaction happened; `InteractWithoutCondition` skips both.
class IInteractable : public virtual Object {
public:
    /// A response starts: raised before the object's reactions run.
    Event<> OnInteract;
    /// `Interact` passed its conditions.
    Event<> OnInteractionBegin;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    /// Asking may change a condition's state, so it is not a pure query.
    virtual bool MetConditions() = 0;
    virtual Task<bool> Interact(CancellationToken token) = 0;
    virtual Task<bool> InteractWithoutCondition(CancellationToken token) = 0;
    /// Cancels a hold in progress.
    virtual void StopInteraction() = 0;
};

/// One reaction of an object to its interaction. All reactions of the object run together and are awaited together.
class IOnInteract : public virtual Object {
public:
    virtual Task<> DoOnInteract(CancellationToken token) = 0;
};

/// The base of nearly every reaction. The interaction does not wait for anything the reaction leaves running.
class OnInteract : public Component, public virtual IOnInteract {
public:
    COMPONENT(OnInteract, Component);
};

/// Stands for one interactable of the level, such as the one a response manager picked.
class IInteractableProvider : public virtual Object {
public:
    virtual Ref<IInteractable> GetInteractableFromProvider() = 0;
};

/// The component base of interactable providers.
class InteractableProviderBase : public Component, public virtual IInteractableProvider {
protected:
    virtual Ref<IInteractable> GetInteractable() = 0;

public:
    COMPONENT(InteractableProviderBase, Component);

    Ref<IInteractable> GetInteractableFromProvider() override { return GetInteractable(); }
};

/// One group of a progressable sequence: the interactables of one place and the event that reports progress there.
template <class T>
class IInteractableProgressable : public virtual Object {
public:
    Event<T> OnProgressEvent;

    virtual List<Ref<Interactable>> Interactables() const = 0;
    virtual void Initialize() = 0;
};

/// The designer's pool of groups and the groups drawn from it for this game; a group's id is its place in the draw.
template <class T>
class IInteractablesProgressableSource : public virtual Object {
public:
    virtual List<Ref<IInteractableProgressable<T>>> ProgressableInteractables() const = 0;
    virtual void SetProgressableInteractables(List<Ref<IInteractableProgressable<T>>> groups) = 0;
    /// `id` must be below the number of groups drawn.
    virtual Ref<IInteractableProgressable<T>> GetInteractableFromSelectedGroupByID(int id) const = 0;
    virtual void Initialize() = 0;
    virtual void DisableAll() = 0;
    virtual void DisableByID(int id) = 0;
    virtual void EnableByID(int id) = 0;
    virtual bool AreInteractablesAvailable(int id) const = 0;
};

/// Walks the drawn groups of its source in order, one awaited at a time.
template <class T>
class IInteractablesProgressable : public virtual Object {
public:
    Event<> OnInitialize;

    virtual void OnProgress(T value) = 0;
    /// The id of the group awaited, which is also how many were found.
    virtual int ProgressValue() const = 0;
    virtual Ref<IInteractablesProgressableSource<T>> Source() const = 0;
};

} // namespace Tolbarrows::Game::Interaction
