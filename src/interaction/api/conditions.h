#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Interaction {

/// What an interactable shows when one of its conditions is not met.
class IConditionToInteractEffect : public virtual Object {
public:
    virtual Task<> ShowConditionFeedback(CancellationToken token) = 0;
};

/// One condition of an interaction, checked in order; at the first unmet one its feedback is awaited.
class IConditionToInteract : public virtual Object {
public:
    Event<> OnConditionMet;

    /// May change the condition's state and raise `OnConditionMet`.
    virtual bool IsMet() = 0;
    virtual Task<> ShowConditionFeedback(CancellationToken token) = 0;
    virtual List<Ref<IConditionToInteractEffect>> Effects() const = 0;
};

} // namespace Tolbarrows::Game::Interaction
