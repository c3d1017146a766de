#pragma once

#include "interaction/api/selection.h"

namespace Tolbarrows::Game::Interaction {

/// Something the metal detector senses, while the interaction preview reports it near and its interactable is on.
class IMetalDetectable : public virtual Object {
public:
    virtual Ref<::Engine::Transform> Transform() const = 0;
    /// May be empty.
    virtual Ref<ISelectable> Selectable() const = 0;
};

} // namespace Tolbarrows::Game::Interaction
