#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Interaction {

/// One effect of a hit on an object that needs several hits, played on every hit before the last.
class IHitInteractableConsequence : public virtual Object {
public:
    virtual Task<> OnHitInteractable(CancellationToken token) = 0;
};

} // namespace Tolbarrows::Game::Interaction
