#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Environment {

/// A double-page book of the level. A turn says so as it starts; where the book lies open is told only when the turn
/// has ended, so whatever waits for a turn listens to the first and last events.
class IBook : public virtual Object {
public:
    /// At the end of a turn: whether the book now lies open at its first spread.
    Event<bool> OnFirstPage;
    /// At the end of a turn: whether the book now lies open at its last spread.
    Event<bool> OnLastPage;
    /// As a turn starts.
    Event<> OnChangePage;

    /// One double page forward; nothing at the last spread.
    virtual void NextPage() = 0;
    /// One double page back; nothing at the first spread.
    virtual void PreviousPage() = 0;
};

} // namespace Tolbarrows::Game::Environment
