#include "interaction/api/interactable_component.h"
#include "interaction/api/selection.h"
#include "platform/physics/collider.h"

namespace Tolbarrows::Game::Interaction {

void Interactable::Awake() {
    List<Ref<IConditionToInteract>> conditions;
    for (const Ref<SceneObject>& holder : conditionsToInteractObjects) {
        // An empty entry is a designer's slip; it is passed over like an object without a condition.
        if (!holder)
            continue;
        if (const Ref<IConditionToInteract> condition = holder->Find<IConditionToInteract>())
            conditions.Add(condition);
    }
    conditionsToInteract = conditions;
}

bool Interactable::Enabled() const {
    return enabledItem;
}

void Interactable::SetEnabled(bool enabled) {
    enabledItem = enabled;
}

bool Interactable::MetConditions() {
    for (const Ref<IConditionToInteract>& condition : conditionsToInteract)
        if (!condition->IsMet())
            return false;
    return true;
}

Task<bool> Interactable::Interact(CancellationToken token) {
    if (!Enabled())
        co_return false;
    // A copy of the handle, so that conditions replaced during a feedback do not pull the list from under the walk.
    const List<Ref<IConditionToInteract>> conditions = conditionsToInteract;
    for (const Ref<IConditionToInteract>& condition : conditions) {
        if (!condition->IsMet()) {
            co_await condition->ShowConditionFeedback(token);
            co_return false;
        }
    }
    OnInteractionBegin();
    co_await ItemResponseToInteraction(token);
    co_return true;
}

Task<bool> Interactable::InteractWithoutCondition(CancellationToken token) {
    co_await ItemResponseToInteraction(token);
    co_return true;
}

void Interactable::StopInteraction() {}

void Interactable::SetNewConditions(List<Ref<IConditionToInteract>> conditions) {
    conditionsToInteract = std::move(conditions);
}

void Interactable::TryDisable() {
    if (disableOnInteract)
        SetEnabled(false);
    if (disableColliderOnInteract)
        if (const Ref<Collider> collider = Find<Collider>())
            collider->EnableComponent(false);
    if (disableOnInteract || disableColliderOnInteract)
        if (const Ref<ISelectable> selectable = Find<ISelectable>())
            selectable->Unselect();
}

Task<> Interactable::ItemResponseToInteraction(CancellationToken token) {
    if (respondingToInteraction)
        co_return;
    // Cleared on every exit: a failed or cancelled reaction must not leave the object deaf to later uses.
    const FlagGuard responding(respondingToInteraction);
    TryDisable();
    OnInteract();
    List<Task<>> reactions;
    for (const Ref<IOnInteract>& reaction : FindAll<IOnInteract>())
        reactions.Add(reaction->DoOnInteract(token));
    co_await WhenAll(reactions);
}

} // namespace Tolbarrows::Game::Interaction
