#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Interaction {

class IConditionToInteract;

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

/// The component that makes an object usable. Its response ignores further uses while it runs; variants and doors
/// replace `ItemResponseToInteraction`.
class Interactable : public Component, public virtual IInteractable {
protected:
    bool disableOnInteract = false;
    bool disableColliderOnInteract = false;
    bool enabledItem = true;
    /// The objects that carry the conditions, in checking order.
    List<Ref<SceneObject>> conditionsToInteractObjects;

    void Awake() override;
    virtual Task<> ItemResponseToInteraction(CancellationToken token);

public:
    COMPONENT(Interactable, Component, FIELD(disableOnInteract), FIELD(disableColliderOnInteract), FIELD(enabledItem),
              FIELD(conditionsToInteractObjects));

    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    bool MetConditions() final;
    Task<bool> Interact(CancellationToken token) override;
    Task<bool> InteractWithoutCondition(CancellationToken token) override;
    void StopInteraction() override;
    /// Replaces the conditions as a whole, in the order given.
    void SetNewConditions(List<Ref<IConditionToInteract>> conditions);

protected:
    List<Ref<IConditionToInteract>> conditionsToInteract;
    bool respondingToInteraction = false;
};

/// A designer's entry that ties an interactable to the state of a checkable event.
struct InteractableByCheckableEvent {
    Ref<Interactable> interactable;
    /// Whether the entry applies when the event is achieved, or when it is not.
    bool needAchieved = true;
    std::string mandatoryEventToInteract;

    RECORD(FIELD(interactable), FIELD(needAchieved), FIELD(mandatoryEventToInteract));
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

} // namespace Tolbarrows::Game::Interaction
