#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Environment {

/// A double-page book of the level. Its turns make no bounds test: a turn past either cover is the caller's fault.
class IBook : public virtual Object {
public:
    Event<> OnChangePage;

    /// One double page forward.
    virtual void NextPage() = 0;
    /// One double page back.
    virtual void PreviousPage() = 0;
};

} // namespace Tolbarrows::Game::Environment
