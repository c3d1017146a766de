#pragma once

#include "interaction/api/conditions.h"
#include "interaction/api/interactable.h"

namespace Tolbarrows::Game::Interaction {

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

    /// The self-disabling of a response: the switch, the collider, and the selection.
    void TryDisable();
};

/// A designer's entry that ties an interactable to the state of a checkable event.
struct InteractableByCheckableEvent {
    Ref<Interactable> interactable;
    /// Whether the entry applies when the event is achieved, or when it is not.
    bool needAchieved = true;
    std::string mandatoryEventToInteract;

    RECORD(FIELD(interactable), FIELD(needAchieved), FIELD(mandatoryEventToInteract));
};

} // namespace Tolbarrows::Game::Interaction
