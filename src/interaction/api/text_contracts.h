#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Interaction {

/// A reaction that puts a line on the HUD; companions on its object hang a sound on each line.
class ITextShower : public virtual Object {
public:
    /// Just before each line is shown.
    Event<> OnShowText;
};

} // namespace Tolbarrows::Game::Interaction
